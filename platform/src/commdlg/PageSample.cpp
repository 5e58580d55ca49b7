/*
 * Paints a small picture of a page from the outside in: background, page with shadow, margins,
 * then grey lines for text. FitPage sets the page rectangle and Inset derives the margin
 * rectangles from it, so all later parts follow the page's size. Before each part the paint hook
 * is asked, and a non-zero answer means the dialog's own drawing of that part is left out.
 */
#include "commdlg/PageSample.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kPadding = 6;
constexpr int kShadow = 3;
constexpr int kLinePitch = 3;

// The page as large as fits, centred, in the paper's proportions.
RECT FitPage(RECT client, POINT paper) {
  // The shadow falls right and below, so its width comes off the room once and the padding twice.
  // A 200 by 115 client leaves 185 by 100; paper of 8500 by 11000 would need a height of 239, so
  // the height becomes 100 and the width 77, at left 60 and top 6.
  LONG roomX = client.right - client.left - 2 * kPadding - kShadow;
  LONG roomY = client.bottom - client.top - 2 * kPadding - kShadow;
  if (roomX <= 0 || roomY <= 0 || paper.x <= 0 || paper.y <= 0) return RECT{};
  LONG width = roomX;
  LONG height = static_cast<LONG>(static_cast<long long>(roomX) * paper.y / paper.x);
  if (height > roomY) {
    height = roomY;
    width = static_cast<LONG>(static_cast<long long>(roomY) * paper.x / paper.y);
  }
  LONG left = client.left + (client.right - client.left - kShadow - width) / 2;
  LONG top = client.top + (client.bottom - client.top - kShadow - height) / 2;
  return RECT{left, top, left + width, top + height};
}

// Margins in the paper's units moved onto the drawn page; margins that
// overlap meet in the middle.
RECT Inset(RECT page, RECT margins, POINT paper) {
  auto scale = [](LONG value, LONG side, LONG paperSide) {
    // The product is made in long long so that it cannot overflow a 32-bit LONG. The floor of 1
    // avoids a division by zero, since paper without a size still comes through here with
    // FitPage's empty page.
    return static_cast<LONG>(static_cast<long long>(value) * side / std::max<LONG>(paperSide, 1));
  };
  LONG width = page.right - page.left, height = page.bottom - page.top;
  RECT inner{page.left + scale(margins.left, width, paper.x), page.top + scale(margins.top, height, paper.y),
             page.right - scale(margins.right, width, paper.x), page.bottom - scale(margins.bottom, height, paper.y)};
  if (inner.right < inner.left) inner.left = inner.right = (inner.left + inner.right) / 2;
  if (inner.bottom < inner.top) inner.top = inner.bottom = (inner.top + inner.bottom) / 2;
  return inner;
}

void DrawPage(HDC dc, RECT page) {
  RECT shadow = page;
  OffsetRect(&shadow, kShadow, kShadow);
  FillRect(dc, &shadow, GetSysColorBrush(COLOR_3DSHADOW));
  FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FrameRect(dc, &page, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void DrawMargins(HDC dc, RECT margins) {
  HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_3DSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, margins.left, margins.top, margins.right, margins.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// Rows of grey lines in paragraphs, the last line of each shorter.
void DrawGreekText(HDC dc, RECT text) {
  // The 0 is the gap between paragraphs. In a text 52 wide the fourth row is 50 * 60 / 100 = 30
  // pixels long and the fifth is empty.
  constexpr int kLengths[] = {100, 94, 97, 60, 0};
  LONG width = text.right - text.left;
  int row = 0;
  for (LONG y = text.top + 1; y < text.bottom - 1; y += kLinePitch, ++row) {
    int length = kLengths[row % std::size(kLengths)];
    RECT line{text.left + 1, y, text.left + 1 + (width - 2) * length / 100, y + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_GRAYTEXT));
  }
}

}  // namespace

void PaintPageSample(HWND dialog, HDC dc, RECT client, PAGESETUPDLGA& current, bool landscape) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  LPPRINTHOOKPROC hook = (current.Flags & PSD_ENABLEPAGEPAINTHOOK) != 0 ? current.lpfnPagePaintHook : nullptr;
  // The hook gets its own copy of each rectangle, so what it does to one
  // does not move the dialog's drawing.
  auto hookDraws = [&](UINT message, WPARAM wParam, RECT rect) {
    return hook != nullptr && hook(dialog, message, wParam, reinterpret_cast<LPARAM>(&rect)) != 0;
  };
  WPARAM paper = MAKEWPARAM(static_cast<WORD>(DMPAPER_LETTER), landscape ? kPaperLandscape : kPaperPortrait);
  // A non-zero answer here ends the painting with only the background filled.
  if (hook != nullptr && hook(dialog, WM_PSD_PAGESETUPDLG, paper, reinterpret_cast<LPARAM>(&current)) != 0) return;
  WPARAM onDc{dc.raw()};
  RECT page = FitPage(client, current.ptPaperSize);
  if (!hookDraws(WM_PSD_FULLPAGERECT, onDc, page)) DrawPage(dc, page);
  // The dialog draws nothing of its own for the least margins, so the answer is not needed.
  hookDraws(WM_PSD_MINMARGINRECT, onDc, Inset(page, current.rtMinMargin, current.ptPaperSize));
  RECT margins = Inset(page, current.rtMargin, current.ptPaperSize);
  if (!hookDraws(WM_PSD_MARGINRECT, onDc, margins)) DrawMargins(dc, margins);
  RECT text = margins;
  InflateRect(&text, -1, -1);
  if (!hookDraws(WM_PSD_GREEKTEXTRECT, onDc, text)) DrawGreekText(dc, text);
}

}  // namespace platform
