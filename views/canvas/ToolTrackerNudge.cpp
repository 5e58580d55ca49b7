// Moving the selection with the keys while its handles show: the moves are
// a preview on the document's content, and the key's release submits one
// move command on the copy taken at the first key.
#include <algorithm>
#include <cstdlib>

#include "app/preferences/FrameSettings.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "imaging/document/CurrentColors.h"
#include "operations/commands/CmdCalls.h"
#include "operations/params/SelectionParams.h"
#include "views/canvas/DrBmpWin.h"
#include "views/canvas/ToolTracker.h"
#include "views/child/DocumentContent.h"
#include "views/frame/MainViewFrame.h"
#include "views/selection/SelectionPosition.h"

namespace {

// The hole lifted pixels leave: the background colour on the bottom layer, transparency above it.
ColorValue HoleColour(int32_t layer) {
  // Without a main frame there is no background colour to ask for, so the bottom layer gets the
  // transparent value as well.
  ViewFrame* frame = MainViewFrame();
  return layer == 0 && frame ? frame->GetCurrentColors().GetBackground() : ColorValue::From32(0);
}

}  // namespace

bool ToolTracker::IsNudgeKey(UINT key) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
  }
}

// Has to run before LiftForMove, so that the copy holds the content as the move found it. The
// members are set only once the copy has succeeded; a failure therefore leaves no move in
// progress.
bool ToolTracker::TakeMoveCopy(uint32_t selectionOnly) {
  DocData* data = m_canvas.View().Data();
  RefPtr<DocData> copy(new DocData(data->Manager()));
  if (data->CopyTo(*copy, false) != kStatusOk) return false;
  m_nudgeSelOnly = selectionOnly;
  m_nudgeOrigin = SelectionPosition(data->Selection());
  // A non-null copy is what marks a move as running; m_nudgeKey then tells a key move from a body
  // drag.
  m_nudgeCopy = copy;
  return true;
}

// Only two cases touch the cell: pixels that are to move but do not float yet are lifted, and
// floating pixels are committed when the outline moves alone. In the other two the surface stays
// out of edit, which FinishMove relies on to know there is nothing to restore.
bool ToolTracker::LiftForMove() {
  ImageView& view = m_canvas.View();
  DocData* data = view.Data();
  BitmapSurface& selection = data->Selection();
  // A source layer outside the document falls to the nearest existing one: 5 in a document of
  // three layers becomes 2.
  const int32_t layer = std::clamp(static_cast<int32_t>(selection.Geometry().sourceLayer), 0,
                                   std::max(data->LayerCount() - 1, 0));
  const int64_t frame = view.CurrentFrame();
  const bool floating = selection.IsFloating() != 0;
  const bool lift = !m_nudgeSelOnly && !floating;
  const bool drop = m_nudgeSelOnly && floating;
  if (lift || drop) {
    // The cell gets a working buffer; the former one comes back when the move ends.
    DrawSurface& surface = m_canvas.Surface();
    surface.Bind(data);
    surface.SetCell(layer, static_cast<int32_t>(frame));
    RefPtr<TiledBitmap> cell;
    if (surface.BeginEdit(TRUE, DrawSurface::kEditNewCell) != kStatusOk) return false;
    // Locked after BeginEdit, so the lift or commit works on the new buffer and not on the one
    // kept for the restore.
    Status status = data->LockCell(cell, layer, frame);
    if (status == kStatusOk && lift) status = selection.CapturePixels(*cell, true, HoleColour(layer));
    if (status == kStatusOk && drop) {
      // Copied before CommitImage puts the floating pixels into the cell; FinishMove needs this
      // copy to make the selection float again.
      m_nudgeSurface = std::make_unique<BitmapSurface>(data->Manager());
      status = m_nudgeSurface->Assign(selection);
      if (status == kStatusOk) status = selection.CommitImage(*cell);
    }
    if (status != kStatusOk) {
      surface.RestoreBackup();
      m_nudgeSurface.reset();
      return false;
    }
  }
  // Set even when nothing was lifted, because FinishMove takes the hole's fill colour from the
  // current layer.
  view.SetCurrentLayer(layer);
  return true;
}

// Takes an absolute position but applies only the difference to the offset, so the two need not be
// equal: going from position 30 to 40 turns an offset of 5 into 15.
void ToolTracker::MoveSelectionTo(POINT position) {
  BitmapSurface& selection = m_canvas.View().Data()->Selection();
  const POINT now = SelectionPosition(selection);
  // Invalidated before and after the change, so that both the area left behind and the new one are
  // repainted.
  m_canvas.InvalidateSelection();
  selection.Geometry().offset.x += position.x - now.x;
  selection.Geometry().offset.y += position.y - now.y;
  m_canvas.RefreshSelectionTracker();
  m_canvas.InvalidateSelection();
  UpdateWindow(m_canvas.GetHandle());
  RefreshCursorStatus();
}

LRESULT ToolTracker::KeyNudge(UINT key, LPARAM lParam) {
  ImageView& view = m_canvas.View();
  DocData* data = view.Data();
  if (!data || !IsNudgeKey(key)) return 0;
  if (!m_nudgeCopy) {
    // A failure at the first key leaves everything as it was.
    if (!TakeMoveCopy(KeyFlagsNow() & Preferences().Selection_Dragging_SelOnlyModifier)) return 1;
    if (!LiftForMove()) {
      m_nudgeCopy.Set(nullptr);
      return 1;
    }
    // Only the release of this first key ends the move. Other nudge keys pressed meanwhile add to
    // the same preview and so to the same command.
    m_nudgeKey = key;
  }
  BitmapSurface& selection = data->Selection();
  const bool snapping = (view.grid.flags & SnapGrid::kSnap) != 0;
  // The low word of a key message's lParam is its repeat count, so merged repeats are not lost: a
  // spacing of 8 with a count of 3 moves 24 pixels.
  const int32_t repeat = std::max<int32_t>(LOWORD(lParam), 1);
  const int32_t step = (snapping ? std::max(view.grid.spacingX, 1) : 1) * repeat;
  RECT bounds{};
  // Without usable bounds the plain page keys still move by the visible height, while Home, End
  // and the page keys with Control do nothing.
  const bool known = selection.ReadBounds(&bounds, true) == kStatusOk && bounds.right > bounds.left;
  const POINT top = view.ClientToImageTopDown(POINT{0, 0});
  const POINT bottom = view.ClientToImageTopDown(POINT{0, view.clientHeight});
  const int32_t visible = std::max(std::abs(bottom.y - top.y), 1);
  const bool control = GetKeyState(VK_CONTROL) < 0;
  POINT delta{0, 0};
  switch (key) {
    case VK_LEFT: delta.x = -step; break;
    case VK_RIGHT: delta.x = step; break;
    // Offsets count rows from the top: up is toward row 0.
    case VK_UP: delta.y = -step; break;
    case VK_DOWN: delta.y = step; break;
    case VK_PRIOR:
      // A plain Page Up stops at the image's top: with the top at row 50 and 300 rows visible it
      // moves 50. A selection already at -10 stays there, but Control moves it down 10 to row 0.
      if (known) delta.y = control ? -bounds.top : -std::min(visible, std::max<int32_t>(bounds.top, 0));
      if (!known && !control) delta.y = -visible;
      break;
    case VK_NEXT:
      if (known) {
        const int32_t room = std::max<int32_t>(view.imageHeight - bounds.bottom, 0);
        // With Control the bottom edges are aligned in either direction: bounds ending at 650 in
        // an image of 600 rows move up 50, where the plain key finds no room and stays.
        delta.y = control ? view.imageHeight - bounds.bottom : std::min(visible, room);
      }
      if (!known && !control) delta.y = visible;
      break;
    case VK_HOME:
      if (known) delta.x = -bounds.left;
      break;
    case VK_END:
      if (known) delta.x = view.imageWidth - bounds.right;
      break;
    default: break;
  }
  const POINT at = SelectionPosition(selection);
  MoveSelectionTo(POINT{at.x + delta.x, at.y + delta.y});
  KeepNudgedEdgeInView(delta);
  return 1;
}

void ToolTracker::KeepNudgedEdgeInView(POINT delta) {
  const ImageView& view = m_canvas.View();
  RECT bounds{};
  if ((delta.x == 0 && delta.y == 0) || view.Data()->Selection().ReadBounds(&bounds, true) != kStatusOk) return;
  HWND window = m_canvas.GetHandle();
  RECT client{};
  GetClientRect(window, &client);
  // The edge the selection moves toward, rows from the top; on the axis it
  // does not move along, its middle.
  auto followed = [](int32_t step, LONG from, LONG to) { return step > 0 ? to : step < 0 ? from : (from + to) / 2; };
  const POINT leading = view.ImageToClientTopDown(
      POINT{followed(delta.x, bounds.left, bounds.right), followed(delta.y, bounds.top, bounds.bottom)});
  // Scrolls only when the edge has run out on the side it moves toward. Moving right, an edge at
  // 820 in a client of 800 gives 20, while one at -30 gives 0 because it is already heading back
  // into view.
  auto excess = [](int32_t step, int32_t at, int32_t length) {
    if (step >= 0 && at > length) return at - length;
    if (step <= 0 && at < 0) return at;
    return 0;
  };
  const int32_t byX = excess(delta.x, leading.x, client.right);
  const int32_t byY = excess(delta.y, leading.y, client.bottom);
  if (byX == 0 && byY == 0) return;
  if (byX != 0) m_canvas.ScrollToX(view.scrollX + byX, FALSE);
  if (byY != 0) m_canvas.ScrollToY(view.scrollY + byY, FALSE);
  UpdateWindow(window);
}

LRESULT ToolTracker::EndKeyNudge(UINT key) {
  // A body drag keeps m_nudgeKey at 0, so releasing a nudge key does not end it.
  if (!m_nudgeCopy || key != m_nudgeKey) return 0;
  FinishMove(false);
  return 1;
}

void ToolTracker::FinishMove(bool cancelled) {
  const ImageView& view = m_canvas.View();
  DocData* data = view.Data();
  BitmapSurface& selection = data->Selection();
  // Read before the preview is undone, since this position becomes the command's target.
  const POINT final = SelectionPosition(selection);
  DrawSurface& surface = m_canvas.Surface();
  if (surface.InEdit()) {
    surface.RestoreBackup();
    if (!m_nudgeSelOnly) {
      // The restored cell has its pixels back, so the lifted ones are let go. A selection that
      // floated before the move opened no edit and keeps its pixels.
      selection.FreeFloat();
    } else if (m_nudgeSurface) {
      // The saved selection still has the offset from before the move, so the moved one is carried
      // across the assignment.
      const POINT at = selection.Geometry().offset;
      selection.Assign(*m_nudgeSurface);
      selection.Geometry().offset = at;
    }
  }
  // The local reference keeps the copy alive while the members are cleared. They are cleared
  // before the command runs, so IsNudging and IsMovingBody already answer false during it.
  RefPtr<DocData> working = m_nudgeCopy;
  m_nudgeCopy.Set(nullptr);
  m_nudgeKey = 0;
  m_nudgeSurface.reset();
  MDIChildWin* owner = m_canvas.Owner();
  if (cancelled) {
    // The content goes back to what the move found.
    if (auto* document = owner ? dynamic_cast<DocumentContent*>(owner->GetDoc()) : nullptr) {
      // The drawing surface lets go of the old data before the document exchanges it for the copy.
      m_canvas.Surface().Bind(nullptr);
      document->SetData(working.Get());
    }
    m_canvas.RefreshSelectionTracker();
    InvalidateRect(m_canvas.GetHandle(), nullptr, FALSE);
    return;
  }
  // The move happens on the copy taken when it began; the before state has
  // its selection where the move began.
  RefPtr<DocData> before(new DocData(working->Manager()));
  const uint32_t pixelsToo = m_nudgeSelOnly ? 0 : 1;
  ViewFrame* frame = MainViewFrame();
  if (frame && working->CopyTo(*before, false) == kStatusOk) {
    SelectionGeometry& geometry = before->Selection().Geometry();
    geometry.offset.x += m_nudgeOrigin.x - SelectionPosition(before->Selection()).x;
    geometry.offset.y += m_nudgeOrigin.y - SelectionPosition(before->Selection()).y;
    SelTransformState state;
    state.mode = 1;
    // An absolute target lets one command stand for the whole preview: ten steps of 8 from column
    // 20 are submitted as a move to 100.
    state.target = {static_cast<double>(final.x), static_cast<double>(final.y)};
    const ColorValue fill = HoleColour(static_cast<int32_t>(view.CurrentLayer()));
    const int32_t id = owner && owner->GetDoc() ? static_cast<int32_t>(owner->GetDoc()->GetId()) : kCmdAnyKey;
    MoveSelection(frame->GetCommandProcessor(), id, pixelsToo, &state, &fill, before.Get(), working.Get());
  }
  RefreshCursorStatus();
}

// Nothing is lifted yet, so a plain click changes no pixels. The 0 is provisional:
// DragSelectionBody reads the selection-only key when the drag really starts.
bool ToolTracker::PressSelectionBody(POINT client) {
  if (!TakeMoveCopy(0)) return false;
  m_bodyPress = client;
  m_bodyMoved = false;
  return true;
}

void ToolTracker::DragSelectionBody(POINT client, uint32_t keys) {
  if (!m_nudgeCopy) return;
  if (!m_bodyMoved) {
    // The range is half open: after a press at 100, positions 98 to 101 count as still, and 97 or
    // 102 starts the drag. Once started, the test is skipped, so the selection can return to its
    // origin.
    const bool still = client.x >= m_bodyPress.x - 2 && client.x < m_bodyPress.x + 2 &&
                       client.y >= m_bodyPress.y - 2 && client.y < m_bodyPress.y + 2;
    if (still) return;
    m_bodyMoved = true;
    // Decided once, at the start of the drag; pressing or releasing the key later does not change
    // what moves.
    m_nudgeSelOnly = keys & Preferences().Selection_Dragging_SelOnlyModifier;
    m_canvas.HideHandlesForMove(true);
  }
  // A failed lift is tried again at the next move.
  if (!m_canvas.Surface().InEdit() && !LiftForMove()) return;
  const ImageView& view = m_canvas.View();
  const POINT from = view.ClientToImageTopDown(m_bodyPress);
  const POINT to = view.ClientToImageTopDown(client);
  // Measured from the press and not from the last step, so rounding and snapping do not add up
  // over the drag.
  POINT position{m_nudgeOrigin.x + to.x - from.x, m_nudgeOrigin.y + to.y - from.y};
  // The selection's corner lands on the grid.
  RECT bounds{};
  DocData* data = view.Data();
  if (data->Selection().ReadBounds(&bounds, false) == kStatusOk) {
    // These bounds are relative to the position. With a left bound of 3 and a position of 23 the
    // corner is at 26; if the grid takes it to 24, the position becomes 21.
    POINT corner{bounds.left + position.x, bounds.top + position.y};
    const POINT unsnapped = corner;
    view.grid.Snap(&corner);
    position.x += corner.x - unsnapped.x;
    position.y += corner.y - unsnapped.y;
  }
  MoveSelectionTo(position);
}

bool ToolTracker::ReleaseSelectionBody(bool cancelled) {
  if (!m_nudgeCopy) return false;
  const bool moved = m_bodyMoved;
  m_bodyMoved = false;
  // A press that never became a drag lifted nothing, so dropping the copy is enough, cancelled or
  // not.
  if (!moved) {
    m_nudgeCopy.Set(nullptr);
    return false;
  }
  m_canvas.HideHandlesForMove(false);
  FinishMove(cancelled);
  return true;
}
