/*
 * Ties option menu commands to preference fields and refreshes what shows them. InstallOptionItems
 * hands the base class a table of commands, fields and refresh flags; OnBindingChanged acts on the
 * flags of the changed row and ignores the command id. It reads the values through Preferences(),
 * so the settings bound at installation must be that same object for a refresh to show the change.
 */
#include "views/options/PrefsChangeListener.h"

#include <iterator>

#include "imaging/document/CurrentColors.h"
#include "views/documents/PictureWindows.h"

Status PrefsChangeListener::InstallOptionItems(FrameSettings& s) {
  using namespace PrefsRefresh;
  constexpr uint32_t kColorDisplay = kColorWindows | kColorInfo | kCursorStatus;
  // Value rows that share a field form one choice: 15913 to 15917 store 0 to 4 in
  // Colors_Display_Format.
  const CmdBinding rows[] = {
      {15911, kBindValue, &s.Colors_Display_Type, 4, kColorDisplay, 1},
      {15912, kBindValue, &s.Colors_Display_Type, 4, kColorDisplay, 3},
      {15913, kBindValue, &s.Colors_Display_Format, 4, kColorDisplay, 0},
      {15914, kBindValue, &s.Colors_Display_Format, 4, kColorDisplay, 1},
      {15915, kBindValue, &s.Colors_Display_Format, 4, kColorDisplay, 2},
      {15916, kBindValue, &s.Colors_Display_Format, 4, kColorDisplay, 3},
      {15917, kBindValue, &s.Colors_Display_Format, 4, kColorDisplay, 4},
      {15924, kBindToggle, &s.Colors_Display_LockToColorEditor, 4, kColorEditor, 0},
      {15918, kBindValue, &s.Time_Delay_Display_Format, 4, kStatusStrips, 3},
      {15919, kBindValue, &s.Time_Delay_Display_Format, 4, kStatusStrips, 2},
      {15920, kBindValue, &s.Time_Delay_Display_Format, 4, kStatusStrips, 1},
      {15930, kBindValue, &s.DrBmpWin_StatusBar_InfoFlags, 4, kCursorStatus, 0},
      {15931, kBindValue, &s.DrBmpWin_StatusBar_InfoFlags, 4, kCursorStatus, 1},
      {15932, kBindToggle, &s.DrBmpWin_HideMouseWhileDragging, 4, 0, 0},
      {15929, kBindToggle, &s.DrBmpWin_DragScroll, 4, kCanvases, 0},
      {15925, kBindToggle, &s.Selection_HideMouseWhileDragging, 4, 0, 0},
      {15928, kBindToggle, &s.Selection_ShowOutline, 4, 0, 0},
      {15927, kBindToggle, &s.Selection_AlwaysAdd, 4, 0, 0},
      {15949, kBindToggle, &s.CtlSwatch_ShowSplit, 4, kColorWindows, 0},
      {15922, kBindToggle, &s.CtlReel_ScrollPlayback, 4, kReels, 0},
      {15923, kBindToggle, &s.CtlReel_BitmapThumbnails, 4, kReels, 0},
      {15926, kBindToggle, &s.CtlReel_DragScroll, 4, kReels, 0},
  };
  return AddBindings(rows, static_cast<uint32_t>(std::size(rows)));
}

void PrefsChangeListener::OnBindingChanged(uint32_t, const CmdBinding& row) {
  using namespace PrefsRefresh;
  // Flags of 0, as on the rows that hide the mouse while dragging, meet none of the tests below,
  // so nothing is refreshed.
  const uint32_t flags = row.changeFlags;
  // This can be null, so the two branches that use the frame test it; the others work without it.
  ViewFrame* frame = MainViewFrame();
  const bool followEditor = Preferences().Colors_Display_LockToColorEditor != 0;
  if ((flags & kCursorStatus) && frame) {
    if (auto* window = dynamic_cast<ImageWin*>(frame->GetActiveChild())) window->RefreshCursorStatus();
  }
  if (flags & kColorInfo) {
    m_panels.RefreshColorInfoPanes();
    if (followEditor) m_panels.FollowColorEditor();
  }
  // The strip's full refresh; windows without a strip skip it.
  if (flags & kStatusStrips) ForEachPictureWindow([](ImageWin& window) { window.Update(0x80, 0, 0); });
  if (flags & kReels) {
    const FrameSettings& prefs = Preferences();
    ForEachPictureWindow([&prefs](ImageWin& window) {
      CtlReel* reel = window.GetReel();
      if (!reel) return;
      reel->SetFollowPlayback(prefs.CtlReel_ScrollPlayback != 0);
      // This setter and the next take an "off" flag, so the preference is inverted for them.
      reel->SetNoDragScroll(prefs.CtlReel_DragScroll == 0);
      reel->SetThumbnailsOff(prefs.CtlReel_BitmapThumbnails == 0);
    });
  }
  if (flags & kCanvases) {
    const bool noDragScroll = Preferences().DrBmpWin_DragScroll == 0;
    ForEachPictureWindow([noDragScroll](ImageWin& window) {
      if (DrBmpWin* canvas = window.GetCanvas()) canvas->SetNoDragScroll(noDragScroll);
    });
  }
  // Switching the lock on brings the editor into line at once; switching it off leaves the editor
  // as it is. No row carries both this flag and kColorInfo, so the editor is not refreshed twice.
  if ((flags & kColorEditor) && followEditor) m_panels.FollowColorEditor();
  if ((flags & kColorWindows) && frame) frame->GetCurrentColors().BroadcastChanged();
}
