/*
 * Turns window styles into pixel thicknesses taken from the system metrics: the border width feeds
 * the insets, and the insets feed the client rectangle, so a change to the border shifts both.
 */
#include "window/WindowFrame.h"

namespace platform {

int WindowFrame::BorderWidth(DWORD style, DWORD exStyle) {
  int width = 0;
  // The first match wins: WS_CAPTION contains WS_BORDER and WS_DLGFRAME, so a captioned window
  // with WS_THICKFRAME must meet the sizing frame's test first.
  if ((style & WS_THICKFRAME) != 0) {
    width = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
    width = GetSystemMetrics(SM_CXDLGFRAME);
  } else if ((style & WS_BORDER) != 0) {
    width = GetSystemMetrics(SM_CXBORDER);
  }
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) width += GetSystemMetrics(SM_CXEDGE);
  if ((exStyle & WS_EX_STATICEDGE) != 0) width += GetSystemMetrics(SM_CXBORDER);
  return width;
}

RECT WindowFrame::Insets(DWORD style, DWORD exStyle, bool menu) {
  int border = BorderWidth(style, exStyle);
  RECT insets{border, border, border, border};
  insets.top += CaptionHeight(style, exStyle);
  if (menu && (style & WS_CHILD) == 0) insets.top += GetSystemMetrics(SM_CYMENU);
  return insets;
}

RECT WindowFrame::ClientOf(const RECT& window, DWORD style, DWORD exStyle, bool menu) {
  RECT insets = Insets(style, exStyle, menu);
  RECT client{window.left + insets.left, window.top + insets.top, window.right - insets.right,
              window.bottom - insets.bottom};
  if ((style & WS_VSCROLL) != 0) client.right -= GetSystemMetrics(SM_CXVSCROLL);
  if ((style & WS_HSCROLL) != 0) client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client area, not one of negative size.
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

}  // namespace platform
