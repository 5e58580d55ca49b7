/*
 * Shows one text in a small topmost window sized to fit it, and destroys that window on the first
 * click, key or loss of focus. Showing a popup measures the text, places the frame, then hands a
 * heap-allocated look to the window, which paints from it and frees it on WM_NCDESTROY. The class
 * must be registered before a popup is shown. Open popups are tracked per thread, as a window can
 * be destroyed only by the thread that created it.
 */
#include "HelpPopup.h"

#include <algorithm>
#include <set>

#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

constexpr char kClassName[] = "CorvHelpPopup";
constexpr int kMaxTextWidth = 320;
constexpr int kDefaultMargin = 6;

HINSTANCE moduleHandle;
// The popups of this thread that are still up.
thread_local std::set<uint32_t> openPopups;

// Owned by the window through GWLP_USERDATA once ShowHelpPopup has attached it.
struct PopupLook {
  std::string text;
  COLORREF foreground;
  COLORREF background;
  RECT margins;
};

PopupLook* LookOf(HWND window) { return reinterpret_cast<PopupLook*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void Close(HWND window) {
  // Erasing comes first because DestroyWindow can send WM_KILLFOCUS back into Close; the second
  // call then finds no entry and doesn't destroy again.
  if (openPopups.erase(window.raw()) != 0) DestroyWindow(window);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  PopupLook* look = LookOf(window);
  RECT area;
  GetClientRect(window, &area);
  HBRUSH background = CreateSolidBrush(look->background);
  FillRect(dc, &area, background);
  DeleteObject(background);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look->foreground);
  RECT text{area.left + look->margins.left, area.top + look->margins.top, area.right - look->margins.right,
            area.bottom - look->margins.bottom};
  DrawTextA(dc, look->text.c_str(), static_cast<int>(look->text.size()), &text, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KILLFOCUS:
      Close(window);
      return 0;
    case WM_NCDESTROY:
      // Also covers a window destroyed by other means than Close, so no stale handle stays in the
      // set.
      openPopups.erase(window.raw());
      delete LookOf(window);
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Negative margins ask for the default, while 0 is kept as a real margin.
LONG OrDefault(LONG value, LONG fallback) { return value < 0 ? fallback : value; }

}  // namespace

void RegisterHelpPopup(HINSTANCE module) {
  moduleHandle = module;
  WNDCLASSA type{};
  type.lpfnWndProc = PopupProc;
  type.hInstance = module;
  type.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  type.lpszClassName = kClassName;
  RegisterClassA(&type);
}

void UnregisterHelpPopup() { UnregisterClassA(kClassName, moduleHandle); }

HWND ShowHelpPopup(const HH_POPUP& popup, const std::string& text) {
  auto* look = new PopupLook{
      text, popup.clrForeground == CLR_INVALID ? GetSysColor(COLOR_INFOTEXT) : popup.clrForeground,
      popup.clrBackground == CLR_INVALID ? GetSysColor(COLOR_INFOBK) : popup.clrBackground,
      RECT{OrDefault(popup.rcMargins.left, kDefaultMargin), OrDefault(popup.rcMargins.top, kDefaultMargin),
           OrDefault(popup.rcMargins.right, kDefaultMargin), OrDefault(popup.rcMargins.bottom, kDefaultMargin)}};
  // Text wraps at 320 pixels, margins not included. The font and the wrapping flags must match
  // those in Paint, or the drawn lines would not fit the measured height.
  RECT measured{0, 0, kMaxTextWidth, 0};
  HDC screen = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
  DrawTextA(screen, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(screen, oldFont);
  ReleaseDC(nullptr, screen);
  // Text measured at 200 by 26 with default margins of 6 gives a client area of 212 by 38, which
  // AdjustWindowRectEx then widens by the border.
  RECT frame{0, 0, measured.right + look->margins.left + look->margins.right,
             measured.bottom + look->margins.top + look->margins.bottom};
  AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With a work area from 0 to 1024 and a width of 300, a point at x 100 gives -50 and
  // is moved to 0, while x 1000 gives 850 and is moved to 724.
  int left = std::clamp<int>(popup.pt.x - width / 2, area.left, std::max<int>(area.left, area.right - width));
  int top = std::clamp<int>(popup.pt.y, area.top, std::max<int>(area.top, area.bottom - height));
  HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_BORDER, left, top,
                                width, height, nullptr, nullptr, moduleHandle, nullptr);
  // No look was attached yet, so it is still this function's to free.
  if (!window) {
    delete look;
    return window;
  }
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(look));
  openPopups.insert(window.raw());
  ShowWindow(window, SW_SHOW);
  SetFocus(window);
  // Clicks anywhere reach the popup, which goes at the first one.
  SetCapture(window);
  return window;
}

void CloseHelpPopups() {
  // Iterates over a copy, because Close erases from the set.
  std::set<uint32_t> popups = openPopups;
  for (uint32_t raw : popups) Close(HWND{raw});
}
