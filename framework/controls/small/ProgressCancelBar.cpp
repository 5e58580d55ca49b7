/*
 * Places a Cancel button at the left and a ProgressBar in the remaining width, with an optional
 * grip at the right. OnCreate makes both children without a size; WM_SIZE then has Layout measure
 * the button's caption and divide the strip. A click on the button comes back as WM_COMMAND and
 * goes on to the parent as a notification.
 */
#include "framework/controls/small/ProgressCancelBar.h"

#include <algorithm>

#include "framework/controls/fields/ParentNotify.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/notify.h"

namespace {
constexpr UINT kCancelText = 28230;
constexpr DWORD kPartStyle = 0x52000000;  // WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN
constexpr int kButtonPadding = 14;
constexpr int kGripWidth = 10;

String CancelText() {
  String text;
  text.LoadString(kCancelText);
  return text;
}
}  // namespace

Status ProgressCancelBar::Create(DWORD style, DWORD exStyle, int x, int y, int width, int height, HWND parent,
                                 UINT controlId) {
  // Set before the window is made, because OnCreate hands this font to the button.
  m_buttonFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return Window::Create("Pavix.NoRedrawVH", "", style, exStyle, x, y, width, height, parent, nullptr, controlId);
}

bool ProgressCancelBar::HasGrip() const {
  // Before the window exists there is no style to read, so the answer is false and GetWidthFor
  // leaves the grip out.
  return GetHandle() && (GetWindowLongA(GetHandle(), GWL_STYLE) & kStyleGrip) != 0;
}

int ProgressCancelBar::ButtonWidth() const {
  const String text = CancelText();
  // The screen's context is enough to measure text, so this works before the button exists. The
  // font must match the button's, or the caption would not fit the computed width.
  const HDC dc = GetDC(HWND());
  const HGDIOBJ old = SelectObject(dc, m_buttonFont ? HGDIOBJ(m_buttonFont) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), text.GetLength(), &size);
  SelectObject(dc, old);
  ReleaseDC(HWND(), dc);
  return static_cast<int>(size.cx) + kButtonPadding;
}

int ProgressCancelBar::GetWidthFor(int barWidth) const {
  return ButtonWidth() + barWidth + 4 + (HasGrip() ? kGripWidth : 0);
}

LRESULT ProgressCancelBar::OnCreate(HWND window, CREATESTRUCTA* create) {
  // For a child window the menu argument is its id, so clicks arrive with IDCANCEL in the low word
  // of wParam.
  m_button = CreateWindowExA(0, "BUTTON", CancelText().c_str(), kPartStyle, 0, 0, 0, 0, window, HMENU(UINT(IDCANCEL)),
                             create->hInstance, nullptr);
  if (!m_button) {
    // An answer of -1 to WM_CREATE makes Windows give up the creation of the strip.
    return -1;
  }
  SendMessageA(m_button, WM_SETFONT, static_cast<WPARAM>(m_buttonFont.value), 0);
  if (bar.Create(kPartStyle, WS_EX_CLIENTEDGE, 0, 0, 0, 0, window, 0) != 0) {
    return -1;
  }
  return 0;
}

void ProgressCancelBar::Layout(int width, int height) {
  const int buttonWidth = ButtonWidth();
  // A strip of 200 with a button of 60 and a grip leaves 200 - 60 - 3 - 10 = 127 for the bar. A
  // strip too narrow gives 0 instead of a negative width.
  const int barWidth = std::max(0, width - buttonWidth - 3 - (HasGrip() ? kGripWidth : 0));
  // Both children move in one step, and the handle from each call must go into the next, as it may
  // change.
  HDWP batch = BeginDeferWindowPos(2);
  batch = DeferWindowPos(batch, m_button, HWND(), 1, 1, buttonWidth, height - 2, SWP_NOZORDER | SWP_NOACTIVATE);
  batch = DeferWindowPos(batch, bar.GetHandle(), HWND(), buttonWidth + 3, 1, barWidth, height - 2,
                         SWP_NOZORDER | SWP_NOACTIVATE);
  EndDeferWindowPos(batch);
  UpdateWindow(bar.GetHandle());
}

void ProgressCancelBar::Paint(HWND window) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  if (HasGrip()) {
    // With a right edge at 200 the strip runs from 194 to 196: the shadow takes column 194 and the
    // light column 195, which together look like a groove.
    const RECT strip{client.right - kGripWidth + 4, client.top + 2, client.right - 4, client.bottom - 2};
    const RECT shadow{strip.left, strip.top, strip.left + 1, strip.bottom};
    const RECT light{strip.right - 1, strip.top, strip.right, strip.bottom};
    FillRect(dc, &shadow, GetSysColorBrush(COLOR_3DSHADOW));
    FillRect(dc, &light, GetSysColorBrush(COLOR_3DHILIGHT));
  }
  EndPaint(window, &paint);
}

LRESULT ProgressCancelBar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      // IDCANCEL can also come from a menu or a key, so the sender's handle is compared too and
      // only this button counts.
      if (LOWORD(wParam) == IDCANCEL && HWND(static_cast<uint32_t>(lParam)) == m_button) {
        NotifyParentOf(window, kCancelClicked);
        return 0;
      }
      break;
    default:
      break;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
