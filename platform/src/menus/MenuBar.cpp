#include "menus/MenuBar.h"

#include <algorithm>

#include "platform/gdi.h"
#include "window/WindowFrame.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
constexpr int kItemPadding = 6;

struct BarShape {
  RECT band{};
  HMENU menu;
};

BarShape ShapeOf(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  if (found == nullptr || !found->menu || (found->style & WS_CHILD) != 0 || (found->style & WS_MINIMIZE) != 0) {
    return BarShape{};
  }
  int border = WindowFrame::OuterBorderWidth(found->style, found->exStyle);
  int top = border + WindowFrame::CaptionHeight(found->style, found->exStyle);
  int width = found->rect.right - found->rect.left;
  RECT band{border, top, std::max(border, width - border), top + GetSystemMetrics(SM_CYMENU)};
  return BarShape{band, found->menu};
}
}  // namespace

RECT MenuBar::Band(HWND window) { return ShapeOf(window).band; }

std::vector<MenuBar::Entry> MenuBar::Layout(HWND window) {
  BarShape shape = ShapeOf(window);
  std::vector<Entry> entries;
  if (!shape.menu) return entries;
  {
    std::lock_guard lock(Menu::Lock());
    auto menu = Menu::Find(shape.menu);
    if (menu == nullptr) return entries;
    for (const MenuItem& item : menu->items) entries.push_back(Entry{item, RECT{}});
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int x = shape.band.left;
  for (Entry& entry : entries) {
    RECT text{0, 0, 0, 0};
    DrawTextA(dc, entry.item.text.c_str(), -1, &text, DT_SINGLELINE | DT_CALCRECT);
    int width = text.right + 2 * kItemPadding;
    entry.rect = RECT{x, shape.band.top, x + width, shape.band.bottom};
    x += width;
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  // From the first right-justified item on, the items line up at the far end.
  auto first = std::find_if(entries.begin(), entries.end(),
                            [](const Entry& entry) { return (entry.item.type & MFT_RIGHTJUSTIFY) != 0; });
  if (first != entries.end()) {
    int shift = std::max(0, static_cast<int>(shape.band.right - entries.back().rect.right));
    for (auto at = first; at != entries.end(); ++at) OffsetRect(&at->rect, shift, 0);
  }
  return entries;
}

void MenuBar::Paint(HWND window, HDC dc) {
  RECT band = Band(window);
  if (IsRectEmpty(&band)) return;
  FillRect(dc, &band, GetSysColorBrush(COLOR_MENU));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (const Entry& entry : Layout(window)) {
    RECT rect;
    if (!IntersectRect(&rect, &entry.rect, &band)) continue;
    bool hot = (entry.item.state & MFS_HILITE) != 0;
    bool grayed = (entry.item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (hot) FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawTextA(dc, entry.item.text.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  SelectObject(dc, oldFont);
}

void MenuBar::Redraw(HWND window) {
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  Paint(window, dc);
  ReleaseDC(window, dc);
}

size_t MenuBar::ItemAt(HWND window, POINT screen) {
  RECT frame;
  if (!GetWindowRect(window, &frame)) return SIZE_MAX;
  POINT at{screen.x - frame.left, screen.y - frame.top};
  RECT band = Band(window);
  if (!PtInRect(&band, at)) return SIZE_MAX;
  std::vector<Entry> entries = Layout(window);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (PtInRect(&entries[i].rect, at)) return i;
  }
  return SIZE_MAX;
}

}  // namespace platform
