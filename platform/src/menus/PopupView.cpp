/*
 * Turns a menu into rows and draws them. Layout copies the items under the menu lock and measures
 * each one; Paint works from those rows alone, so a menu changed afterwards looks the same until
 * it is laid out again. Both take fonts from MenuFonts and columns from the same constants, which
 * keeps the measured width in step with the painted text.
 */
#include "menus/PopupView.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 18;
constexpr int kRightColumn = 18;
constexpr int kShortcutGap = 12;
constexpr int kMinimumWidth = 60;

bool Grayed(const MenuItem& item) { return (item.state & (MF_GRAYED | MF_DISABLED)) != 0; }

// The menu font, and its bold form that marks a default item.
class MenuFonts {
 public:
  MenuFonts() {
    LOGFONTA font{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    bold_ = CreateFontIndirectA(&font);
  }
  ~MenuFonts() { DeleteObject(bold_); }
  MenuFonts(const MenuFonts&) = delete;
  MenuFonts& operator=(const MenuFonts&) = delete;
  // When the bold font could not be created, a default item falls back to the plain stock font.
  HGDIOBJ For(const MenuItem& item) const {
    return (item.state & MFS_DEFAULT) != 0 && bold_ ? HGDIOBJ(bold_) : GetStockObject(DEFAULT_GUI_FONT);
  }

 private:
  HFONT bold_;
};

// The label and the shortcut text after its tab.
void Split(const std::string& text, std::string* label, std::string* shortcut) {
  // Only the first tab splits; with none, substr up to npos makes the whole text the label and the
  // shortcut stays empty.
  size_t tab = text.find('\t');
  *label = text.substr(0, tab);
  *shortcut = tab != std::string::npos ? text.substr(tab + 1) : std::string();
}

// The format must agree with the one PaintRow draws with: 0 for labels, so the & of a mnemonic
// adds no width, and DT_NOPREFIX for shortcuts, where an & is an ordinary character.
int TextWidth(HDC dc, const std::string& text, UINT format) {
  if (text.empty()) return 0;
  RECT rect{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), -1, &rect, format | DT_SINGLELINE | DT_CALCRECT);
  return rect.right - rect.left;
}

void PaintMark(HDC dc, const RECT& rect, const MenuItem& item, COLORREF color) {
  int cx = rect.left + kCheckColumn / 2;
  int cy = (rect.top + rect.bottom) / 2;
  HBRUSH mark = CreateSolidBrush(color);
  if (item.type & MFT_RADIOCHECK) {
    HGDIOBJ oldBrush = SelectObject(dc, mark);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
    // A brush still selected into the DC could not be deleted below.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
  } else {
    // The tick is seven columns, each three pixels tall: three step down, then four step up. With
    // cx at 9 they cover x 6 to 12, lowest at 8 and 9.
    for (int i = 0; i < 3; ++i) {
      RECT left{cx - 3 + i, cy - 1 + i, cx - 2 + i, cy + 2 + i};
      FillRect(dc, &left, mark);
    }
    for (int i = 0; i < 4; ++i) {
      RECT right{cx + i, cy + 1 - i, cx + 1 + i, cy + 4 - i};
      FillRect(dc, &right, mark);
    }
  }
  DeleteObject(mark);
}

// The small triangle of an item that opens a submenu, pointing right.
void PaintArrow(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  int x = rect.right - kRightColumn / 2 - 2;
  int cy = (rect.top + rect.bottom) / 2;
  // Columns 7, 5, 3 and 1 pixels tall, centred on cy; in a row whose right edge is 60 they stand
  // at x 49 to 52.
  for (int i = 0; i < 4; ++i) {
    RECT column{x + i, cy - 3 + i, x + i + 1, cy + 4 - i};
    FillRect(dc, &column, brush);
  }
  DeleteObject(brush);
}

void PaintRow(HDC dc, const MenuFonts& fonts, const PopupRow& row, bool hot) {
  RECT rect = row.rect;
  const MenuItem& item = row.item;
  if (item.type & MFT_SEPARATOR) {
    // A row from y 18 to 26 gets its line between 21 and 23; its background is left as it was.
    RECT line{rect.left, (rect.top + rect.bottom) / 2 - 1, rect.right, (rect.top + rect.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  FillRect(dc, &rect, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  // Grayed is tested before hot, so a grayed row under the highlight keeps its gray text.
  COLORREF text = GetSysColor(Grayed(item) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  SetTextColor(dc, text);
  SetBkMode(dc, TRANSPARENT);
  if (item.state & MFS_CHECKED) PaintMark(dc, rect, item, text);
  if (item.submenu) PaintArrow(dc, rect, text);
  std::string label;
  std::string shortcut;
  Split(item.text, &label, &shortcut);
  HGDIOBJ oldFont = SelectObject(dc, fonts.For(item));
  RECT textRect{rect.left + kCheckColumn, rect.top, rect.right - kRightColumn, rect.bottom};
  DrawTextA(dc, label.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  DrawTextA(dc, shortcut.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}
}  // namespace

bool PopupView::Choosable(const MenuItem& item) {
  return !(item.type & MFT_SEPARATOR) && !Grayed(item) && !item.submenu;
}

bool PopupView::Opens(const MenuItem& item) { return item.submenu && !Grayed(item); }

SIZE PopupView::Layout(HMENU menu, std::vector<PopupRow>* rows) {
  rows->clear();
  std::vector<MenuItem> items;
  {
    std::lock_guard lock(Menu::Lock());
    if (auto found = Menu::Find(menu)) items = found->items;
  }
  MenuFonts fonts;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int labels = 0;
  int shortcuts = 0;
  int y = 0;
  for (const MenuItem& item : items) {
    int height = (item.type & MFT_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    std::string label;
    std::string shortcut;
    Split(item.text, &label, &shortcut);
    SelectObject(dc, fonts.For(item));
    labels = std::max(labels, TextWidth(dc, label, 0));
    shortcuts = std::max(shortcuts, TextWidth(dc, shortcut, DT_NOPREFIX));
    rows->push_back(PopupRow{item, RECT{0, y, 0, y + height}});
    y += height;
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  // Labels 50 wide with shortcuts 30 wide give 18 + 50 + 12 + 30 + 18 = 128; without shortcuts the
  // gap goes too, leaving 86. A menu that is empty or not found yields 60 by 0.
  int width = std::max(kMinimumWidth, kCheckColumn + labels + (shortcuts > 0 ? kShortcutGap + shortcuts : 0) + kRightColumn);
  for (PopupRow& row : *rows) row.rect.right = width;
  return SIZE{width, y};
}

// A hot index past the last row highlights nothing.
void PopupView::Paint(HDC dc, const std::vector<PopupRow>& rows, size_t hot) {
  MenuFonts fonts;
  for (size_t i = 0; i < rows.size(); ++i) PaintRow(dc, fonts, rows[i], i == hot);
}

}  // namespace platform
