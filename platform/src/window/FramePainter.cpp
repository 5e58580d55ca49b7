/*
 * Draws the non-client parts of a window from the outside in. The window's styles and rectangles
 * are copied under the tree lock, and the drawing then works from those copies without it. A
 * single rectangle starts as the whole window and shrinks as the border, caption, menu bar and
 * client edge take their share, so a step moved out of order would misplace the ones after it.
 */
#include "window/FramePainter.h"

#include "menus/MenuBar.h"
#include "platform/gdi.h"
#include "window/CaptionPainter.h"
#include "window/ScrollBars.h"
#include "window/WindowFrame.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
void Fill(HDC dc, const RECT& rect, int colorIndex) { FillRect(dc, &rect, GetSysColorBrush(colorIndex)); }

// Fills a band of the given thickness just inside rect and moves rect in.
void Band(HDC dc, RECT* rect, int thickness, int colorIndex) {
  // A border of 2 or less leaves nothing to fill after the raised edge, and a negative thickness
  // would move rect outwards.
  if (thickness <= 0) return;
  RECT r = *rect;
  Fill(dc, RECT{r.left, r.top, r.right, r.top + thickness}, colorIndex);
  Fill(dc, RECT{r.left, r.bottom - thickness, r.right, r.bottom}, colorIndex);
  Fill(dc, RECT{r.left, r.top, r.left + thickness, r.bottom}, colorIndex);
  Fill(dc, RECT{r.right - thickness, r.top, r.right, r.bottom}, colorIndex);
  InflateRect(rect, -thickness, -thickness);
}
}  // namespace

void FramePainter::Paint(HWND window, bool active) {
  DWORD style;
  DWORD exStyle;
  RECT bounds;
  RECT client;
  bool menu;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return;
    style = found->style;
    exStyle = found->exStyle;
    // Window DCs count from the window's own corner, so a window from 100,50 to 400,250 gets
    // bounds of 0,0 to 300,200.
    bounds = RECT{0, 0, found->rect.right - found->rect.left, found->rect.bottom - found->rect.top};
    client = found->client;
    OffsetRect(&client, -found->rect.left, -found->rect.top);
    menu = found->menu && (style & WS_CHILD) == 0;
  }
  HDC dc = GetWindowDC(window);
  RECT rect = bounds;
  int border = WindowFrame::OuterBorderWidth(style, exStyle);
  if ((style & (WS_THICKFRAME | WS_DLGFRAME)) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The raised edge has already taken 2 pixels: a border of 4 leaves a band of 2.
    Band(dc, &rect, border - 2, (style & WS_THICKFRAME) != 0 ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                                              : COLOR_3DFACE);
  } else if ((style & WS_BORDER) != 0) {
    Band(dc, &rect, border, COLOR_WINDOWFRAME);
  }
  if (WindowFrame::HasCaption(style)) {
    int height = WindowFrame::CaptionHeight(style, exStyle);
    // The last row of the caption height is a line in the face colour. With top 4 and height 19
    // the caption covers 4 to 22, the line is row 22, and the next part starts at 23.
    RECT caption{rect.left, rect.top, rect.right, rect.top + height - 1};
    bool small = (exStyle & WS_EX_TOOLWINDOW) != 0;
    UINT flags = DC_TEXT | (active ? DC_ACTIVE : 0) | (small ? DC_SMALLCAP : 0);
    if ((style & WS_SYSMENU) != 0 && !small) flags |= DC_ICON;
    DrawCaption(window, dc, &caption, flags);
    CaptionPainter::Buttons(dc, caption, style, exStyle);
    Fill(dc, RECT{rect.left, caption.bottom, rect.right, caption.bottom + 1}, COLOR_3DFACE);
    rect.top += height;
  }
  if (menu) {
    MenuBar::Paint(window, dc);
    rect.top += GetSystemMetrics(SM_CYMENU);
  }
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
    DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  } else if ((exStyle & WS_EX_STATICEDGE) != 0) {
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
  ScrollBars::Paint(window, dc, SB_VERT);
  ScrollBars::Paint(window, dc, SB_HORZ);
  // The corner between two bars.
  if ((style & (WS_VSCROLL | WS_HSCROLL)) == (WS_VSCROLL | WS_HSCROLL)) {
    // rect has already lost the client edge, so the corner ends inside it.
    Fill(dc, RECT{client.right, client.bottom, rect.right, rect.bottom}, COLOR_3DFACE);
  }
  ReleaseDC(window, dc);
}

}  // namespace platform
