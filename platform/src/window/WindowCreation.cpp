// CreateWindowExA and DestroyWindow: the order of the creation and
// destruction messages, and what a window's thread leaves behind.
#include <algorithm>
#include <unordered_set>

#include "kernel/ThreadState.h"
#include "driver/DriverEndpoint.h"
#include "handover/HandOver.h"
#include "mdi/MdiClient.h"
#include "messages/QueueRegistry.h"
#include "platform/menus.h"
#include "platform/resources.h"
#include "window/MessageRouter.h"
#include "window/WindowEvents.h"
#include "window/WindowTree.h"

using platform::Window;
using platform::WindowTree;

namespace {
// Where the next default-placed top-level window goes: each one a step down
// and right of the last, back to the corner when it would leave the screen.
POINT NextDefaultPosition(int width, int height) {
  static int step = 0;
  constexpr int kStep = 26;
  int x = step * kStep;
  if (x + width / 2 > GetSystemMetrics(SM_CXSCREEN) || x + height / 2 > GetSystemMetrics(SM_CYSCREEN)) {
    step = 0;
    x = 0;
  }
  ++step;
  return POINT{x, x};
}

// Windows of a thread that ends go with it, without messages: nobody is left
// to answer them.
void WatchThreadEnd() {
  thread_local bool watched = false;
  if (watched) return;
  watched = true;
  platform::QueueRegistry::Current();
  DWORD threadId = GetCurrentThreadId();
  platform::ThreadState::Current().AtExit([threadId] {
    for (HWND window : WindowTree::WindowsOfThread(threadId)) platform::WindowEvents::Forget(window);
    platform::MessageRouter::Instance().ThreadEnded(threadId);
  });
}

void ResolveDefaults(CREATESTRUCTA& create, bool child) {
  if (create.cx == CW_USEDEFAULT || create.cy == CW_USEDEFAULT) {
    if (child) {
      create.cx = create.cx == CW_USEDEFAULT ? 0 : create.cx;
      create.cy = 0;
    } else {
      create.cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
      create.cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }
  }
  if (create.x == CW_USEDEFAULT) {
    if (child) {
      create.x = 0;
      create.y = 0;
    } else {
      POINT at = NextDefaultPosition(create.cx, create.cy);
      create.x = at.x;
      create.y = at.y;
    }
  }
}
}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if ((exStyle & WS_EX_MDICHILD) != 0) {
    // A document window of a client is made by the client, which lists it.
    MDICREATESTRUCTA create{className, windowName, HANDLE(instance), x, y, width, height, style,
                            reinterpret_cast<LPARAM>(param)};
    if (HWND made; platform::MdiClient::CreateFromCall(parent, create, exStyle, &made)) return made;
  }
  auto windowClass = platform::ClassTable::Find(className, instance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  // Other processes of this user may look for a top-level window.
  // Other processes of this user may look for a top-level window, and a
  // test driver may ask for the desktop once there is one.
  if (!child) {
    platform::StartHandOverServer();
    platform::StartDriverEndpoint();
  }
  HWND desktop = WindowTree::Desktop();
  if (child && (!parent || parent == desktop)) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  HWND owner;
  if (parent && parent != desktop) {
    std::lock_guard lock(WindowTree::Lock());
    auto parentWindow = WindowTree::FindOrFail(parent);
    if (parentWindow == nullptr) return nullptr;
    if (parentWindow->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A top-level window given a parent is owned by that parent's top-level
    // window, and joins it in the topmost band, so that it stays above it.
    if (!child) {
      owner = GetAncestor(parent, GA_ROOT);
      if (auto ownerWindow = WindowTree::Find(owner); ownerWindow && (ownerWindow->exStyle & WS_EX_TOPMOST) != 0) {
        exStyle |= WS_EX_TOPMOST;
      }
    }
  }
  WatchThreadEnd();

  CREATESTRUCTA create{param, instance, menu, child ? parent : owner, height, width, y, x,
                       static_cast<LONG>(style), windowName, className, exStyle};
  ResolveDefaults(create, child);

  auto window = std::make_shared<Window>();
  window->threadId = GetCurrentThreadId();
  window->windowClass = windowClass;
  window->proc = windowClass->proc;
  // Visibility comes at the end, through ShowWindow, so it sends its messages.
  window->style = style & ~WS_VISIBLE;
  if (!child) window->style |= WS_CLIPSIBLINGS;
  if (!child && (style & WS_POPUP) == 0) window->style |= WS_CAPTION;
  window->exStyle = exStyle;
  if (!child && ((style & WS_THICKFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0 ||
                 ((style & WS_DLGFRAME) != 0 && (style & WS_BORDER) == 0))) {
    window->exStyle |= WS_EX_WINDOWEDGE;
  }
  if (child) {
    window->id = static_cast<LONG_PTR>(menu.raw());
  } else {
    // A top-level window given no menu gets its own copy of the class menu.
    if (!menu && (windowClass->menuId != 0 || !windowClass->menuName.empty())) {
      LPCSTR name = windowClass->menuId != 0 ? MAKEINTRESOURCEA(windowClass->menuId) : windowClass->menuName.c_str();
      menu = LoadMenuA(windowClass->instance, name);
      create.hMenu = menu;
    }
    window->menu = menu;
  }
  window->instance = instance;
  window->owner = owner;
  window->text = windowName != nullptr && !IS_INTRESOURCE(windowName) ? windowName : "";
  window->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  window->rect = RECT{create.x, create.y, create.x + create.cx, create.y + create.cy};
  window->client = window->rect;
  HWND handle;
  {
    std::lock_guard lock(WindowTree::Lock());
    handle = WindowTree::Insert(window);
    WindowTree::Link(*window, child ? parent : desktop, child ? HWND_BOTTOM : HWND_TOP);
  }
  ++windowClass->windows;

  if (!child) {
    MINMAXINFO limits = platform::WindowEvents::MinMaxInfo(handle);
    if ((style & WS_THICKFRAME) != 0 || !(style & WS_POPUP)) {
      create.cx = std::clamp<int>(create.cx, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
      create.cy = std::clamp<int>(create.cy, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
      std::lock_guard lock(WindowTree::Lock());
      window->rect.right = window->rect.left + create.cx;
      window->rect.bottom = window->rect.top + create.cy;
    }
  }
  if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    platform::WindowEvents::Destroy(handle, false);
    return nullptr;
  }
  platform::WindowEvents::CalcClient(handle);
  if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  platform::WindowEvents::SendSizeAndMove(handle);
  if (child && (exStyle & WS_EX_NOPARENTNOTIFY) == 0) platform::WindowEvents::NotifyParents(handle, WM_CREATE);
  if (!IsWindow(handle)) return nullptr;
  if ((style & WS_VISIBLE) != 0) {
    int show = (style & WS_MAXIMIZE) != 0 ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) != 0 ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(handle, show);
  }
  return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
  DWORD owner = 0;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr || !found->parent) {
      if (found != nullptr) SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (found->destroying && found->teardownSent) return TRUE;
    owner = found->threadId;
  }
  if (owner != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  platform::WindowEvents::Destroy(window, true);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  return found != nullptr ? TRUE : FALSE;
}

HWND GetDesktopWindow() { return WindowTree::Desktop(); }

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return 0;
  if (processId != nullptr) *processId = GetCurrentProcessId();
  return found->threadId;
}
