#include "window/FramePainter.h"

#include <string>

#include "platform/gdi.h"
#include "window/WindowFrame.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
void Fill(HDC dc, const RECT& rect, int colorIndex) { FillRect(dc, &rect, GetSysColorBrush(colorIndex)); }

// Fills a band of the given thickness just inside rect and moves rect in.
void Band(HDC dc, RECT* rect, int thickness, int colorIndex) {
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
  std::string text;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return;
    style = found->style;
    exStyle = found->exStyle;
    bounds = RECT{0, 0, found->rect.right - found->rect.left, found->rect.bottom - found->rect.top};
    client = found->client;
    OffsetRect(&client, -found->rect.left, -found->rect.top);
    text = found->text;
  }
  HDC dc = GetWindowDC(window);
  RECT rect = bounds;
  int border = WindowFrame::BorderWidth(style, exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  if ((style & (WS_THICKFRAME | WS_DLGFRAME)) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    Band(dc, &rect, border - 2, (style & WS_THICKFRAME) != 0 ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                                              : COLOR_3DFACE);
  } else if ((style & WS_BORDER) != 0) {
    Band(dc, &rect, border, COLOR_WINDOWFRAME);
  }
  if (WindowFrame::HasCaption(style)) {
    int height = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
    RECT caption{rect.left, rect.top, rect.right, rect.top + height - 1};
    Fill(dc, caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Fill(dc, RECT{rect.left, caption.bottom, rect.right, caption.bottom + 1}, COLOR_3DFACE);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT label = caption;
    label.left += 4;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    rect.top += height;
  }
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
    DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  } else if ((exStyle & WS_EX_STATICEDGE) != 0) {
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
  if ((style & WS_VSCROLL) != 0) Fill(dc, RECT{client.right, client.top, rect.right, client.bottom}, COLOR_SCROLLBAR);
  if ((style & WS_HSCROLL) != 0) Fill(dc, RECT{client.left, client.bottom, rect.right, rect.bottom}, COLOR_SCROLLBAR);
  ReleaseDC(window, dc);
}

}  // namespace platform
