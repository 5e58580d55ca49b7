/*
 * Shows the items of a selection list as equal cells in a scrollable child window. Geometry works
 * in content coordinates; subtracting the bars' positions gives client coordinates for painting,
 * and adding them turns mouse points back for hit tests and insertion. Layout sets the bar ranges
 * from the item count and client size, and the visible-range, scrolling and paint code reads the
 * positions those bars then hold. WindowProc offers each message to the inherited selection
 * handling first, then to the font handler, and only then to its own cases. Since background
 * erasing is suppressed, Paint has to cover the whole update area itself.
 */
#include "framework/controls/lists/GridCtl.h"

#include <algorithm>

#include "framework/controls/small/FontMessages.h"
#include "framework/core/windows/ModuleContext.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace {
constexpr const char* kClassName = "Pavix.Tools.Grid";

// Limits a coordinate to the signed 16-bit range, so 40000 becomes 32767. Some GDI implementations
// keep only the low 16 bits of a coordinate, and a larger value would wrap to the wrong side.
LONG Clamp16(LONG value) { return std::clamp<LONG>(value, -32768, 32767); }

RECT Moved(RECT rect, POINT by) {
  OffsetRect(&rect, by.x, by.y);
  return rect;
}

// Maps the grid's scroll flags to the tracker's auto-scroll flags. If both axes are set,
// ScrollsVertically tests the vertical one first, so auto-scrolling uses the vertical bar.
uint32_t TrackerAxesOf(uint32_t gridFlags) {
  return ((gridFlags & GridGeometry::kScrollVertical) ? MouseTracker::kAutoScrollY : 0u) |
         ((gridFlags & GridGeometry::kScrollHorizontal) ? MouseTracker::kAutoScrollX : 0u);
}

// Falls back to 75 when there is no module context to ask for display settings.
DWORD AutoScrollDelay() {
  ModuleContext* module = ModuleContext::Get();
  return module ? module->GetDisplaySettings().gridAutoScrollDelay : 75;
}
}  // namespace

GridCtl::GridCtl(int leftMargin, int topMargin, int rightMargin, int bottomMargin, uint32_t gridFlags, int itemWidth,
                 int itemHeight)
    : m_geometry(leftMargin, topMargin, rightMargin, bottomMargin, gridFlags, itemWidth, itemHeight) {
  m_flags |= TrackerAxesOf(gridFlags);
}

Status GridCtl::RegisterClass() {
  return RegisterWindowClass(kClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS, COLOR_BTNSHADOW, 0, 0,
                             0, &Window::CommonWndProc);
}

Status GridCtl::UnregisterClass() { return UnregisterWindowClass(kClassName); }

Status GridCtl::Create(Window* parent, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                       UINT controlId) {
  // Read at each creation, so a changed display setting reaches grids created later, not those
  // already open.
  m_tickInterval = AutoScrollDelay();
  return Window::Create(kClassName, "", style, exStyle, x, y, width, height, parent ? parent->GetHandle() : HWND(),
                        nullptr, controlId);
}

// Attach has to succeed before the base class sees the creation; -1 makes Windows abandon the
// window, and the create call then fails.
LRESULT GridCtl::OnCreate(HWND window, CREATESTRUCTA* create) {
  if (Attach(window, static_cast<DWORD>(create->style), create->dwExStyle) != 0) {
    return -1;
  }
  return ScrollCtl::OnCreate(window, create);
}

void GridCtl::OnDestroy() {
  DestroyToolTip();
  ScrollCtl::OnDestroy();
}

POINT GridCtl::ScrollPosition() { return POINT{Horizontal().GetPos(), Vertical().GetPos()}; }

// The result holds only until a bar moves; callers that scroll must ask again afterwards.
RECT GridCtl::ClientCell(int index) {
  const POINT scroll = ScrollPosition();
  return Moved(m_geometry.CellRect(index), POINT{-scroll.x, -scroll.y});
}

void GridCtl::Layout(int clientWidth, int clientHeight) {
  // Keeps LayoutDepth() above zero while the bars change, so code reached from inside those calls
  // can tell that a layout is running. Every path must come to the matching decrement, so don't
  // return early in between.
  ++m_layoutDepth;
  const uint32_t mode = m_geometry.Flags() & GridGeometry::kLayoutMask;
  const int cellWidth = m_geometry.CellWidth(), cellHeight = m_geometry.CellHeight();
  if (mode == GridGeometry::kLayoutWrap) {
    // Wrapping comes first because the row count used for the vertical range below depends on how
    // many columns fit the width.
    m_geometry.Wrap(Items().Count(), clientWidth);
    Horizontal().SetRange(0, 0, 0, 0, 0, 1, TRUE);
    Horizontal().SetPos(0, TRUE);
    const int visibleRows = m_geometry.VisibleRows(clientHeight, Vertical().GetPos());
    // A page is one row less than what is visible, so a row carries over: five visible rows of 20
    // give a page of 80. The max keeps the page at 0 when no row fits.
    Vertical().SetRange(0, m_geometry.Rows() * cellHeight, clientHeight, cellHeight,
                        std::max(visibleRows - 1, 0) * cellHeight, cellHeight, TRUE);
    // Applies the old position again, now against the new range, which may have shrunk with the
    // item count or a wider window.
    Vertical().SetPos(Vertical().GetPos(), TRUE);
  } else if (mode == GridGeometry::kLayoutLine && (m_geometry.Flags() & GridGeometry::kScrollHorizontal)) {
    Vertical().SetRange(0, 0, 0, 0, 0, 1, TRUE);
    Vertical().SetPos(0, TRUE);
    const int visibleColumns = m_geometry.VisibleColumns(clientWidth, Horizontal().GetPos());
    Horizontal().SetRange(0, m_geometry.Columns() * cellWidth, clientWidth, cellWidth,
                          std::max(visibleColumns - 1, 0) * cellWidth, cellWidth, TRUE);
    Horizontal().SetPos(Horizontal().GetPos(), TRUE);
  } else if (mode == GridGeometry::kLayoutLine && (m_geometry.Flags() & GridGeometry::kScrollVertical)) {
    Horizontal().SetRange(0, 0, 0, 0, 0, 1, TRUE);
    Horizontal().SetPos(0, TRUE);
    // This range spans just one cell's height, so the line step is 1 instead of a whole cell.
    Vertical().SetRange(0, cellHeight - 1, clientHeight, 1, clientHeight - 1, 0, TRUE);
    Vertical().SetPos(Vertical().GetPos(), TRUE);
  }
  --m_layoutDepth;
}

void GridCtl::GetVisibleRange(int* first, int* count, const RECT* area) {
  RECT client{};
  if (!area) {
    GetClientRect(GetHandle(), &client);
    area = &client;
  }
  m_geometry.VisibleRange(*area, ScrollPosition(), Items().Count(), first, count);
}

// Fills by drawing text of length 0 with ETO_OPAQUE, which paints the rectangle in the background
// colour without needing a brush. Empty or inverted rectangles are skipped, and Paint relies on
// that when a strip doesn't reach the update area. The device context keeps the new background
// colour.
void GridCtl::FillBackground(HDC dc, const RECT& area, COLORREF color) const {
  if (area.right <= area.left || area.bottom <= area.top) {
    return;
  }
  const RECT clamped{Clamp16(area.left), Clamp16(area.top), Clamp16(area.right), Clamp16(area.bottom)};
  SetBkColor(dc, color);
  ExtTextOutA(dc, clamped.left, clamped.top, ETO_OPAQUE, &clamped, "", 0, nullptr);
}

// Mark A alone means a drop onto that item; with mark B set too, the drop goes between them, A
// painted as "after" and B as "before". B falls back to normal when selected or focused, while A
// shows its mark regardless.
int GridCtl::PaintStateOf(const PUISelItem* item) const {
  if (!item) {
    return kDrawNormal;
  }
  if (item == m_dropMarkA) {
    return m_dropMarkB ? kDrawMarkAfter : kDrawDropOnto;
  }
  if (item == m_dropMarkB && !(item->flags & (PUISelItem::kSelected | PUISelItem::kFocus))) {
    return kDrawMarkBefore;
  }
  return kDrawNormal;
}

// DrawFocusRect inverts pixels, so a second call on the same rectangle would remove the mark; call
// this only just after DrawItem has repainted the item. It leaves its own text and background
// colours in the device context.
void GridCtl::DrawFocusMark(HDC dc, const PUISelItem* item, const RECT& cell, const RECT& itemRect) {
  if (HasFocus() && (item->flags & PUISelItem::kFocus)) {
    SetTextColor(dc, NormalBackColor());
    SetBkColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, (m_geometry.Flags() & kFocusAroundCell) ? &cell : &itemRect);
  }
}

void GridCtl::Paint(HDC dc, const RECT& update) {
  const COLORREF background = NormalBackColor();
  int first = 0, count = 0;
  GetVisibleRange(&first, &count, &update);
  // An update area that touches no item is plain background. The band still has to be restored
  // here, as on the normal path below.
  if (count <= 0) {
    FillBackground(dc, update, background);
    RedrawBandAfterPaint(GetHandle());
    return;
  }
  const POINT scroll = ScrollPosition();
  const POINT by{-scroll.x, -scroll.y};
  const int end = std::min(first + count, Items().Count());
  for (int index = first; index < end; ++index) {
    PUISelItem* item = Items().At(index);
    const RECT cell = Moved(m_geometry.CellRect(index), by);
    const RECT itemRect = Moved(m_geometry.ItemRect(index), by);
    // Set again for each item because DrawFocusMark, and possibly DrawItem, changes the background
    // colour.
    SetBkColor(dc, background);
    DrawItem(dc, itemRect, cell, item, PaintStateOf(item));
    DrawFocusMark(dc, item, cell, itemRect);
  }
  // What no cell covers: right of the columns, below the rows, after the last item.
  const LONG right = m_geometry.Columns() * m_geometry.CellWidth() + by.x;
  // Like the right edge above, this is the end of the cells in client coordinates. With 3 columns
  // of 100 scrolled by 50, the right edge is 250: an update of 0 to 400 fills 250 to 400, while
  // one of 0 to 200 gives an inverted strip that is skipped.
  const LONG bottom = m_geometry.Rows() * m_geometry.CellHeight() + by.y;
  FillBackground(dc, RECT{std::max(update.left, right), update.top, update.right, update.bottom}, background);
  FillBackground(dc, RECT{update.left, std::max(update.top, bottom), update.right, update.bottom}, background);
  const RECT afterLast = Moved(m_geometry.CellRect(Items().Count()), by);
  // A remainder means the last row is partly filled: 10 items in 4 columns leave 2, so the gap
  // starts at the cell index 10 would occupy and runs to the right edge. A full row leaves no gap,
  // and the max avoids dividing by zero.
  if (Items().Count() % std::max(1, m_geometry.Columns()) != 0) {
    FillBackground(dc, RECT{afterLast.left, afterLast.top, right, afterLast.bottom}, background);
  }
  RedrawBandAfterPaint(GetHandle());
}

// Draws one item outside the normal paint pass. The caller's state replaces the one PaintStateOf
// would choose, and an item not in the list is ignored.
void GridCtl::DrawItemWithState(HDC dc, PUISelItem* item, int state) {
  const int index = Items().IndexOf(item);
  if (index < 0) {
    return;
  }
  const POINT scroll = ScrollPosition();
  const POINT by{-scroll.x, -scroll.y};
  const RECT cell = Moved(m_geometry.CellRect(index), by);
  const RECT itemRect = Moved(m_geometry.ItemRect(index), by);
  SetBkColor(dc, NormalBackColor());
  DrawItem(dc, itemRect, cell, item, state);
  DrawFocusMark(dc, item, cell, itemRect);
}

PUISelItem* GridCtl::HitItem(HWND, int x, int y, bool nearest) {
  const POINT scroll = ScrollPosition();
  return Items().At(m_geometry.HitIndex(POINT{x + scroll.x, y + scroll.y}, Items().Count(), nearest));
}

// Gives the whole cell, margins included, unlike GetItemRectInClient; an unlisted item yields an
// empty rectangle and false.
bool GridCtl::GetItemRect(const PUISelItem* item, RECT* rect) {
  const int index = Items().IndexOf(item);
  *rect = index < 0 ? RECT{} : ClientCell(index);
  return index >= 0;
}

bool GridCtl::GetItemRectInClient(const PUISelItem* item, RECT* rect) {
  const int index = Items().IndexOf(item);
  if (index < 0) {
    *rect = RECT{};
    return false;
  }
  const POINT scroll = ScrollPosition();
  *rect = Moved(m_geometry.ItemRect(index), POINT{-scroll.x, -scroll.y});
  return true;
}

void GridCtl::InvalidateItem(int index) {
  if (index < 0 || index >= Items().Count()) {
    return;
  }
  const RECT cell = ClientCell(index);
  InvalidateRect(GetHandle(), &cell, FALSE);
}

int GridCtl::InsertIndexFromPoint(int x, int y) {
  return m_geometry.InsertIndex(ClientToContent(x, y, 1), Items().Count());
}

RECT GridCtl::GetSelectionBounds() {
  RECT bounds{};
  for (const PUISelItem* item : Items().Selected()) {
    const RECT cell = m_geometry.CellRect(Items().IndexOf(item));
    // UnionRect ignores empty rectangles, so starting from a zero rectangle doesn't pull the
    // origin into the result, and no selection gives an empty one.
    UnionRect(&bounds, &bounds, &cell);
  }
  return bounds;
}

int GridCtl::VisibleRows() {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  return m_geometry.VisibleRows(client.bottom, ScrollPosition().y);
}

int GridCtl::VisibleColumns() {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  return m_geometry.VisibleColumns(client.right, ScrollPosition().x);
}

PUISelItem* GridCtl::NextItem(const PUISelItem* item, UINT key) {
  return Items().At(m_geometry.NextIndex(Items().IndexOf(item), key, Items().Count(), VisibleRows()));
}

// Reads the position back after setting it, since the bar may settle on another value than
// requested, and scrolls the content by the real difference. Going from 100 to 150 scrolls by -50,
// towards the origin.
void GridCtl::MoveBar(ScrollBarState& bar, int position) {
  const int before = bar.GetPos();
  bar.SetPos(position, TRUE);
  bar.ScrollBy(before - bar.GetPos(), TRUE);
}

// Returns the item's cell in client coordinates after any move, or an empty rectangle for an
// unlisted item. A scroll lock without force leaves the bars alone and reports the current place.
// Centring acts on the horizontal axis only.
RECT GridCtl::ScrollIntoView(const PUISelItem* item, bool force, bool centre) {
  const int index = Items().IndexOf(item);
  if (index < 0) {
    return RECT{};
  }
  if (m_scrollLock && !force) {
    return ClientCell(index);
  }
  RECT client{};
  GetClientRect(GetHandle(), &client);
  const RECT content = m_geometry.CellRect(index);
  const RECT cell = ClientCell(index);
  const uint32_t flags = m_geometry.Flags();
  if (centre) {
    if (flags & GridGeometry::kScrollHorizontal) {
      MoveBar(Horizontal(), content.right + m_geometry.CellWidth() - 1 - client.right / 2);
    }
    return ClientCell(index);
  }
  if ((flags & GridGeometry::kScrollHorizontal) && (cell.left < 0 || cell.right > client.right)) {
    const int width = m_geometry.CellWidth();
    // A cell cut off at the start, or wider than the window, is aligned to its left edge.
    // Otherwise width - 1 is added so that rounding down to whole cells still shows it all: with
    // width 50, client 120 and right edge 200, 129 rounds to 100 and shows 100 to 220. Without it,
    // 80 would round to 50 and cut the cell at 170.
    MoveBar(Horizontal(), (cell.left < 0 || width > client.right) ? content.left
                                                                  : content.right - client.right + width - 1);
  }
  if ((flags & GridGeometry::kScrollVertical) && (cell.top < 0 || cell.bottom > client.bottom)) {
    const int height = m_geometry.CellHeight();
    MoveBar(Vertical(), (cell.top < 0 || height > client.bottom) ? content.top
                                                                 : content.bottom - client.bottom + height - 1);
  }
  return ClientCell(index);
}

// Scrolls so that the item appears where rect says, in client coordinates: a content top of 300
// and a wanted top of 40 need position 260. One axis is moved, the vertical one if both scroll.
// The final call ignores the scroll lock and corrects a result that leaves the cell partly
// outside.
void GridCtl::ScrollToKeep(const PUISelItem* item, const RECT& rect) {
  const int index = Items().IndexOf(item);
  if (index < 0) {
    return;
  }
  // Both offsets are read before a bar moves; read inside the branches,
  // GCC 12 at -O3 reports a dangling read of the rectangle.
  const RECT content = m_geometry.CellRect(index);
  const int top = content.top - rect.top;
  const int left = content.left - rect.left;
  if (m_geometry.Flags() & GridGeometry::kScrollVertical) {
    MoveBar(Vertical(), top);
  } else if (m_geometry.Flags() & GridGeometry::kScrollHorizontal) {
    MoveBar(Horizontal(), left);
  }
  ScrollIntoView(item, true, false);
}

// Only adds to the selection: each item in the band gets the selected flag and an entry in the
// band list, and nothing is cleared or repainted here.
void GridCtl::SelectInRect(HWND, int x1, int y1, int x2, int y2) {
  ItemSelection& items = Items();
  m_geometry.ForEachInBand(RECT{x1, y1, x2, y2}, items.Count(), [&items](int index) {
    PUISelItem* item = items.At(index);
    item->flags |= PUISelItem::kSelected;
    items.Band().push_back(item);
  });
}

// A nonzero direction goes from client to content, zero goes back: scrolled down by 100, y 20
// becomes 120, and 120 becomes 20 again.
POINT GridCtl::ClientToContent(int x, int y, int direction) {
  const POINT scroll = ScrollPosition();
  return direction ? POINT{x + scroll.x, y + scroll.y} : POINT{x - scroll.x, y - scroll.y};
}

BOOL GridCtl::OnKeyOther(UINT key, LPARAM) {
  if (key != VK_TAB) {
    return 0;
  }
  // WM_GETDLGCODE claims all keys, so the dialog manager no longer handles Tab and the grid must
  // pass the focus on itself. A wParam of 1 picks the previous control, 0 the next. Posting lets
  // the key message finish before the focus moves.
  PostMessageA(GetParent(GetHandle()), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
  return 1;
}

LRESULT GridCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleMessage(window, message, wParam, lParam, &result)) {
    return result;
  }
  if (LRESULT fontResult = 0; OnFontMessage(window, message, wParam, lParam, m_font, &fontResult)) {
    // The low word of lParam is the sender's redraw request; without it the new font is stored but
    // the layout is left as it was.
    if (message == WM_SETFONT && LOWORD(lParam)) {
      UpdateLayout();
    }
    return fontResult;
  }
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      // While the grid holds the mouse capture, Escape isn't forwarded, so pressing it during a
      // drag or band doesn't close the dialog.
      if (wParam == VK_ESCAPE && GetCapture() != window) {
        // Escape closes a dialog that hosts the grid.
        SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), static_cast<LPARAM>(window.value));
        return 0;
      }
      // HandleMessage may have set the result even though it declined the key, so that value is
      // returned and the base window procedure isn't called.
      return result;
    case WM_COMMAND:
      OnItemCommand(LOWORD(wParam));
      return 0;
    case MsgContentScrolled:
      return 0;
    default:
      return ScrollCtl::WindowProc(window, message, wParam, lParam);
  }
}
