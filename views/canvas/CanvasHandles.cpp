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

// The handles can be grabbed only when they are visible, a selection exists, and the owner is not
// playing or the preference keeps them shown during playback.
bool DrBmpWin::IsGrabActive() const {
  DocData* data = m_view->Data();
  return m_selTracker.IsVisible() && data && data->Selection().HasSelection() &&
         (!IsOwnerPlaying() || Preferences().DrBmpWin_Selection_ShowWhilePlaying);
}

// True means the message is used up and the tool must not see it. Two kinds of drag share this
// path: moving the selection's body, which m_tracker runs, and pulling a handle, which
// m_selTracker runs. Once either is under way, the checks for starting one are skipped, so a key
// pressed in mid-drag cannot cut it off.
bool DrBmpWin::OnHandleMouse(HWND window, UINT message, POINT client, uint32_t keys) {
  const FrameSettings& prefs = Preferences();
  const bool moving = m_tracker.IsMovingBody();
  const bool dragging = m_selTracker.GetState() != SelTracker::kIdle || moving;
  if (!dragging) {
    // A stroke already begun by the tool keeps the mouse, even when it passes over a handle.
    if (!IsGrabActive() || m_tracker.StrokeState() != ToolTracker::kNoStroke) return false;
    // With an add or subtract key the press draws a new selection.
    if ((keys & (prefs.Selection_Draw_Add | prefs.Selection_Draw_Subtract)) != 0) return false;
  }
  ViewFrame* frame = MainViewFrame();
  switch (message) {
    case WM_LBUTTONDOWN: {
      const uint32_t hit = m_selTracker.HitTest(client, *m_view, IsInsideBody(client));
      if (hit == 0) return false;
      SetFocus(window);
      ClearOverlay();
      // A non-zero hit with no bits in 0xFF0000 is the body; handles have bits there.
      if ((hit & 0xFF0000) == 0) {
        // The body: a drag moves the selection.
        if (m_tracker.PressSelectionBody(client)) SetCapture(window);
        // Used up even if no move began, so the tool does not start a stroke inside the selection.
        return true;
      }
      if (!m_selTracker.OnButtonDown(client, *m_view)) return false;
      // With the capture, moves and the release arrive here even when the pointer leaves the
      // canvas.
      SetCapture(window);
      ShowHandleBand(client, keys);
      if (frame) frame->ShowStatusMessage(SelTracker::HandleHint(hit), 0);
      return true;
    }
    case WM_MOUSEMOVE:
      if (moving) {
        m_tracker.DragSelectionBody(client, keys);
        return true;
      }
      if (dragging) {
        const bool taken = m_selTracker.OnMouseMove(client, keys, *m_view, frame);
        // The state is read after the move, since the move itself can be what turns a press into a
        // drag.
        if (m_selTracker.GetState() == SelTracker::kHandleDragged) ShowHandleBand(client, keys);
        return taken;
      }
      // No drag is running, so the pointer only hovers: the hint is shown, and the false below
      // lets the tool have the move too.
      if (frame && IsSelectionToolCurrent()) {
        const String hint = FormatGestureHint(m_selTracker.HitTest(client, *m_view, IsInsideBody(client)),
                                              prefs.Selection_Dragging_SelOnlyModifier);
        if (!hint.IsEmpty()) frame->ShowStatusMessage(hint, 0);
      }
      return false;
    case WM_LBUTTONUP:
      if (!dragging) return false;
      if (moving) {
        // A click without a drag switches the handles.
        if (!m_tracker.ReleaseSelectionBody(false)) m_selTracker.SetMode(m_selTracker.GetMode() ^ 1, window, *m_view);
        // Released only when this window holds it, so a capture taken by another window is left
        // alone.
        if (GetCapture() == window) ReleaseCapture();
        return true;
      }
      FinishHandleDrag(client, keys, false);
      return true;
    case WM_LBUTTONDBLCLK:
      // A double click on a handle switches the handles and still reaches the tool.
      if (m_selTracker.HitTest(client, *m_view, false) != 0) {
        m_selTracker.SetMode(m_selTracker.GetMode() ^ 1, window, *m_view);
      }
      return false;
    default:
      // During a drag the remaining messages are kept from the tool; otherwise they pass through.
      return dragging;
  }
}

void DrBmpWin::ShowHandleBand(POINT client, uint32_t keys) {
  // The old band goes first, so when no outline can be built the canvas is left without one.
  ClearOverlay();
  OutlinePath band;
  if (!m_selTracker.BuildPreviewOutline(client, keys, *m_view, band)) return;
  // The modifier for moving only the outline gives a dotted band, which tells the user that the
  // pixels stay behind.
  const bool outlineOnly = (keys & Preferences().Selection_Dragging_SelOnlyModifier) != 0;
  m_overlay.SetPen(outlineOnly ? CanvasOverlay::kDottedPen : CanvasOverlay::kSolidPen);
  AddOverlay(band);
}

// Ends a handle drag for both outcomes: the cancelled flag is passed on to the tracker, while the
// band, the pen and the capture are put back either way.
void DrBmpWin::FinishHandleDrag(POINT client, uint32_t keys, bool cancelled) {
  ViewFrame* frame = MainViewFrame();
  HWND window = GetHandle();
  ClearOverlay();
  // The tools draw their bands solid again.
  m_overlay.SetPen(CanvasOverlay::kSolidPen);
  if (frame) {
    // The pixels lifted off the bottom layer leave the background colour, elsewhere transparency.
    const ColorValue fill =
        m_view->CurrentLayer() == 0 ? frame->GetCurrentColors().GetBackground() : ColorValue::From32(0);
    const int32_t documentId =
        m_owner && m_owner->GetDoc() ? static_cast<int32_t>(m_owner->GetDoc()->GetId()) : kCmdAnyKey;
    // The tracker gets the processor, the document id and the fill here, because it issues the
    // transform itself.
    m_selTracker.OnButtonUp(client, keys, *m_view, cancelled, frame->GetCommandProcessor(), documentId, fill,
                            window);
  }
  if (window && GetCapture() == window) ReleaseCapture();
}

bool DrBmpWin::IsInsideBody(POINT client) const {
  DocData* data = m_view->Data();
  if (!data || !IsSelectionToolCurrent()) return false;
  // The selection is tested in image pixels with rows from the top, so the client point is
  // converted first.
  const POINT pixel = m_view->ClientToImageTopDown(client);
  return data->Selection().IsPointSelected(pixel.x, pixel.y) != 0;
}

bool DrBmpWin::ShowHandleCursor(HWND window) {
  const FrameSettings& prefs = Preferences();
  const bool dragging = m_selTracker.GetState() != SelTracker::kIdle || m_tracker.IsMovingBody();
  // The keys are read now because a cursor request carries none. With an add or subtract key held,
  // a press would draw, so the tool's cursor is left to show.
  const bool drawKeys = (ToolTracker::KeyFlagsNow() & (prefs.Selection_Draw_Add | prefs.Selection_Draw_Subtract)) != 0;
  if (!dragging && (!IsGrabActive() || drawKeys)) return false;
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(window, &pointer);
  HCURSOR cursor{};
  // While the body moves, the hit is fixed to kHitBody, so the cursor does not change when the
  // pointer crosses a handle.
  const uint32_t hit = m_tracker.IsMovingBody() ? kHitBody : m_selTracker.HitTest(pointer, *m_view, IsInsideBody(pointer));
  if (!m_selTracker.GetCursor(hit, &cursor)) return false;
  SetCursor(cursor);
  return true;
}
