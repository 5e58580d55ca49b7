/*
 * Connects window handles to their objects and routes messages between them. Create passes an
 * object as the creation parameter, CommonWndProc stores it in the window's user data on
 * WM_CREATE, and later messages go to that object's virtual methods until WM_DESTROY cuts the
 * link. Destroy first sends the children the module's parent-destroy message, so that objects
 * further down can react while their windows still exist. The free functions at the end resend
 * cursor and size messages on demand.
 */
#include "framework/core/windows/Window.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

// Answers 0 without a module context; both users take 0 to mean that there is no such message.
UINT ParentDestroyMessage() {
  ModuleContext* module = ModuleContext::Get();
  return module ? module->ParentDestroyMessage() : 0;
}

}  // namespace

Window::~Window() {
  if (m_window) {
    Destroy();
  }
}

Status Window::Destroy() {
  if (!m_window) {
    return 0;
  }
  BroadcastParentDestroy();
  // A child may have taken this window down with it.
  const BOOL destroyed = !IsWindow(m_window) || DestroyWindow(m_window);
  // After a normal DestroyWindow, CommonWndProc has already cleared the handle on WM_DESTROY. This
  // covers a window that was gone before and a failed call.
  m_window = HWND();
  return destroyed ? 0 : kStatusFailed;
}

LRESULT Window::OnCreate(HWND, CREATESTRUCTA*) { return 0; }

void Window::OnDestroy() {}

LRESULT Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

void Window::OnParentDestroy() { BroadcastParentDestroy(); }

Status Window::Create(LPCSTR className, LPCSTR text, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                      HWND parent, Window* creationObject, UINT menuOrId) {
  // WM_CREATE arrives inside this call, so for a class that uses CommonWndProc, OnCreate has
  // already run when it returns.
  const HWND window = CreateWindowExA(exStyle, className, text, style, x, y, width, height, parent,
                                      HMENU(menuOrId), ModuleInstance(), creationObject ? creationObject : this);
  if (!window) {
    return kStatusFailed;
  }
  m_window = window;
  return 0;
}

LRESULT Window::DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void Window::BroadcastParentDestroy() {
  const UINT message = ParentDestroyMessage();
  if (!m_window || !message) {
    return;
  }
  HWND child = GetWindow(m_window, GW_CHILD);
  while (child) {
    const HWND next = GetWindow(child, GW_HWNDNEXT);
    SendMessageA(child, message, 0, 0);
    child = next;
  }
}

void Window::CenterOnOwner(HWND around) {
  const bool isChild = (GetWindowLongPtrA(m_window, GWL_STYLE) & WS_CHILD) != 0;
  const HWND parent = GetParent(m_window);
  if (!around) {
    around = isChild ? parent : GetWindow(m_window, GW_OWNER);
  }
  RECT bounds{};
  RECT reference{};
  if (isChild) {
    GetClientRect(parent, &bounds);
    GetClientRect(around, &reference);
    // SetWindowPos places a child in its parent's client coordinates, so the reference rectangle
    // is mapped there; the 2 counts its two corner points.
    MapWindowPoints(around, parent, reinterpret_cast<POINT*>(&reference), 2);
  } else {
    // A hidden or minimised owner has no useful place on screen, so the work area takes over as
    // the reference.
    if (around && (!IsWindowVisible(around) || IsIconic(around))) {
      around = HWND();
    }
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &bounds, 0);
    if (around) {
      GetWindowRect(around, &reference);
    } else {
      reference = bounds;
    }
  }
  RECT own{};
  GetWindowRect(m_window, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // A reference from 100 to 500 and a width of 200 give 300 - 100 = 200.
  int x = (reference.left + reference.right) / 2 - width / 2;
  int y = (reference.top + reference.bottom) / 2 - height / 2;
  // Centring a width of 1000 in bounds from 0 to 800 gives 400 - 500 = -100, which becomes 0 and
  // keeps the left edge in view.
  if (x < bounds.left) {
    x = bounds.left;
  } else if (x + width > bounds.right) {
    x = bounds.right - width;
  }
  if (y < bounds.top) {
    y = bounds.top;
  } else if (y + height > bounds.bottom) {
    y = bounds.bottom - height;
  }
  SetWindowPos(m_window, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::InvalidateClientArea(BOOL erase) {
  RECT client{};
  GetClientRect(m_window, &client);
  InvalidateRect(m_window, &client, erase);
}

Window* Window::FromHandle(HWND window) {
  return reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWL_USERDATA));
}

LRESULT CALLBACK Window::CommonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* object = FromHandle(window);
  const UINT parentDestroy = ParentDestroyMessage();
  // The zero test matters: WM_NULL is message 0 and would otherwise match when there is no module
  // context.
  if (parentDestroy && message == parentDestroy) {
    if (object) {
      object->OnParentDestroy();
    }
    return 0;
  }
  // Messages sent before WM_CREATE, such as WM_NCCREATE, find no object yet and fall through to
  // DefWindowProcA.
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    object = static_cast<Window*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
    if (!object) {
      return DefWindowProcA(window, message, wParam, lParam);
    }
    object->m_window = window;
    return object->OnCreate(window, create);
  }
  if (message == WM_DESTROY) {
    if (object) {
      // Runs while the handle and user data are still in place, as SubclassWindow::Detach needs
      // the handle. Clearing both afterwards sends late messages such as WM_NCDESTROY to
      // DefWindowProcA and keeps the destructor from destroying the window again.
      object->OnDestroy();
      SetWindowLongPtrA(window, GWL_USERDATA, 0);
      object->m_window = HWND();
    }
    return 0;
  }
  return object ? object->WindowProc(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

void RefreshCaptureCursor(HWND window, int x, int y) {
  // Windows sends no WM_SETCURSOR while the mouse is captured, so the hit test and the cursor
  // message are sent by hand.
  if (GetCapture() != window) {
    return;
  }
  POINT point{x, y};
  // WM_NCHITTEST takes screen coordinates.
  ClientToScreen(window, &point);
  const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(WORD(point.x), WORD(point.y)));
  SendMessageA(window, WM_SETCURSOR, static_cast<WPARAM>(window.value), MAKELPARAM(WORD(hit), WM_MOUSEMOVE));
}

void ResizeToClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // A client rectangle starts at 0, 0, so right and bottom are the width and height.
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.right), WORD(client.bottom)));
}
