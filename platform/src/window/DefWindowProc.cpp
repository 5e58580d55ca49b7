// DefWindowProcA: the default answer to every message a window procedure
// passes on.
#include <algorithm>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "window/ControlColors.h"
#include "window/DefaultInput.h"
#include "window/FramePainter.h"
#include "window/HelpKey.h"
#include "window/WindowEvents.h"
#include "window/WindowFrame.h"
#include "window/WindowTree.h"

using platform::WindowTree;

namespace {
// Turns the window rectangle at lParam into the client rectangle, in place. The styles are copied
// under the lock, which is released before the rectangle is worked out.
LRESULT CalcSize(HWND window, WPARAM wParam, LPARAM lParam) {
  DWORD style;
  DWORD exStyle;
  bool menu;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return 0;
    style = found->style;
    exStyle = found->exStyle;
    // A child gets no room for a menu bar, even with its menu field set.
    menu = static_cast<bool>(found->menu) && (style & WS_CHILD) == 0;
  }
  // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one to
  // change; otherwise it points to a bare RECT.
  RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  // A minimized window has an empty client area at its top left corner: (10,20)-(110,80) becomes
  // (10,20)-(10,20).
  if ((style & WS_MINIMIZE) != 0) {
    rect->right = rect->left;
    rect->bottom = rect->top;
    return 0;
  }
  *rect = platform::WindowFrame::ClientOf(*rect, style, exStyle, menu);
  return 0;
}

LRESULT SetText(HWND window, LPARAM lParam) {
  auto text = reinterpret_cast<LPCSTR>(lParam);
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  if (found == nullptr) return FALSE;
  // Null text clears the title, as a std::string cannot be assigned from a null pointer.
  found->text = text != nullptr ? text : "";
  return TRUE;
}

LRESULT GetText(HWND window, WPARAM wParam, LPARAM lParam) {
  auto buffer = reinterpret_cast<LPSTR>(lParam);
  // A size of 0 must be turned away here, or wParam - 1 below would wrap round to a huge count.
  if (buffer == nullptr || wParam == 0) return 0;
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  if (found == nullptr) return 0;
  // wParam counts the terminator too. With the text "Hello" and a size of 4, min(5, 3) copies
  // "Hel", the zero goes in buffer[3] and the answer is 3.
  size_t count = std::min(found->text.size(), static_cast<size_t>(wParam - 1));
  std::memcpy(buffer, found->text.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

// The length leaves out the terminator, so a buffer for WM_GETTEXT needs one byte more.
LRESULT TextLength(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  return found != nullptr ? static_cast<LRESULT>(found->text.size()) : 0;
}

// A child passes some messages on to its parent when it has no use for them.
LRESULT PassToParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent;
  {
    // The lock covers just the lookup, so the parent's procedure does not run under it.
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    // A top-level window ends the climb: a message passed from child to parent stops here with 0.
    if (found == nullptr || (found->style & WS_CHILD) == 0) return 0;
    parent = found->parent;
  }
  return SendMessageA(parent, message, wParam, lParam);
}

// A right click asks the window for its shortcut menu, at the screen point.
LRESULT AskForContextMenu(HWND window, UINT message, LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // WM_RBUTTONUP carries client coordinates, while WM_NCRBUTTONUP already carries screen ones.
  if (message == WM_RBUTTONUP) ClientToScreen(window, &at);
  // The point travels as two 16-bit halves. A negative x survives: -5 is packed as 0xFFFB and
  // GET_X_LPARAM reads it back as -5.
  SendMessageA(window, WM_CONTEXTMENU, static_cast<WPARAM>(window.raw()),
               MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
  return 0;
}

// WM_MOVE and WM_SIZE are sent from here, move first, so a window procedure that keeps
// WM_WINDOWPOSCHANGED to itself does not get them this way.
void PositionChanged(HWND window, const WINDOWPOS& position) {
  if ((position.flags & platform::kSwpNoClientMove) == 0) platform::WindowEvents::SendMove(window);
  if ((position.flags & platform::kSwpNoClientSize) == 0) platform::WindowEvents::SendSize(window);
}
// The class background: a brush, or a COLOR_ index + 1.
LRESULT EraseBackground(HWND window, HDC dc) {
  HBRUSH brush;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return 0;
    brush = found->windowClass->background;
  }
  // 0 tells the sender that the background was not erased.
  if (!brush) return 0;
  // The highest value still read as a colour index + 1. COLOR_WINDOW + 1, for one, becomes the
  // system brush of COLOR_WINDOW; brush handles must lie above this limit.
  constexpr uint32_t kLastColorIndex = COLOR_GRADIENTINACTIVECAPTION + 1;
  if (brush.raw() <= kLastColorIndex) brush = GetSysColorBrush(static_cast<int>(brush.raw()) - 1);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, brush);
  return 1;
}
}  // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // By the Win32 contract a zero answer would call off the window's creation.
      return TRUE;
    case WM_NCCALCSIZE:
      return CalcSize(window, wParam, lParam);
    case WM_SETTEXT:
      return SetText(window, lParam);
    case WM_GETTEXT:
      return GetText(window, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return TextLength(window);
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_WINDOWPOSCHANGED:
      // Here lParam must point to a WINDOWPOS, as it is read without a check.
      PositionChanged(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
      return AskForContextMenu(window, message, lParam);
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      return PassToParent(window, message, wParam, lParam);
    case WM_NCHITTEST:
      return platform::DefaultInput::HitTest(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_MOUSEACTIVATE:
      return platform::DefaultInput::MouseActivate(window, wParam, lParam);
    case WM_SETCURSOR:
      return platform::DefaultInput::SetCursor(window, wParam, lParam);
    case WM_NCLBUTTONDOWN:
      return platform::DefaultInput::NonClientButtonDown(window, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
      return platform::DefaultInput::NonClientDoubleClick(window, wParam, lParam);
    case WM_SYSCOMMAND:
      return platform::DefaultInput::SysCommand(window, wParam, lParam);
    case WM_SYSKEYDOWN:
      return platform::DefaultInput::SysKeyDown(window, wParam, lParam);
    case WM_SYSKEYUP:
      return platform::DefaultInput::SysKeyUp(window, wParam);
    case WM_SYSCHAR:
      return platform::DefaultInput::SysChar(window, wParam, lParam);
    case WM_ACTIVATE:
      // A window activated while minimized does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window)) SetFocus(window);
      return 0;
    case WM_NCACTIVATE:
      // A hidden window has no frame to redraw, but the answer is TRUE either way, which lets the
      // change of activation go ahead.
      if (IsWindowVisible(window)) platform::FramePainter::Paint(window, wParam != FALSE);
      return TRUE;
    case WM_NCPAINT:
      platform::FramePainter::Paint(window, GetActiveWindow() == window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The empty pair marks the window as painted; without it WM_PAINT would keep coming back.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(window, HDC(static_cast<uint32_t>(wParam)));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return platform::ControlColors::Default(message, HDC(static_cast<uint32_t>(wParam)));
    case platform::HelpKey::kHelpKeyMessage:
      return platform::HelpKey::RequestHelp(window);
    case WM_HELP:
      return platform::HelpKey::PassOn(window, wParam, lParam);
    default:
      return 0;
  }
}
