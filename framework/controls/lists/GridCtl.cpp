#include "framework/controls/lists/GridCtl.h"

#include <algorithm>

#include "framework/controls/small/FontMessages.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/gdi.h"

namespace {
constexpr const char* kClassName = "Pavix.Tools.Grid";

LONG Clamp16(LONG value) { return std::clamp<LONG>(value, -32768, 32767); }

RECT Moved(RECT rect, POINT by) {
  OffsetRect(&rect, by.x, by.y);
  return rect;
}
}  // namespace

GridCtl::GridCtl(int leftMargin, int topMargin, int rightMargin, int bottomMargin, uint32_t gridFlags, int itemWidth,
                 int itemHeight)
    : m_geometry(leftMargin, topMargin, rightMargin, bottomMargin, gridFlags, itemWidth, itemHeight) {}

Status GridCtl::RegisterClass() {
  return RegisterWindowClass(kClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS, COLOR_BTNSHADOW, 0, 0,
                             0, &Window::CommonWndProc);
}

Status GridCtl::UnregisterClass() { return UnregisterWindowClass(kClassName); }

Status GridCtl::Create(Window* parent, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                       UINT controlId) {
  return Window::Create(kClassName, "", style, exStyle, x, y, width, height, parent ? parent->GetHandle() : HWND(),
                        nullptr, controlId);
}

COLORREF GridCtl::NormalBackColor() const { return GetSysColor(COLOR_BTNFACE); }

POINT GridCtl::ScrollPosition() const {
  auto* self = const_cast<GridCtl*>(this);
  return POINT{self->Horizontal().GetPos(), self->Vertical().GetPos()};
}

RECT GridCtl::ClientCell(int index) const {
  const POINT scroll = ScrollPosition();
  return Moved(m_geometry.CellRect(index), POINT{-scroll.x, -scroll.y});
}

void GridCtl::Layout(int clientWidth, int clientHeight) {
  ++m_layoutDepth;
  const uint32_t mode = m_geometry.Flags() & GridGeometry::kLayoutMask;
  const int cellWidth = m_geometry.CellWidth(), cellHeight = m_geometry.CellHeight();
  if (mode == GridGeometry::kLayoutWrap) {
    m_geometry.Wrap(m_items.Count(), clientWidth);
    Horizontal().SetRange(0, 0, 0, 0, 0, 1, TRUE);
    Horizontal().SetPos(0, TRUE);
    const int visibleRows = m_geometry.VisibleRows(clientHeight, Vertical().GetPos());
    Vertical().SetRange(0, m_geometry.Rows() * cellHeight, clientHeight, cellHeight,
                        std::max(visibleRows - 1, 0) * cellHeight, cellHeight, TRUE);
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
    Vertical().SetRange(0, cellHeight - 1, clientHeight, 1, clientHeight - 1, 0, TRUE);
    Vertical().SetPos(Vertical().GetPos(), TRUE);
  }
  --m_layoutDepth;
}

void GridCtl::UpdateLayout() {
  RECT client{};
  if (GetHandle()) {
    GetClientRect(GetHandle(), &client);
  }
  Layout(client.right, client.bottom);
}

void GridCtl::GetVisibleRange(int* first, int* count, const RECT* area) const {
  RECT client{};
  if (!area) {
    GetClientRect(GetHandle(), &client);
    area = &client;
  }
  m_geometry.VisibleRange(*area, ScrollPosition(), m_items.Count(), first, count);
}

void GridCtl::FillBackground(HDC dc, const RECT& area, COLORREF color) const {
  if (area.right <= area.left || area.bottom <= area.top) {
    return;
  }
  const RECT clamped{Clamp16(area.left), Clamp16(area.top), Clamp16(area.right), Clamp16(area.bottom)};
  SetBkColor(dc, color);
  ExtTextOutA(dc, clamped.left, clamped.top, ETO_OPAQUE, &clamped, "", 0, nullptr);
}

void GridCtl::Paint(HDC dc, const RECT& update) {
  const COLORREF background = NormalBackColor();
  int first = 0, count = 0;
  GetVisibleRange(&first, &count, &update);
  if (count <= 0) {
    FillBackground(dc, update, background);
    return;
  }
  const bool focused = GetHandle() && GetFocus() == GetHandle();
  const POINT scroll = ScrollPosition();
  const POINT by{-scroll.x, -scroll.y};
  const int end = std::min(first + count, m_items.Count());
  for (int index = first; index < end; ++index) {
    PUISelItem* item = m_items.At(index);
    const RECT cell = Moved(m_geometry.CellRect(index), by);
    const RECT itemRect = Moved(m_geometry.ItemRect(index), by);
    SetBkColor(dc, background);
    DrawItem(dc, itemRect, cell, item, kDrawNormal);
    if (focused && (item->flags & PUISelItem::kFocus)) {
      SetTextColor(dc, background);
      SetBkColor(dc, RGB(0, 0, 0));
      DrawFocusRect(dc, (m_geometry.Flags() & kFocusAroundCell) ? &cell : &itemRect);
    }
  }
  // What no cell covers: right of the columns, below the rows, after the last item.
  const LONG right = m_geometry.Columns() * m_geometry.CellWidth() + by.x;
  const LONG bottom = m_geometry.Rows() * m_geometry.CellHeight() + by.y;
  FillBackground(dc, RECT{std::max(update.left, right), update.top, update.right, update.bottom}, background);
  FillBackground(dc, RECT{update.left, std::max(update.top, bottom), update.right, update.bottom}, background);
  const RECT afterLast = Moved(m_geometry.CellRect(m_items.Count()), by);
  if (m_items.Count() % std::max(1, m_geometry.Columns()) != 0) {
    FillBackground(dc, RECT{afterLast.left, afterLast.top, right, afterLast.bottom}, background);
  }
}

PUISelItem* GridCtl::HitItem(int x, int y, bool nearest) const {
  const POINT scroll = ScrollPosition();
  const int index = m_geometry.HitIndex(POINT{x + scroll.x, y + scroll.y}, m_items.Count(), nearest);
  return m_items.At(index);
}

bool GridCtl::GetItemRect(const PUISelItem* item, RECT* rect) const {
  const int index = m_items.IndexOf(item);
  *rect = index < 0 ? RECT{} : ClientCell(index);
  return index >= 0;
}

int GridCtl::InsertIndexFromPoint(int x, int y) const {
  const POINT scroll = ScrollPosition();
  return m_geometry.InsertIndex(POINT{x + scroll.x, y + scroll.y}, m_items.Count());
}

RECT GridCtl::GetSelectionBounds() const {
  RECT bounds{};
  for (const PUISelItem* item : m_items.Selected()) {
    const RECT cell = m_geometry.CellRect(m_items.IndexOf(item));
    UnionRect(&bounds, &bounds, &cell);
  }
  return bounds;
}

int GridCtl::VisibleRows() const {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  return m_geometry.VisibleRows(client.bottom, ScrollPosition().y);
}

PUISelItem* GridCtl::NextItem(const PUISelItem* item, UINT key) const {
  return m_items.At(m_geometry.NextIndex(m_items.IndexOf(item), key, m_items.Count(), VisibleRows()));
}

RECT GridCtl::ScrollIntoView(const PUISelItem* item, bool force) {
  const int index = m_items.IndexOf(item);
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
  if (m_geometry.Flags() & GridGeometry::kScrollVertical) {
    if (cell.top < 0 || cell.bottom > client.bottom) {
      const int height = m_geometry.CellHeight();
      const int position = (cell.top < 0 || height > client.bottom) ? content.top
                                                                     : content.bottom - client.bottom + height - 1;
      const int before = Vertical().GetPos();
      Vertical().SetPos(position, TRUE);
      Vertical().ScrollBy(before - Vertical().GetPos(), TRUE);
    }
  } else if (m_geometry.Flags() & GridGeometry::kScrollHorizontal) {
    if (cell.left < 0 || cell.right > client.right) {
      const int width = m_geometry.CellWidth();
      const int position = (cell.left < 0 || width > client.right) ? content.left
                                                                   : content.right - client.right + width - 1;
      const int before = Horizontal().GetPos();
      Horizontal().SetPos(position, TRUE);
      Horizontal().ScrollBy(before - Horizontal().GetPos(), TRUE);
    }
  }
  return ClientCell(index);
}

void GridCtl::ScrollToKeep(const PUISelItem* item, const RECT& rect) {
  const int index = m_items.IndexOf(item);
  if (index < 0) {
    return;
  }
  const RECT content = m_geometry.CellRect(index);
  if (m_geometry.Flags() & GridGeometry::kScrollVertical) {
    const int before = Vertical().GetPos();
    Vertical().SetPos(content.top - rect.top, TRUE);
    Vertical().ScrollBy(before - Vertical().GetPos(), TRUE);
  } else if (m_geometry.Flags() & GridGeometry::kScrollHorizontal) {
    const int before = Horizontal().GetPos();
    Horizontal().SetPos(content.left - rect.left, TRUE);
    Horizontal().ScrollBy(before - Horizontal().GetPos(), TRUE);
  }
  ScrollIntoView(item, true);
}

void GridCtl::MoveFocus(UINT key) {
  PUISelItem* focus = m_items.Focus();
  if (!focus) {
    if (m_items.Count() == 0) {
      return;
    }
    m_items.SelectNone();
    m_items.SetFocusItem(m_items.At(0), false);
    ScrollIntoView(m_items.At(0), true);
    return;
  }
  const bool paging = key == VK_PRIOR || key == VK_NEXT;
  const RECT kept = paging ? ScrollIntoView(focus, true) : RECT{};
  PUISelItem* next = NextItem(focus, key);
  if (!next) {
    return;
  }
  m_items.SelectNone();
  m_items.Select(next);
  m_items.SetFocusItem(next, false);
  if (paging) {
    ScrollToKeep(next, kept);
  } else {
    ScrollIntoView(next, true);
  }
  InvalidateRect(GetHandle(), nullptr, FALSE);
}

void GridCtl::DeleteSelected() {
  m_items.RemoveSelectedItems(true);
  UpdateLayout();
  InvalidateRect(GetHandle(), nullptr, FALSE);
}

LRESULT GridCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; OnFontMessage(window, message, wParam, lParam, m_font, &result)) {
    return result;
  }
  switch (message) {
    case WM_SIZE:
      UpdateLayout();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case MsgContentScrolled:
      return 0;
    default:
      return ScrollCtl::WindowProc(window, message, wParam, lParam);
  }
}
