/*
 * Answers mouse and keyboard input on a window's frame and carries out the system commands that
 * come of it. HitTest names the part under a point, and the button handlers turn that code into a
 * WM_SYSCOMMAND, a menu or a scroll. The commands are sent to the window rather than run directly,
 * so its own procedure sees them before SysCommand does. The key handlers share one flag per
 * thread, which tells a lone Alt or F10 from a key combination.
 */
#include "window/DefaultInput.h"

#include "menus/MenuLoop.h"
#include "menus/SystemMenu.h"
#include "platform/resources.h"
#include "window/ScrollBars.h"
#include "window/WindowFrame.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
// Bits of a key message's lParam: bit 29 is set while Alt is held, bit 30 when the key was already
// down, as in auto-repeat.
constexpr LPARAM kAltDown = LPARAM{1} << 29;
constexpr LPARAM kWasDown = LPARAM{1} << 30;

// Per thread, as each thread has its own keyboard input.
thread_local bool menuKeyAlone = false;

// A copy of what the handlers need from a window, taken under the tree lock, so that messages can
// be sent and cursors set after the lock is gone. It does not follow later changes to the window.
struct Shape {
  RECT window;  // screen coordinates
  RECT client;  // screen coordinates
  DWORD style;
  DWORD exStyle;
  HWND parent;
  bool menu;
  HCURSOR classCursor;
};

// Returns false for a window no longer in the tree and leaves the shape unfilled, so callers must
// test the answer before reading it.
bool ShapeOf(HWND window, Shape* shape) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  if (found == nullptr) return false;
  POINT origin = WindowTree::WindowOrigin(*found);
  POINT clientOrigin = WindowTree::ClientOrigin(*found);
  // The stored rectangles give just the width and height; the position comes from the screen
  // origins.
  shape->window = RECT{origin.x, origin.y, origin.x + found->rect.right - found->rect.left,
                       origin.y + found->rect.bottom - found->rect.top};
  shape->client = RECT{clientOrigin.x, clientOrigin.y, clientOrigin.x + found->client.right - found->client.left,
                       clientOrigin.y + found->client.bottom - found->client.top};
  shape->style = found->style;
  shape->exStyle = found->exStyle;
  shape->parent = found->parent;
  shape->menu = static_cast<bool>(found->menu) && (found->style & WS_CHILD) == 0;
  shape->classCursor = found->windowClass->cursor;
  return true;
}

bool IsChildWindow(const Shape& shape) { return (shape.style & WS_CHILD) != 0; }

// Which edge or corner of a sizing frame the point is on.
LRESULT FrameEdge(const Shape& shape, POINT at, int border) {
  // Corners reach further along an edge than the border is thick, to be easier to catch. With a
  // border of 4 and a caption of 18, corner is 22: on the left edge, 10 below the top is
  // HTTOPLEFT, while 30 below, on a tall window, is HTLEFT.
  int corner = GetSystemMetrics(SM_CYCAPTION) + border;
  const RECT& r = shape.window;
  bool left = at.x < r.left + border;
  bool right = at.x >= r.right - border;
  bool top = at.y < r.top + border;
  bool bottom = at.y >= r.bottom - border;
  bool nearLeft = at.x < r.left + corner;
  bool nearRight = at.x >= r.right - corner;
  bool nearTop = at.y < r.top + corner;
  bool nearBottom = at.y >= r.bottom - corner;
  if (top || bottom) {
    if (nearLeft) return top ? HTTOPLEFT : HTBOTTOMLEFT;
    if (nearRight) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
    return top ? HTTOP : HTBOTTOM;
  }
  if (left || right) {
    if (nearTop) return left ? HTTOPLEFT : HTTOPRIGHT;
    if (nearBottom) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    return left ? HTLEFT : HTRIGHT;
  }
  // Not on the sizing border, so HitTest goes on to the parts inside it.
  return HTNOWHERE;
}

LRESULT CaptionPart(const Shape& shape, POINT at, const RECT& caption) {
  // Buttons are laid out from the right. With a caption from 0 to 200 and a button width of 18,
  // close starts at 182, maximize covers 162 to 179 and minimize 144 to 161. The two pixels
  // between maximize and close count as caption.
  int button = GetSystemMetrics((shape.exStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CXSMSIZE : SM_CXSIZE);
  if ((shape.style & WS_SYSMENU) != 0) {
    if (at.x >= caption.right - button) return HTCLOSE;
    int right = caption.right - button - 2;
    // Either box style gives both buttons their place; a tool window has neither.
    if ((shape.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) != 0 && (shape.exStyle & WS_EX_TOOLWINDOW) == 0) {
      if (at.x >= right - button && at.x < right) return HTMAXBUTTON;
      if (at.x >= right - 2 * button && at.x < right - button) return HTMINBUTTON;
    }
    if ((shape.exStyle & WS_EX_TOOLWINDOW) == 0 && at.x < caption.left + button) return HTSYSMENU;
  }
  return HTCAPTION;
}
}  // namespace

LRESULT DefaultInput::HitTest(HWND window, POINT at) {
  Shape shape;
  if (!ShapeOf(window, &shape) || !PtInRect(&shape.window, at)) return HTNOWHERE;
  // The client area is tested first, so the tests below deal with the frame alone, from the
  // outside in.
  if (PtInRect(&shape.client, at)) return HTCLIENT;
  // The whole frame of a minimized window acts as its caption, so a double click anywhere on it
  // can restore it.
  if ((shape.style & WS_MINIMIZE) != 0) return HTCAPTION;
  int border = WindowFrame::OuterBorderWidth(shape.style, shape.exStyle);
  // A maximized window keeps its border but cannot be sized by it.
  if ((shape.style & WS_THICKFRAME) != 0 && (shape.style & WS_MAXIMIZE) == 0) {
    LRESULT edge = FrameEdge(shape, at, border);
    if (edge != HTNOWHERE) return edge;
  }
  RECT inner = shape.window;
  InflateRect(&inner, -border, -border);
  if (!PtInRect(&inner, at)) return HTBORDER;
  if (WindowFrame::HasCaption(shape.style)) {
    int height = WindowFrame::CaptionHeight(shape.style, shape.exStyle);
    RECT caption{inner.left, inner.top, inner.right, inner.top + height};
    if (PtInRect(&caption, at)) return CaptionPart(shape, at, caption);
    // The menu bar starts where the caption ends, so the top must move down before the menu test.
    inner.top = caption.bottom;
  }
  if (shape.menu) {
    RECT menu{inner.left, inner.top, inner.right, inner.top + GetSystemMetrics(SM_CYMENU)};
    if (PtInRect(&menu, at)) return HTMENU;
  }
  // Scroll bars lie outside the client area but inside the border. A point beyond both the right
  // and bottom of the client is left out here and becomes HTSIZE below.
  if ((shape.style & WS_VSCROLL) != 0 && at.x >= shape.client.right && at.y < shape.client.bottom) return HTVSCROLL;
  if ((shape.style & WS_HSCROLL) != 0 && at.y >= shape.client.bottom) {
    return at.x >= shape.client.right ? HTSIZE : HTHSCROLL;
  }
  return HTBORDER;
}

LRESULT DefaultInput::MouseActivate(HWND window, WPARAM wParam, LPARAM lParam) {
  Shape shape;
  if (!ShapeOf(window, &shape)) return MA_NOACTIVATE;
  if (IsChildWindow(shape)) {
    // The parent is asked before the child decides, and any answer but 0 settles it. A parent that
    // is itself a child asks further up in the same way.
    LRESULT parentAnswer = SendMessageA(shape.parent, WM_MOUSEACTIVATE, wParam, lParam);
    if (parentAnswer != 0) return parentAnswer;
  }
  return MA_ACTIVATE;
}

namespace {
// The system cursor of a part of the frame: the size arrows on a sizing
// edge or corner, the arrow anywhere else.
LPCSTR FrameCursor(LRESULT hit, DWORD style) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
      return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return IDC_SIZENESW;
    case HTSIZE:
      return (style & WS_THICKFRAME) != 0 ? IDC_SIZENWSE : IDC_ARROW;
    default:
      return IDC_ARROW;
  }
}

bool IsButtonDown(UINT mouseMessage) {
  return mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN || mouseMessage == WM_MBUTTONDOWN;
}
}  // namespace

LRESULT DefaultInput::SetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  Shape shape;
  if (!ShapeOf(window, &shape)) return FALSE;
  // A parent that answers non-zero has set the cursor itself. wParam goes up unchanged and still
  // names the window the mouse is over, which the next test relies on.
  if (IsChildWindow(shape) && SendMessageA(shape.parent, WM_SETCURSOR, wParam, lParam) != 0) return TRUE;
  // A parent asked on a child's behalf leaves the cursor to the child, or
  // every control would show its dialog's class cursor.
  if (static_cast<uint32_t>(wParam) != window.raw()) return FALSE;
  // Hit codes can be negative, so the low word is widened as signed: HTERROR, -2, arrives as
  // 0xFFFE and would otherwise read as 65534.
  auto hit = static_cast<LRESULT>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
  auto mouseMessage = static_cast<UINT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
  if (hit == HTCLIENT) {
    if (!shape.classCursor) return FALSE;
    ::SetCursor(shape.classCursor);
    return TRUE;
  }
  if (hit == HTERROR && IsButtonDown(mouseMessage)) MessageBeep(0);
  ::SetCursor(LoadCursorA(nullptr, FrameCursor(hit, shape.style)));
  return TRUE;
}

LRESULT DefaultInput::NonClientButtonDown(HWND window, WPARAM hit, LPARAM lParam) {
  auto code = static_cast<LRESULT>(hit);
  // The hit code rides in the low four bits of the command, which SysCommand masks off to choose
  // its case but passes on to MoveOrSize.
  if (code == HTCAPTION) return SendMessageA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
  // The eight edge and corner codes run without a gap, in the same order as the WMSZ_ values:
  // HTTOP is 12, so 12 - 10 + 1 gives 3, WMSZ_TOP.
  if (code >= HTLEFT && code <= HTBOTTOMRIGHT) {
    // SC_SIZE carries the edge as its low bits: HTLEFT is 1, HTBOTTOMRIGHT 8.
    return SendMessageA(window, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(code - HTLEFT + 1), lParam);
  }
  if (code == HTCLOSE) return SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
  if (code == HTMENU) return SendMessageA(window, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
  if (code == HTSYSMENU) {
    SystemMenu::Track(window);
    return 0;
  }
  if (code == HTVSCROLL || code == HTHSCROLL) {
    ScrollBars::Click(window, code == HTVSCROLL ? SB_VERT : SB_HORZ, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
  }
  // The box between two scroll bars sizes a sizable window by its corner.
  if (code == HTSIZE && (GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME) != 0) {
    return SendMessageA(window, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lParam);
  }
  if (code == HTMINBUTTON) return SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
  if (code == HTMAXBUTTON) {
    return SendMessageA(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lParam);
  }
  return 0;
}

LRESULT DefaultInput::NonClientDoubleClick(HWND window, WPARAM hit, LPARAM lParam) {
  Shape shape;
  if (!ShapeOf(window, &shape)) return 0;
  // An icon opens to its restored size, whatever boxes its frame has.
  if (static_cast<LRESULT>(hit) == HTCAPTION && (shape.style & WS_MINIMIZE) != 0) {
    return SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, lParam);
  }
  // Without a maximize box a double click on the caption does nothing.
  if (static_cast<LRESULT>(hit) == HTCAPTION && (shape.style & WS_MAXIMIZEBOX) != 0) {
    return SendMessageA(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lParam);
  }
  if (static_cast<LRESULT>(hit) == HTSYSMENU) return SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
  // A quick second press on a scroll bar scrolls again.
  if (static_cast<LRESULT>(hit) == HTVSCROLL || static_cast<LRESULT>(hit) == HTHSCROLL) {
    return NonClientButtonDown(window, hit, lParam);
  }
  return 0;
}

LRESULT DefaultInput::SysCommand(HWND window, WPARAM command, LPARAM lParam) {
  // The low four bits are dropped to find the command: SC_SIZE with edge 3 is 0xF003, which masks
  // to 0xF000, SC_SIZE.
  switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
      MoveOrSize(window, command, lParam);
      return 0;
    case SC_MINIMIZE:
      ShowWindow(window, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(window, SW_MAXIMIZE);
      return 0;
    case SC_RESTORE:
      ShowWindow(window, SW_RESTORE);
      return 0;
    case SC_CLOSE:
      // The window gets WM_CLOSE instead of being destroyed outright, so its procedure can ask the
      // user or refuse.
      SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case SC_MOUSEMENU:
      MenuLoop::TrackBarByMouse(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case SC_KEYMENU:
      KeyMenu(window, lParam);
      return 0;
    default:
      return 0;
  }
}

LRESULT DefaultInput::SysKeyDown(HWND window, WPARAM key, LPARAM lParam) {
  // Alt or F10 pressed and let go with nothing between opens the menu bar;
  // the key's own repeats while it is held are no other key.
  if (key != VK_MENU && key != VK_F10) {
    // Alt down sets the flag and F down clears it, so letting go of Alt after Alt+F does not open
    // the bar.
    menuKeyAlone = false;
  } else if ((lParam & kWasDown) == 0) {
    menuKeyAlone = true;
  }
  if (key == VK_F4 && (lParam & kAltDown) != 0) {
    // The key may have gone to a child with the focus, but Alt+F4 closes the top-level window
    // around it.
    HWND top = GetAncestor(window, GA_ROOT);
    SendMessageA(top ? top : window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

LRESULT DefaultInput::SysKeyUp(HWND window, WPARAM key) {
  bool alone = menuKeyAlone && (key == VK_MENU || key == VK_F10);
  // Cleared before the command is sent, as the menu it opens may handle further keys on this
  // thread.
  menuKeyAlone = false;
  if (alone) SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
  return 0;
}

LRESULT DefaultInput::SysChar(HWND window, WPARAM character, LPARAM lParam) {
  // The character has used up the Alt press, so the release that follows must not open the menu
  // bar.
  menuKeyAlone = false;
  if ((lParam & kAltDown) != 0) SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(character));
  return 0;
}

void DefaultInput::KeyMenu(HWND window, LPARAM key) {
  // A window without a bar of its own hands the keys to its parent, so a
  // mnemonic typed in any child reaches the frame's menu.
  if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0) {
    // Sent as a command and not called directly, so each parent's procedure sees it on the way up.
    SendMessageA(GetParent(window), WM_SYSCOMMAND, SC_KEYMENU, key);
    return;
  }
  if (key == ' ') {
    SystemMenu::Track(window);
  } else if (GetMenu(window)) {
    MenuLoop::TrackBarByKey(window, static_cast<char>(key));
  }
}

}  // namespace platform
