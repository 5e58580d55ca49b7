/*
 * Lays docked windows out in rows along one side of the main frame, and paints and hit-tests their
 * grippers. The rows hold row coordinates; Swap and ToRow convert them, so upright and flat
 * stations share the row code. Show, Detach, ResizeWindow and PlaceAt first take GetRect, then
 * edit m_rows, then call AfterRowsChanged, which compares the strips, has the frame lay out again
 * if they differ, and ends in Relayout to move the child windows. Attach gives a window no row
 * yet; Show or PlaceAt does that. OnSize refits the rows to a new length and may split them.
 */
#include "framework/controls/docking/DockStationFrame.h"

#include "framework/controls/docking/DockingSettings.h"
#include "framework/controls/docking/PDockWin.h"
#include "framework/core/mdi/MDIFrame.h"
#include "platform/gdi.h"

namespace {

constexpr int kCloseButtonSize = 11;
constexpr int kCloseButtonInset = 2;
constexpr int kGripBarStart = 6;
constexpr int kGripBarThickness = 3;
constexpr int kGripBarGap = 4;
constexpr int kGripBarInset = 2;
// SWP_SHOWWINDOW makes Relayout the step that brings a window hidden by Show back on screen; Show
// makes no other call for that. Z order and activation stay as they are.
constexpr UINT kLaidOut = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;

int32_t Width(const RECT& rect) { return rect.right - rect.left; }
int32_t Height(const RECT& rect) { return rect.bottom - rect.top; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Null when the entry's window is not a PDockWin. Relayout passes over such an entry, though its
// row still takes up depth.
PDockWin* DockWinOf(const DockRowEntry& entry) { return dynamic_cast<PDockWin*>(entry.window); }

// Measures from the outer corner of the window, not from its client area, because the gripper lies
// in the non-client part.
void ToWindowPoint(HWND window, int* x, int* y) {
  RECT rect{};
  GetWindowRect(window, &rect);
  *x -= rect.left;
  *y -= rect.top;
}

}  // namespace

LRESULT DockStationFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  return DockSite::WindowProc(window, message, wParam, lParam);
}

Status DockStationFrame::Create(HWND frame) {
  // Starts without a size. OnSize returns before it fits any row while a dimension is zero, so
  // nothing is squeezed until a real size arrives.
  return Window::Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 0, 0, 0, 0,
                        frame, nullptr, 0);
}

// Exchanges x and y in left and right stations. Swapping twice gives the original back, so one
// call serves both directions: {0, 10, 200, 40} becomes {10, 0, 40, 200} and the other way round.
RECT DockStationFrame::Swap(const RECT& rect) const {
  return IsVertical() ? RECT{rect.top, rect.left, rect.bottom, rect.right} : rect;
}

POINT DockStationFrame::ToRow(int x, int y) const {
  POINT point{x, y};
  ScreenToClient(GetHandle(), &point);
  return IsVertical() ? POINT{point.y, point.x} : point;
}

// The top is 0 because entries are measured from their own row; Relayout adds the start of the
// row.
RECT DockStationFrame::EntryRectFor(PDockWin* window, int32_t along) const {
  RECT frame{};
  FrameRectFor(window, &frame);
  const RECT swapped = Swap(frame);
  return RECT{along, 0, along + Width(swapped), Height(swapped)};
}

RECT DockStationFrame::RowRect(int32_t row) {
  return RECT{0, 0, m_clientExtent.right, m_rows.RowCount() > row ? m_rows.RowAt(row).Height() : 0};
}

bool DockStationFrame::FitInRow(int32_t row, PDockWin* window, int32_t x, bool noPushRight, bool keepX) {
  return m_rows.RowAt(row).FitWindow(x, 0, window, RowRect(row), noPushRight, keepX, IsVertical());
}

// Works from the frame's client area and the extent of the rows, not from the station window's
// present size. The result therefore follows the rows at once, which lets callers compare a strip
// taken before an edit with one taken after it. With a client area of 800 by 600 and a depth of
// 40, a bottom station gives 0, 560, 800, 600 before the move to screen coordinates.
void DockStationFrame::GetRect(RECT* rect) const {
  const HWND parent = GetParent(GetHandle());
  RECT client{};
  ::GetClientRect(parent, &client);
  const int32_t depth = m_rows.RowCount() ? m_rows.Extent().bottom : 0;
  *rect = client;
  switch (GetKind()) {
    case kSiteLeft:
      rect->right = client.left + depth;
      break;
    case kSiteRight:
      rect->left = client.right - depth;
      break;
    case kSiteTop:
      rect->bottom = client.top + depth;
      break;
    default:
      rect->top = client.bottom - depth;
      break;
  }
  MapWindowPoints(parent, HWND(), reinterpret_cast<POINT*>(rect), 2);
}

// Widens the strip on the side that faces the middle of the frame. A station without rows has a
// strip of no depth, so the margin is what a drop can hit there.
void DockStationFrame::GetDropRect(RECT* rect) const {
  GetRect(rect);
  const DockingSettings defaults;
  const DockingSettings& settings = m_settings ? *m_settings : defaults;
  switch (GetKind()) {
    case kSiteLeft:
      rect->right += settings.left.margin;
      break;
    case kSiteRight:
      rect->left -= settings.right.margin;
      break;
    case kSiteTop:
      rect->bottom += settings.top.margin;
      break;
    default:
      rect->top -= settings.bottom.margin;
      break;
  }
}

// Grows the float size by the docked border and, for decorated windows, by the gripper. GetBorders
// gives offsets of 0 or less, so they are added at left and top and subtracted at right and
// bottom. With one-pixel borders, a client area of 200 by 100 in a top station becomes 1 + 15 +
// 200 + 1 = 217 by 102.
void DockStationFrame::FrameRectFor(PDockWin* window, RECT* rect) const {
  window->GetFloatRect(rect, GetKind());
  DWORD style = 0;
  DWORD exStyle = 0;
  GetHostedStyles(window, &style, &exStyle);
  const RECT frame = NonClientOf(style, exStyle);
  rect->left += frame.left;
  rect->top += frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
  if (!(window->GetDockFlags() & kDockNoDecoration)) {
    RECT borders{};
    GetBorders(window, &borders);
    rect->left += borders.left;
    rect->top += borders.top;
    rect->right -= borders.right;
    rect->bottom -= borders.bottom;
  }
}

void DockStationFrame::GetHostedStyles(const PDockWin* window, DWORD* style, DWORD* exStyle) const {
  *style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // FrameRectFor and GripperOf derive the border width from this style through NonClientOf, so a
  // change here also moves the gripper and alters the size of the row entry.
  if (!(window->GetDockFlags() & kDockNoBorderDocked)) *style |= WS_BORDER;
  *exStyle = WS_EX_CONTROLPARENT;
}

// The gripper lies above the client area in left and right stations and to the left of it in top
// and bottom ones. The offset is negative because it reaches outside the client area.
void DockStationFrame::GetBorders(const PDockWin*, RECT* borders) const {
  *borders = IsVertical() ? RECT{0, -kGripperSize, 0, 0} : RECT{-kGripperSize, 0, 0, 0};
}

void DockStationFrame::Attach(PDockWin* window) {
  AddHosted(window);
  SetParent(window->GetHandle(), GetHandle());
  NotifySiteChanged(window, TRUE);
}

// Moves the windows to the actual rectangles of their entries in one deferred batch, so they
// change place together. The variable start sums the heights of the earlier rows: after rows of 30
// and 40, an entry in the third row gets 70 added to its y before Swap.
void DockStationFrame::Relayout() {
  int32_t count = 0;
  for (int32_t i = 0; i < m_rows.RowCount(); ++i) count += m_rows.RowAt(i).EntryCount();
  HDWP positions = BeginDeferWindowPos(count > 0 ? count : 1);
  int32_t start = 0;
  // DeferWindowPos returns null on failure and the batch is then lost, so both loops stop and
  // EndDeferWindowPos is not called.
  for (int32_t i = 0; i < m_rows.RowCount() && positions; ++i) {
    DockStationRow& row = m_rows.RowAt(i);
    for (int32_t e = 0; e < row.EntryCount() && positions; ++e) {
      RECT rect = row.EntryAt(e).actual;
      OffsetRect(&rect, 0, start);
      rect = Swap(rect);
      if (PDockWin* window = DockWinOf(row.EntryAt(e))) {
        positions = DeferWindowPos(positions, window->GetHandle(), HWND(), rect.left, rect.top, Width(rect),
                                   Height(rect), kLaidOut);
      }
    }
    start += row.Height();
  }
  if (positions) EndDeferWindowPos(positions);
}

// Expects the rows to be changed already and stripBefore to date from before the change. Otherwise
// the strips compare equal and the frame never learns of the new depth.
void DockStationFrame::AfterRowsChanged(const RECT& stripBefore, bool keepRows) {
  RECT strip{};
  GetRect(&strip);
  const HWND frame = GetParent(GetHandle());
  if (!SameRect(strip, stripBefore) && frame) {
    m_depthChanged = 1;
    // While this is set, OnSize skips its refit loop, so the sizes that Show or ResizeWindow just
    // gave are not worked out again when the frame resizes the station.
    m_inLayout = keepRows ? 1 : 0;
    ResizeToClient(frame);
    m_inLayout = 0;
  }
  Relayout();
}

// A window without a row leaves its record untouched, so the place stored when it was hidden
// survives a later call.
void DockStationFrame::UpdatePlacement(PDockWin* window, int32_t index) {
  const int32_t row = m_rows.FindRow(window);
  if (row < 0) return;
  DockPlacement placement = DockPlacement::Make(PlacementKind::Station);
  placement.rowId = m_rows.RowAt(row).RowId();
  placement.row = static_cast<uint32_t>(row);
  FillFromWindow(window, placement);
  window->SetPlacement(index, placement);
}

Status DockStationFrame::Show(PDockWin* window, BOOL show) {
  RECT before{};
  GetRect(&before);
  if (!show) {
    // The record has to be written while the window still has its row; after RemoveWindow,
    // UpdatePlacement would return without storing anything. The window stays in the hosted list,
    // so it can be shown again.
    UpdatePlacement(window, 0);
    m_rows.RemoveWindow(window);
    SetWindowPos(window->GetHandle(), HWND(), 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    AfterRowsChanged(before, false);
    return 0;
  }
  const DockPlacement* record = window->GetPlacement(0);
  const DockPlacement placement = record ? *record : DockPlacement::Make(PlacementKind::Station);
  const RECT stored = Swap(placement.winRect);
  // A new row goes before the row of the next window stored after it.
  int32_t index = -2;
  uint32_t nearest = 0;
  // Of the windows stored in a later row, the one with the lowest stored row wins, and its present
  // row index is used. For a window stored in row 1 with others stored in rows 4 and 2, that is
  // the current row of the one from row 2. A result of -2 means there is no such window, while -1
  // means it has no row at present.
  for (int32_t i = 0; i < HostedCount(); ++i) {
    PDockWin* other = HostedAt(i);
    const DockPlacement* otherRecord = other->GetPlacement(0);
    if (other == window || !otherRecord || otherRecord->row <= placement.row) continue;
    if (index == -2 || otherRecord->row < nearest) {
      nearest = otherRecord->row;
      index = m_rows.FindRow(other);
    }
  }
  if (index == -2) index = static_cast<int32_t>(placement.row);
  // A stored row can lie beyond the rows that exist now, and a neighbour without a row gives -1.
  // Both cases end behind the last row.
  if (index < 0 || index > m_rows.RowCount()) index = m_rows.RowCount();
  const RECT frame = EntryRectFor(window, stored.left);
  DockRowEntry entry{window, frame, frame};
  if (window->GetDockFlags() & kDockFullRow) entry.committed = entry.actual = RECT{0, 0, m_clientExtent.right, frame.bottom};
  int32_t row = -1;
  // The id is compared rather than the index, because rows may have come or gone while the window
  // was hidden.
  for (int32_t i = 0; i < m_rows.RowCount() && row < 0; ++i) {
    if (m_rows.RowAt(i).RowId() == placement.rowId) row = i;
  }
  if (row >= 0) {
    m_rows.AddEntryToRow(entry, row);
  } else {
    // The new row takes the stored id, so another window hidden from the same old row joins it
    // when it is shown later.
    DockStationRow fresh(placement.rowId);
    fresh.AddEntry(entry);
    m_rows.InsertRow(std::move(fresh), index);
    row = m_rows.FindRow(window);
  }
  FitInRow(row, window, entry.actual.left, false, true);
  m_rows.CommitLayout();
  AfterRowsChanged(before, !(window->GetDockFlags() & kDockFullRow));
  return 0;
}

// The point and the anchor play no part, since the station makes no new holder for the window. The
// window leaves the hosted list after the layout, and the site notice goes out last.
Status DockStationFrame::Detach(PDockWin* window, const POINT*, const DockAnchor*) {
  if (!Hosts(window)) return kStatusFailed;
  RECT before{};
  GetRect(&before);
  m_rows.RemoveWindow(window);
  m_rows.RestoreOthers(window);
  AfterRowsChanged(before, false);
  RemoveHosted(window);
  NotifySiteChanged(window, FALSE);
  return 0;
}

void DockStationFrame::ResizeWindow(PDockWin* window, SIZE size) {
  const int32_t row = m_rows.FindRow(window);
  if (row < 0) return;
  RECT before{};
  GetRect(&before);
  DockStationRow& current = m_rows.RowAt(row);
  // Position and id are copied now because RemoveWindow may delete the row that the reference
  // stands for.
  const int32_t along = current.EntryAt(current.FindEntry(window)).actual.left;
  const uint32_t rowId = current.RowId();
  const RECT swapped = Swap(RECT{0, 0, size.cx, size.cy});
  const RECT rect{along, 0, along + Width(swapped), Height(swapped)};
  m_rows.RemoveWindow(window);
  // The same id at the same index shows that the row survived. If the window was alone in it, the
  // row is gone and another may have moved to this index, so a fresh row is inserted there.
  if (m_rows.FindRow(window) < 0 && row < m_rows.RowCount() && m_rows.RowAt(row).RowId() == rowId) {
    m_rows.AddEntryToRow(DockRowEntry{window, rect, rect}, row);
  } else {
    DockStationRow fresh;
    fresh.AddEntry(DockRowEntry{window, rect, rect});
    m_rows.InsertRow(std::move(fresh), row);
  }
  FitInRow(m_rows.FindRow(window), window, along, false, true);
  AfterRowsChanged(before, true);
}

// Works out which share of the frame would no longer be document area and compares it with the
// limit. With a frame 1000 wide, a workspace of 800 and a window of 200 in a left station, 600
// remains and the share is 1 - 600 / 1000 = 0.4, so widthRatio must be above 0.4. Without a main
// frame the answer is no.
bool DockStationFrame::HasRoomFor(const RECT& rect) const {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame) return false;
  const RECT size = Swap(RECT{0, 0, Width(rect), Height(rect)});
  RECT client{};
  ::GetClientRect(frame->GetHandle(), &client);
  RECT workspace{};
  ::GetClientRect(frame->GetClientWindow(), &workspace);
  const RECT left{0, 0, Width(workspace) - size.right, Height(workspace) - size.bottom};
  const RECT whole{0, 0, Width(client), Height(client)};
  // Both directions must keep a positive size, even the one that the ratio below does not test.
  // The check also keeps the divisors from being zero.
  if (Width(whole) <= 0 || Height(whole) <= 0 || Width(left) <= 0 || Height(left) <= 0) return false;
  RECT kept{};
  IntersectRect(&kept, &left, &whole);
  const DockingSettings defaults;
  const DockingSettings& settings = m_settings ? *m_settings : defaults;
  if (IsVertical()) return 1.0 - static_cast<double>(Width(kept)) / Width(whole) < settings.widthRatio;
  return 1.0 - static_cast<double>(Height(kept)) / Height(whole) < settings.heightRatio;
}

// A window no higher than the row costs no depth. Otherwise the depth its present row gives up on
// leaving is counted in its favour: with a height of 60, a target row of 40 and neighbours 30 high
// in its present row, 60 - 40 - 30 = -10 is needed, and the move is allowed without asking
// HasRoomFor.
bool DockStationFrame::CanJoinRow(PDockWin* window, const RECT& rect, int32_t row, int32_t currentRow) {
  const int32_t height = Height(rect);
  const int32_t rowHeight = m_rows.RowAt(row).Height();
  if (height <= rowHeight) return true;
  const int32_t give = currentRow >= 0 ? height - m_rows.RowAt(currentRow).MaxHeightExcept(window) : 0;
  const int32_t needed = height - rowHeight - give;
  if (needed < 0) return true;
  return HasRoomFor(RECT{rect.left, 0, rect.right, needed});
}

BOOL DockStationFrame::AcceptsDrop(PDockWin* window, int x, int y) {
  RECT client{};
  window->GetFloatRect(&client, GetKind());
  RECT size = Swap(RECT{0, 0, Width(client), Height(client)});
  RECT strip{};
  GetRect(&strip);
  // Points within kNewRowZone pixels of the strip's edge are treated as outside it, so the full
  // height of the window has to fit there.
  InflateRect(&strip, -kNewRowZone, -kNewRowZone);
  if (PtInRect(&strip, POINT{x, y})) {
    const int32_t row = m_rows.RowIndexAt(ToRow(x, y).y);
    if (row >= 0) {
      const int32_t rowHeight = m_rows.RowAt(row).Height();
      if (size.bottom <= rowHeight) return TRUE;
      // Joining a row adds just the excess to the depth: a window 50 high over a row of 30 is
      // tested with 20.
      size.bottom -= rowHeight;
    }
  }
  return HasRoomFor(size) ? TRUE : FALSE;
}

// The pointer picks the row, while the window's corner gives the position along it. In the band
// under the pointer the window opens a new row, slides along its present row or joins the others
// there. If no band takes it, it goes behind the last row or stays in its own.
Status DockStationFrame::PlaceAt(PDockWin* window, int left, int top, int x, int y) {
  RECT before{};
  GetRect(&before);
  const POINT corner = ToRow(left, top);
  POINT pointer = ToRow(x, y);
  RECT frame{};
  FrameRectFor(window, &frame);
  const RECT swapped = Swap(frame);
  int32_t nx = corner.x;
  const int32_t w = Width(swapped);
  const int32_t h = Height(swapped);
  m_rows.RestoreOthers(window);
  const int32_t rowLength = m_clientExtent.right;
  RECT r{nx, corner.y, nx + w, corner.y + h};
  if (window->GetDockFlags() & kDockFullRow) {
    r = RECT{0, corner.y, rowLength, corner.y + h};
    nx = 0;
  }
  // A pointer above the first row is moved to its edge, so that the first band can catch it.
  if (pointer.y < 1) pointer.y = 0;
  const RECT entryRect{nx, 0, nx + Width(r), h};
  const DockRowEntry entry{window, entryRect, entryRect};
  const int32_t curRow = m_rows.FindRow(window);
  // Leaving its row may delete it, which moves the rows after it up.
  const auto leaveRow = [&](int32_t& index) {
    // A window alone in row 0 and bound for row 2 deletes row 0 by leaving, so its target becomes
    // row 1. The index stays as it is when the old row keeps other windows or lies at or behind
    // the target.
    const int32_t from = m_rows.FindRow(window);
    const int32_t rowsBefore = m_rows.RowCount();
    m_rows.RemoveWindow(window);
    if (from >= 0 && from < index && m_rows.RowCount() < rowsBefore) --index;
  };
  const auto newRowAt = [&](int32_t index) {
    DockStationRow fresh;
    fresh.AddEntry(entry);
    m_rows.InsertRow(std::move(fresh), index);
    FitInRow(m_rows.FindRow(window), window, nx, false, false);
  };
  bool placed = false;
  int32_t start = 0;
  for (int32_t i = 0; i < m_rows.RowCount() && !placed; ++i) {
    DockStationRow& row = m_rows.RowAt(i);
    // The window's own row reaches kNewRowZone pixels into the next band. With two rows of 30 and
    // the window in the first, a pointer at 31 still slides it there instead of opening a row
    // between the two.
    const int32_t end = start + row.Height() + (i == curRow ? kNewRowZone : 0);
    if (pointer.y < start || pointer.y >= end) {
      start += row.Height();
      continue;
    }
    // For a window that is alone in this row, a new row would merely replace the one it has, so
    // that case goes on to sliding.
    if (pointer.y < start + kNewRowZone && (row.EntryCount() > 1 || curRow != i) && HasRoomFor(r)) {
      row.RestoreRow();
      int32_t index = i;
      leaveRow(index);
      newRowAt(index);
      placed = true;
    } else if (curRow == i) {
      FitInRow(i, window, nx, false, false);
      placed = true;
    } else if (CanJoinRow(window, r, i, curRow)) {
      int32_t index = i;
      leaveRow(index);
      m_rows.RowAt(index).RestoreRow();
      m_rows.AddEntryToRow(entry, index);
      // The window found no place beside the others, so it is taken out again and gets a row of
      // its own behind this one.
      if (!FitInRow(index, window, nx, false, false)) {
        m_rows.RestoreOthers(window);
        m_rows.RemoveWindow(window);
        const int32_t after = m_rows.FindRow(window) < 0 && index < m_rows.RowCount() ? index + 1 : index;
        newRowAt(after);
      }
      placed = true;
    }
  }
  if (!placed) {
    // The branches that take the window out of its row also set placed, so curRow is still a valid
    // index here.
    if (curRow < 0) {
      DockStationRow fresh;
      fresh.AddEntry(entry);
      m_rows.InsertRow(std::move(fresh), m_rows.RowCount());
    } else if (m_rows.RowAt(curRow).EntryCount() == 1) {
      FitInRow(curRow, window, nx, false, false);
    } else if (HasRoomFor(r)) {
      m_rows.RemoveWindow(window);
      DockStationRow fresh;
      fresh.AddEntry(entry);
      m_rows.InsertRow(std::move(fresh), m_rows.RowCount());
    } else {
      m_rows.RowAt(curRow).RestoreRow();
      FitInRow(curRow, window, nx, false, false);
    }
  }
  AfterRowsChanged(before, false);
  // Has to follow the layout, because the record takes the rectangle from the window itself, which
  // has its new place by now.
  UpdatePlacement(window, 0);
  return 0;
}

// Refits the rows through their last window. A full-row window takes the new length, and others
// are tried at their committed position. Where that fails, a window alone in its row gets a size
// of its own, and one with neighbours moves to a new row.
void DockStationFrame::OnSize(UINT type, int width, int height) {
  RECT before{};
  GetRect(&before);
  m_clientExtent = Swap(RECT{0, 0, width, height});
  m_rows.RestoreOthers(nullptr);
  // A minimized or empty station keeps its rows as they are; fitting them to a length of 0 would
  // spoil the layout for the next real size.
  if (width <= 0 || height <= 0 || type == SIZE_MINIMIZED) return;
  const int32_t rowLength = m_clientExtent.right;
  for (int32_t i = 0; !m_inLayout && i < m_rows.RowCount(); ++i) {
    DockStationRow& row = m_rows.RowAt(i);
    if (row.EntryCount() == 0) continue;
    DockRowEntry& last = row.EntryAt(row.EntryCount() - 1);
    PDockWin* window = DockWinOf(last);
    const uint32_t flags = last.window->GetDockFlags();
    if (flags & kDockFullRow) {
      last.actual.left = 0;
      last.actual.right = rowLength;
      last.committed = last.actual;
      continue;
    }
    if (flags & kDockFullCross) last.actual.bottom = row.Height();
    const int32_t at = last.committed.left;
    if (FitInRow(i, window, at, m_depthChanged == 0, false)) continue;
    if (row.EntryCount() < 2) {
      DockRowEntry& only = row.EntryAt(0);
      int32_t length = Width(only.committed);
      if (flags & kDockStretchAlongRow) {
        // ConstrainSize takes width and height in screen order, so an upright station passes the
        // row length as cy and reads it back from there.
        SIZE size = IsVertical() ? SIZE{Height(only.committed), rowLength} : SIZE{rowLength, Height(only.committed)};
        only.window->ConstrainSize(kNaturalSizeEdge, &size);
        length = IsVertical() ? size.cy : size.cx;
      }
      only.actual = RECT{0, 0, length, Height(only.committed)};
      continue;
    }
    // The entry is copied first, because the reference must not be used once RemoveEntry has taken
    // it out.
    const DockRowEntry moved{last.window, last.committed, RECT{at, 0, at + Width(last.committed),
                                                                Height(last.committed)}};
    row.RemoveEntry(last.window);
    row.RestoreRow();
    DockStationRow fresh;
    fresh.AddEntry(moved);
    // The new row takes index i and the shortened one moves to i + 1, where the next pass fits it
    // too. If A, B and C share a row and C no longer fits, C gets a row in front and B is tried
    // next.
    m_rows.InsertRow(std::move(fresh), i);
  }
  m_rows.RecomputeExtent();
  RECT after{};
  GetRect(&after);
  const HWND frame = GetParent(GetHandle());
  // Deeper rows need more space than the frame gave the station, so the frame lays out again
  // before the windows are moved.
  if ((Width(after) > Width(before) || Height(after) > Height(before)) && frame) {
    m_depthChanged = 1;
    ResizeToClient(frame);
  }
  Relayout();
}

// The border width is the negated left offset from NonClientOf. With one pixel, a window 100 wide
// in a left station has its gripper at 1, 1, 99, 16.
RECT DockStationFrame::GripperOf(const PDockWin* window) const {
  if (window->GetDockFlags() & kDockNoDecoration) return RECT{};
  RECT rect{};
  GetWindowRect(window->GetHandle(), &rect);
  DWORD style = 0;
  DWORD exStyle = 0;
  GetHostedStyles(window, &style, &exStyle);
  const int border = -NonClientOf(style, exStyle).left;
  const int width = Width(rect);
  const int height = Height(rect);
  if (IsVertical()) return RECT{border, border, width - border, border + kGripperSize};
  return RECT{border, border, border + kGripperSize, height - border};
}

// For a gripper at 1, 1, 99, 16 in a left station the band is 85, 1, 99, 16. Windows without a
// close button or gripper get an empty band, in which PtInRect finds no point.
RECT DockStationFrame::CloseBandOf(const PDockWin* window) const {
  if (!(window->GetDockFlags() & kDockGripperClose)) return RECT{};
  const RECT gripper = GripperOf(window);
  if (IsRectEmpty(&gripper)) return RECT{};
  if (IsVertical()) return RECT{gripper.right - kGripperButtonBand, gripper.top, gripper.right, gripper.bottom};
  return RECT{gripper.left, gripper.top, gripper.right, gripper.top + kGripperButtonBand};
}

BOOL DockStationFrame::NcHitTest(PDockWin* window, int x, int y, LRESULT* hit, int32_t* button) {
  ToWindowPoint(window->GetHandle(), &x, &y);
  const RECT band = CloseBandOf(window);
  if (PtInRect(&band, POINT{x, y})) {
    *hit = HTCLOSE;
    *button = kButtonClose;
    return TRUE;
  }
  return FALSE;
}

// The close band is part of the gripper and counts as caption here; NcHitTest is what tells the
// button apart.
BOOL DockStationFrame::IsOnCaption(PDockWin* window, int x, int y) {
  ToWindowPoint(window->GetHandle(), &x, &y);
  const RECT gripper = GripperOf(window);
  return PtInRect(&gripper, POINT{x, y});
}

void DockStationFrame::GetButtonRect(PDockWin* window, RECT* rect, int32_t) {
  *rect = CloseBandOf(window);
  RECT windowRect{};
  GetWindowRect(window->GetHandle(), &windowRect);
  OffsetRect(rect, windowRect.left, windowRect.top);
}

// Draws into a bitmap and copies it in one step, which avoids flicker. If the memory DC or the
// bitmap cannot be made, the same drawing goes straight to the target.
void DockStationFrame::PaintGripper(PDockWin* window, HDC target) {
  const RECT gripper = GripperOf(window);
  const int width = Width(gripper);
  const int height = Height(gripper);
  if (width <= 0 || height <= 0) return;
  const HDC memory = CreateCompatibleDC(target);
  // The bitmap starts at the window's corner, not the gripper's, so the same coordinates hold for
  // both drawing surfaces.
  const HBITMAP bitmap = memory ? CreateCompatibleBitmap(target, gripper.right, gripper.bottom) : HBITMAP();
  const bool offScreen = memory && bitmap;
  const HDC dc = offScreen ? memory : target;
  HGDIOBJ previous{};
  if (offScreen) previous = SelectObject(memory, bitmap);
  RECT fill = gripper;
  FillRect(dc, &fill, GetSysColorBrush(COLOR_3DFACE));
  const RECT band = CloseBandOf(window);
  const bool hasClose = !IsRectEmpty(&band);
  if (hasClose) {
    RECT button{};
    if (IsVertical()) {
      button.right = gripper.right - kCloseButtonInset;
      button.left = button.right - kCloseButtonSize;
      button.top = gripper.top + (height - kCloseButtonSize) / 2;
    } else {
      button.left = gripper.left + (width - kCloseButtonSize) / 2;
      button.top = gripper.top + kCloseButtonInset;
    }
    if (!IsVertical()) button.right = button.left + kCloseButtonSize;
    button.bottom = button.top + kCloseButtonSize;
    const bool pressed = window->TrackedButton() == kButtonClose && window->IsButtonPressed();
    DrawFrameControl(dc, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE | (pressed ? DFCS_PUSHED : 0));
  }
  // The bars lie 6 to 9 and 10 to 13 pixels from the window's edge. With a close button they are
  // shortened by its band, so they do not run beneath it.
  for (int bar = 0; bar < 2; ++bar) {
    const int from = kGripBarStart + bar * kGripBarGap;
    RECT rect{};
    if (IsVertical()) {
      rect = RECT{gripper.left + kGripBarInset, from, gripper.right - kGripBarInset, from + kGripBarThickness};
      if (hasClose) rect.right -= kGripperButtonBand;
    } else {
      rect = RECT{from, gripper.top + kGripBarInset, from + kGripBarThickness, gripper.bottom - kGripBarInset};
      if (hasClose) rect.top += kGripperButtonBand;
    }
    DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
  }
  if (offScreen) {
    BitBlt(target, gripper.left, gripper.top, width, height, memory, gripper.left, gripper.top, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the previous one goes back
    // first.
    SelectObject(memory, previous);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
}

BOOL DockStationFrame::NcPaint(PDockWin* window, HDC dc, HRGN region) {
  // The default frame first, so that the edge and the gripper stay on top.
  DefWindowProcA(window->GetHandle(), WM_NCPAINT, static_cast<WPARAM>(region.value), 0);
  RECT rect{};
  GetWindowRect(window->GetHandle(), &rect);
  RECT whole{0, 0, Width(rect), Height(rect)};
  const uint32_t flags = window->GetDockFlags();
  if (!(flags & kDockNoDecoration)) {
    DrawEdge(dc, &whole, BDR_RAISEDINNER, BF_RECT);
  } else if (!(flags & kDockNoBorderDocked)) {
    // Undecorated windows with a border get four lines one pixel thick. ExtTextOutA with
    // ETO_OPAQUE and no text fills a rectangle with the DC's background colour, so no brush is
    // needed.
    RECT line{0, 0, whole.right, 1};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, "", 0, nullptr);
    line = RECT{0, whole.bottom - 1, whole.right, whole.bottom};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, "", 0, nullptr);
    line = RECT{0, 0, 1, whole.bottom};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, "", 0, nullptr);
    line = RECT{whole.right - 1, 0, whole.right, whole.bottom};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, "", 0, nullptr);
  }
  PaintGripper(window, dc);
  return TRUE;
}

void DockStationFrame::RedrawCaption(PDockWin* window) {
  // The gripper lies outside the client area, so a client DC could not reach it.
  const HDC dc = GetWindowDC(window->GetHandle());
  if (!dc) return;
  PaintGripper(window, dc);
  ReleaseDC(window->GetHandle(), dc);
}

// The point is not used: winRect carries the frame size here, and FillPlacement moves it to its
// place.
DockPlacement DockStationFrame::MakePlacement(PDockWin* window, int, int) {
  DockPlacement placement = DockPlacement::Make(PlacementKind::Station);
  FrameRectFor(window, &placement.winRect);
  return placement;
}
