/*
 * Computes where a window's menu items sit in the band under its caption, then paints and
 * hit-tests them from that same layout. The band comes from the window's styles and size, read
 * under the window lock; the items are copied from the menu under the menu lock and measured after
 * it is released. No layout is stored: painting lays the bar out afresh, and the hit test uses
 * either a fresh layout or the caller's. An entry's index equals the item's position in the menu,
 * which lets callers pass indices back for highlighting. Coordinates are relative to the window's
 * corner, not its client area.
 */
#include "menus/MenuBar.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/resources.h"
#include "window/CaptionPainter.h"
#include "window/WindowFrame.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
// Applied on both sides of a title: text 40 wide makes an item 52 wide.
constexpr int kItemPadding = 6;
constexpr int kIconMargin = 2;
// A button face is this much narrower and lower than the menu-bar button
// size, which holds the space around it.
constexpr int kFaceShrinkX = 2;
constexpr int kFaceShrinkY = 4;

// Ties a predefined menu bitmap handle to the caption glyph drawn for it. An item counts as a
// button when its bitmap is one of the handles in kButtons, whatever its id or text.
struct ButtonPicture {
  HBITMAP bitmap;
  UINT glyph;
  int gapBefore;  // close stands apart from the other two, as in the caption
};
constexpr ButtonPicture kButtons[] = {{HBMMENU_MBAR_MINIMIZE, DFCS_CAPTIONMIN, 0},
                                      {HBMMENU_MBAR_RESTORE, DFCS_CAPTIONRESTORE, 0},
                                      {HBMMENU_MBAR_CLOSE, DFCS_CAPTIONCLOSE, 2}};

const ButtonPicture* ButtonOf(const MenuItem& item) {
  for (const ButtonPicture& button : kButtons) {
    if (item.bitmap == button.bitmap) return &button;
  }
  return nullptr;
}

// Expects the bar font to be selected in dc already, as Layout does; Paint selects the same font,
// so the measured width fits the drawn text. With an SM_CXMENUSIZE of 19, minimize and restore
// take 17 and close takes 19 because of its gap.
int ItemWidth(HDC dc, const MenuItem& item) {
  if (MenuBar::IsSystemIcon(item)) return GetSystemMetrics(SM_CXSMICON) + 2 * kIconMargin;
  if (const ButtonPicture* button = ButtonOf(item)) {
    return GetSystemMetrics(SM_CXMENUSIZE) - kFaceShrinkX + button->gapBefore;
  }
  RECT text{0, 0, 0, 0};
  DrawTextA(dc, item.text.c_str(), -1, &text, DT_SINGLELINE | DT_CALCRECT);
  return text.right + 2 * kItemPadding;
}

// The child's caption icon, else the default one.
HICON IconOf(HWND child) {
  HICON icon = CaptionPainter::SmallIcon(child);
  return icon ? icon : LoadIconA(nullptr, IDI_APPLICATION);
}

void PaintSystemIcon(HDC dc, const RECT& rect, const MenuItem& item) {
  if ((item.state & MFS_HILITE) != 0) FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
  // The icon shrinks to the band's height if the band is lower than the icon, and is otherwise
  // centred: 16 in a band of 20 starts 2 below the top.
  int size = std::min<int>(GetSystemMetrics(SM_CXSMICON), rect.bottom - rect.top);
  // For the system icon the item's data holds the child's window handle, which is how the bar
  // finds whose icon to show.
  HICON icon = IconOf(HWND(static_cast<uint32_t>(item.data)));
  DrawIconEx(dc, rect.left + kIconMargin, rect.top + (rect.bottom - rect.top - size) / 2, icon, size, size, 0,
             nullptr, DI_NORMAL);
}

void PaintButton(HDC dc, const RECT& rect, const MenuItem& item, const ButtonPicture& button) {
  int height = GetSystemMetrics(SM_CYMENUSIZE) - kFaceShrinkY;
  int top = rect.top + (rect.bottom - rect.top - height) / 2;
  // The gap is left out of the face, so close's extra width shows as bare bar to its left. With an
  // SM_CYMENUSIZE of 18, the face is 14 high and starts 3 below the top of a band of 20.
  RECT face{rect.left + button.gapBefore, top, rect.right, top + height};
  UINT state = button.glyph | ((item.state & MFS_HILITE) != 0 ? DFCS_PUSHED : 0) |
               ((item.state & (MF_GRAYED | MF_DISABLED)) != 0 ? DFCS_INACTIVE : 0);
  DrawFrameControl(dc, &face, DFC_CAPTION, state);
}

// A null menu means the window shows no bar; the band is then all zeros, which IsRectEmpty reports
// as empty.
struct BarShape {
  RECT band{};
  HMENU menu;
};

BarShape ShapeOf(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  // A child or minimized window gets no bar, even with a menu set.
  if (found == nullptr || !found->menu || (found->style & WS_CHILD) != 0 || (found->style & WS_MINIMIZE) != 0) {
    return BarShape{};
  }
  int border = WindowFrame::OuterBorderWidth(found->style, found->exStyle);
  int top = border + WindowFrame::CaptionHeight(found->style, found->exStyle);
  int width = found->rect.right - found->rect.left;
  // The max keeps right from falling below left in a window narrower than its borders. For width
  // 300, border 4, caption 19 and SM_CYMENU 20, the band is {4, 23, 296, 43}.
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
    // The items are copied, so measuring runs without the menu lock and the result stays valid if
    // the menu changes later.
    for (const MenuItem& item : menu->items) entries.push_back(Entry{item, RECT{}});
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int x = shape.band.left;
  for (Entry& entry : entries) {
    int width = ItemWidth(dc, entry.item);
    entry.rect = RECT{x, shape.band.top, x + width, shape.band.bottom};
    x += width;
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  // From the first right-justified item on, the items line up at the far end.
  auto first = std::find_if(entries.begin(), entries.end(),
                            [](const Entry& entry) { return (entry.item.type & MFT_RIGHTJUSTIFY) != 0; });
  if (first != entries.end()) {
    // The shift is the room left after the last item: band right 296 and last item ending at 200
    // gives 96. It is never negative, so an overfull bar runs on past the band and does not slide
    // back over the earlier titles.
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
    // Items past the band's end are skipped, and one that straddles it has its text drawn in the
    // part that is left.
    if (!IntersectRect(&rect, &entry.rect, &band)) continue;
    // A picture is shown whole or not at all.
    bool whole = EqualRect(&rect, &entry.rect) != FALSE;
    if (IsSystemIcon(entry.item)) {
      if (whole) PaintSystemIcon(dc, entry.rect, entry.item);
      continue;
    }
    if (const ButtonPicture* button = ButtonOf(entry.item)) {
      if (whole) PaintButton(dc, entry.rect, entry.item, *button);
      continue;
    }
    bool hot = (entry.item.state & MFS_HILITE) != 0;
    bool grayed = (entry.item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (hot) FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Gray wins over highlight for the text, so a disabled item still reads as disabled while
    // selected.
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawTextA(dc, entry.item.text.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  SelectObject(dc, oldFont);
}

void MenuBar::Redraw(HWND window) {
  // The window DC has its origin at the window's corner, as the layout's coordinates do; a client
  // DC could not reach the band.
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  Paint(window, dc);
  ReleaseDC(window, dc);
}

void MenuBar::Highlight(HWND window, size_t index) {
  {
    // The lock is held for the state change and given up before Redraw, whose layout takes it
    // again for itself.
    std::lock_guard lock(Menu::Lock());
    if (auto menu = Menu::Find(GetMenu(window))) {
      for (size_t i = 0; i < menu->items.size(); ++i) {
        UINT& state = menu->items[i].state;
        state = i == index ? state | MFS_HILITE : state & ~MFS_HILITE;
      }
    }
  }
  Redraw(window);
}

bool MenuBar::IsButton(const MenuItem& item) { return ButtonOf(item) != nullptr; }

size_t MenuBar::ItemAt(HWND window, POINT screen) { return ItemAt(window, Layout(window), screen); }

size_t MenuBar::ItemAt(HWND window, const std::vector<Entry>& entries, POINT screen) {
  RECT frame;
  if (!GetWindowRect(window, &frame)) return SIZE_MAX;
  // Subtracting the frame's corner gives window coordinates, the system the entries use.
  POINT at{screen.x - frame.left, screen.y - frame.top};
  RECT band = Band(window);
  // Entries may extend beyond the band, so the band is tested first; otherwise a point outside it
  // could hit the hidden part of an item.
  if (!PtInRect(&band, at)) return SIZE_MAX;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (PtInRect(&entries[i].rect, at)) return i;
  }
  return SIZE_MAX;
}

}  // namespace platform
