// The selection handles on the canvas: they see the left button before the
// tool does, and a handle drag ends in one transform command.
#include "app/preferences/FrameSettings.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "imaging/document/CurrentColors.h"
#include "operations/commands/CmdCalls.h"
#include "views/canvas/DrBmpWin.h"
#include "views/frame/MainViewFrame.h"
#include "views/selection/HandleHints.h"

namespace {

constexpr uint32_t kSelectCategory = 0x200;

bool IsSelectionToolCurrent() {
  ViewFrame* frame = MainViewFrame();
  return frame && frame->GetToolSetHost().CurrentChoice().toolMode == kSelectCategory;
}

}  // namespace

bool DrBmpWin::IsGrabActive() const {
  DocData* data = m_view->Data();
  return m_selTracker.IsVisible() && data && data->Selection().HasSelection() &&
         (!IsOwnerPlaying() || Preferences().DrBmpWin_Selection_ShowWhilePlaying);
}

bool DrBmpWin::OnHandleMouse(HWND window, UINT message, POINT client, uint32_t keys) {
  const FrameSettings& prefs = Preferences();
  const bool dragging = m_selTracker.GetState() != SelTracker::kIdle;
  if (!dragging) {
    if (!IsGrabActive() || m_tracker.StrokeState() != ToolTracker::kNoStroke) return false;
    // With an add or subtract key the press draws a new selection.
    if ((keys & (prefs.Selection_Draw_Add | prefs.Selection_Draw_Subtract)) != 0) return false;
  }
  ViewFrame* frame = MainViewFrame();
  switch (message) {
    case WM_LBUTTONDOWN: {
      const uint32_t hit = m_selTracker.HitTest(client, *m_view, false);
      if (hit == 0) return false;
      SetFocus(window);
      ClearOverlay();
      if (!m_selTracker.OnButtonDown(client, *m_view)) return false;
      SetCapture(window);
      if (frame) frame->ShowStatusMessage(SelTracker::HandleHint(hit), 0);
      return true;
    }
    case WM_MOUSEMOVE:
      if (dragging) return m_selTracker.OnMouseMove(client, keys, *m_view, frame);
      if (frame && IsSelectionToolCurrent()) {
        const String hint = FormatGestureHint(m_selTracker.HitTest(client, *m_view, false),
                                              prefs.Selection_Dragging_SelOnlyModifier);
        if (!hint.IsEmpty()) frame->ShowStatusMessage(hint, 0);
      }
      return false;
    case WM_LBUTTONUP:
      if (!dragging) return false;
      FinishHandleDrag(client, keys, false);
      return true;
    case WM_LBUTTONDBLCLK:
      // A double click on a handle switches the handles and still reaches the tool.
      if (m_selTracker.HitTest(client, *m_view, false) != 0) {
        m_selTracker.SetMode(m_selTracker.GetMode() ^ 1, window, *m_view);
      }
      return false;
    default:
      return dragging;
  }
}

void DrBmpWin::FinishHandleDrag(POINT client, uint32_t keys, bool cancelled) {
  ViewFrame* frame = MainViewFrame();
  HWND window = GetHandle();
  if (frame) {
    // The pixels lifted off the bottom layer leave the background colour, elsewhere transparency.
    const ColorValue fill =
        m_view->CurrentLayer() == 0 ? frame->GetCurrentColors().GetBackground() : ColorValue::From32(0);
    const int32_t documentId =
        m_owner && m_owner->GetDoc() ? static_cast<int32_t>(m_owner->GetDoc()->GetId()) : kCmdAnyKey;
    m_selTracker.OnButtonUp(client, keys, *m_view, cancelled, frame->GetCommandProcessor(), documentId, fill,
                            window);
  }
  if (window && GetCapture() == window) ReleaseCapture();
}

bool DrBmpWin::ShowHandleCursor(HWND window) {
  const FrameSettings& prefs = Preferences();
  const bool dragging = m_selTracker.GetState() != SelTracker::kIdle;
  const bool drawKeys = (ToolTracker::KeyFlagsNow() & (prefs.Selection_Draw_Add | prefs.Selection_Draw_Subtract)) != 0;
  if (!dragging && (!IsGrabActive() || drawKeys)) return false;
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(window, &pointer);
  HCURSOR cursor{};
  if (!m_selTracker.GetCursor(m_selTracker.HitTest(pointer, *m_view, false), &cursor)) return false;
  SetCursor(cursor);
  return true;
}
