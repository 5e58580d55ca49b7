/*
 * Drives the options listener with menu item numbers and checks three results: the settings field
 * that changes, the refresh calls that follow, and the flags that reach open canvases and reels.
 * The fixture installs the option items on the shared settings and gives the frame a colour
 * object, so one Execute call runs from item to setting to display. The colour displays are
 * counted by a recording panel object and by a plain window whose procedure counts change
 * messages.
 */
#include "views/options/PrefsChangeListener.h"

#include <gtest/gtest.h>

#include "views/tests/helpers/ViewTestFrame.h"

namespace {

class RecordingPanels : public ColorPanelRefresh {
 public:
  void RefreshColorInfoPanes() override { ++infoPanes; }
  void FollowColorEditor() override { ++editorFollows; }
  int infoPanes = 0;
  int editorFollows = 0;
};

class NoColorsHost : public CurrentColorsHost {
 public:
  void ExecuteColorCommand(uint32_t, const ColorValue&) override {}
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return nullptr; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}
};

// A window registered for colour changes counts them.
LRESULT CALLBACK CountColorChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CurrentColors::kMsgColorsChanged) {
    // The counter's address has to be in the window's user data before this procedure is
    // installed, because it is dereferenced without a check.
    ++*reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class PrefsChangeListenerTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    ASSERT_EQ(listener.InstallOptionItems(settings), 0u);
    frame.colors = &colors;
  }

  RecordingPanels panels;
  // Declared after the panels because its constructor takes them; colors follows colorsHost for
  // the same reason.
  PrefsChangeListener listener{panels};
  NoColorsHost colorsHost;
  CurrentColors colors{colorsHost, ColorValue(), ColorValue(), 0};
};

}  // namespace

TEST_F(PrefsChangeListenerTest, ChoosingHslaRefreshesTheColourDisplaysButNotTheEditorUnlessSynced) {
  HWND listening = CreateWindowExA(0, "Pavix.NoRedrawVH", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(),
                                   nullptr);
  int changes = 0;
  SetWindowLongPtrA(listening, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&changes));
  SetWindowLongPtrA(listening, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountColorChanges));
  colors.RegisterWindow(listening);
  // With the lock off, choosing a display type must leave the colour editor alone.
  settings.Colors_Display_LockToColorEditor = 0;
  EXPECT_EQ(listener.Execute(15912), 1);
  EXPECT_EQ(settings.Colors_Display_Type, 3u);
  EXPECT_EQ(panels.infoPanes, 1);
  EXPECT_EQ(panels.editorFollows, 0);
  EXPECT_EQ(changes, 1);
  // Flips the lock from 0 to 1, and the editor follows at once, before another type is chosen.
  EXPECT_EQ(listener.Execute(15924), 1);
  EXPECT_EQ(settings.Colors_Display_LockToColorEditor, 1u);
  EXPECT_EQ(panels.editorFollows, 1);
  // With the lock on, a change of type moves the editor too, so its count goes from 1 to 2.
  listener.Execute(15911);
  EXPECT_EQ(settings.Colors_Display_Type, 1u);
  EXPECT_EQ(panels.editorFollows, 2);
  int32_t state = 0;
  ASSERT_TRUE(listener.QueryState(15911, state));
  // Bit 2 marks the item in force: type 1 is set now, so 15911 carries the bit and 15912 has lost
  // it.
  EXPECT_NE(state & 2, 0);
  ASSERT_TRUE(listener.QueryState(15912, state));
  EXPECT_EQ(state & 2, 0);
  // Unregistered while the window and the counter on this stack frame still exist.
  colors.UnregisterWindow(listening);
  DestroyWindow(listening);
}

TEST_F(PrefsChangeListenerTest, TogglesFlipTheirFieldAndSomeRefreshNothing) {
  // The starting value is not assumed: two flips must restore it, whichever it was.
  const uint32_t thumbnails = settings.CtlReel_BitmapThumbnails;
  listener.Execute(15923);
  listener.Execute(15923);
  EXPECT_EQ(settings.CtlReel_BitmapThumbnails, thumbnails);
  const uint32_t hide = settings.DrBmpWin_HideMouseWhileDragging;
  listener.Execute(15932);
  EXPECT_EQ(settings.DrBmpWin_HideMouseWhileDragging, hide ? 0u : 1u);
  EXPECT_EQ(panels.infoPanes, 0);
  // Not an option item.
  EXPECT_EQ(listener.Execute(15921), 0);
  // With no document open the window refreshes find nothing to do.
  EXPECT_EQ(listener.Execute(15918), 1);
  EXPECT_EQ(settings.Time_Delay_Display_Format, 3u);
}

TEST_F(PrefsChangeListenerTest, ScrollWhileDragReachesEveryCanvas) {
  RefPtr<DocData> data = Content(1, 1, 4, 4, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF000000u; });
  RefPtr<Document> bitmap = Open<DocBitmap>(data.Get(), {0, 0, 100, 100});
  RefPtr<Document> animation = Open<DocAnimation>(data.Get(), {0, 0, 100, 100});
  // The canvas flag is the inverse of the setting: 1 flips to 0 and NoDragScroll becomes true.
  settings.DrBmpWin_DragScroll = 1;
  listener.Execute(15929);
  EXPECT_EQ(settings.DrBmpWin_DragScroll, 0u);
  EXPECT_TRUE(WindowOf(*bitmap).GetCanvas()->NoDragScroll());
  EXPECT_TRUE(WindowOf(*animation).GetCanvas()->NoDragScroll());
  listener.Execute(15929);
  EXPECT_FALSE(WindowOf(*bitmap).GetCanvas()->NoDragScroll());
}

TEST_F(PrefsChangeListenerTest, ReelOptionsReachEveryReel) {
  RefPtr<DocData> data = Content(1, 3, 4, 4, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF000000u; });
  RefPtr<Document> bitmap = Open<DocBitmap>(data.Get(), {0, 0, 100, 100});
  RefPtr<Document> animation = Open<DocAnimation>(data.Get(), {0, 0, 200, 200});
  CtlReel& reel = *WindowOf(*animation).GetReel();
  EXPECT_EQ(WindowOf(*bitmap).GetReel(), nullptr);
  struct Step {
    UINT item;
    bool follows, noDragScroll, thumbnailsOff;
  };
  // The steps build on each other from three settings that are on. Item 15926 turns drag scroll
  // off, for example, and noDragScroll then stays true through the remaining steps.
  settings.CtlReel_ScrollPlayback = settings.CtlReel_DragScroll = settings.CtlReel_BitmapThumbnails = 1;
  const Step steps[] = {
      {15922, false, false, false},
      {15926, false, true, false},
      {15923, false, true, true},
      {15923, false, true, false},
      {15922, true, true, false},
  };
  for (const Step& step : steps) {
    listener.Execute(step.item);
    EXPECT_EQ(reel.FollowsPlayback(), step.follows) << step.item;
    EXPECT_EQ(reel.NoDragScroll(), step.noDragScroll) << step.item;
    EXPECT_EQ(reel.ThumbnailsOff(), step.thumbnailsOff) << step.item;
  }
}
