/*
 * Sends the messages that go with a window's size, its place and its end, and keeps the window
 * tree in step with the answers. The methods share one pattern: copy what is needed under the tree
 * lock, release it, send the message, then look the window up again, because a handler may have
 * changed or destroyed it. Destruction runs from notices and hiding, through WM_DESTROY and
 * WM_NCDESTROY, to Forget, which removes the window from the tree and drops what still refers to
 * it.
 */
#include "window/WindowEvents.h"

#include <algorithm>

#include "messages/QueueRegistry.h"
#include "platform/menus.h"
#include "window/Activation.h"
#include "window/Caret.h"
#include "window/InputState.h"
#include "window/WindowFrame.h"
#include "window/WindowTree.h"

namespace platform {

// Fills in the system's defaults and lets the window procedure change them. CreateWindowExA calls
// this before WM_NCCREATE, so a procedure can get WM_GETMINMAXINFO before it has set up its own
// data.
MINMAXINFO WindowEvents::MinMaxInfo(HWND window) {
  int frame = GetSystemMetrics(SM_CXFRAME);
  MINMAXINFO info{};
  info.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
  // With a frame of 4 and a screen 1024 wide, the window runs from -4 for 1032 pixels to 1028,
  // which puts its frame just off the screen.
  info.ptMaxPosition = POINT{-frame, -frame};
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

// Asks the window procedure to turn the window rectangle into the client rectangle and stores the
// answer. When position is given, oldWindow and oldClient must be given too, as they are read
// without a test.
void WindowEvents::CalcClient(HWND window, const RECT* oldWindow, const RECT* oldClient, WINDOWPOS* position) {
  NCCALCSIZE_PARAMS params{};
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return;
    params.rgrc[0] = found->rect;
  }
  if (position != nullptr) {
    params.rgrc[1] = *oldWindow;
    params.rgrc[2] = *oldClient;
    params.lppos = position;
    SendMessageA(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  } else {
    SendMessageA(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params.rgrc[0]));
  }
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  if (found == nullptr) return;
  RECT client = params.rgrc[0];
  // A window smaller than its frame could get a client area with right before left. It is cut to
  // zero width or height instead.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  found->client = client;
}

void WindowEvents::SendSizeAndMove(HWND window) {
  SendSize(window);
  SendMove(window);
}

void WindowEvents::SendSize(HWND window) {
  RECT client;
  DWORD style;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return;
    client = found->client;
    style = found->style;
  }
  // The minimized style is tested first, so a window with both styles reports SIZE_MINIMIZED.
  WPARAM kind = (style & WS_MINIMIZE) != 0 ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) != 0 ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessageA(window, WM_SIZE, kind,
               MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
}

void WindowEvents::SendMove(HWND window) {
  RECT client;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return;
    client = found->client;
  }
  // Each coordinate is cut to 16 bits: -4 travels as 0xFFFC, and the receiver has to read it as
  // signed to get -4 back.
  SendMessageA(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
}

namespace {
// The parent a notice from this child goes to; null when the chain ends.
HWND NoticeParent(HWND child, LONG_PTR* id) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(child);
  if (found == nullptr || (found->style & WS_CHILD) == 0 || (found->exStyle & WS_EX_NOPARENTNOTIFY) != 0) return nullptr;
  *id = found->id;
  return found->parent;
}
}  // namespace

void WindowEvents::NotifyParents(HWND window, UINT event) {
  LONG_PTR id;
  // Walks up the chain of parents. The id is that of the direct child at each step, while lParam
  // names the window where the event began. A parent destroyed by its handler is no longer found,
  // which ends the walk.
  for (HWND child = window, parent; (parent = NoticeParent(child, &id)); child = parent) {
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(id)),
                 static_cast<LPARAM>(window.raw()));
  }
}

void WindowEvents::NotifyParentsOfPress(HWND window, UINT downMessage, POINT screen) {
  LONG_PTR id;
  for (HWND child = window, parent; (parent = NoticeParent(child, &id)); child = parent) {
    // Starts from the screen position at each step, since every parent needs the point in its own
    // client coordinates.
    POINT at = screen;
    ScreenToClient(parent, &at);
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(downMessage), static_cast<WORD>(id)),
                 MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
  }
}

namespace {
// Returns a copy, so callers can send messages and destroy children while walking the list.
std::vector<HWND> ChildrenOf(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  return found != nullptr ? found->children : std::vector<HWND>{};
}

std::vector<HWND> OwnedBy(HWND window) {
  std::vector<HWND> owned;
  for (HWND top : ChildrenOf(WindowTree::Desktop())) {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(top);
    if (found != nullptr && found->owner == window) owned.push_back(top);
  }
  return owned;
}

// Marks a window before its children, so CreateWindowExA already refuses new children when the
// list is read.
void MarkDestroying(HWND window) {
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return;
    found->destroying = true;
  }
  for (HWND child : ChildrenOf(window)) MarkDestroying(child);
}

void MarkTeardownSent(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  if (auto found = WindowTree::Find(window)) found->teardownSent = true;
}

void SendDestroy(HWND window) {
  // The mark goes on before the message, so a DestroyWindow call from the handler returns at once
  // and doesn't start over.
  MarkTeardownSent(window);
  SendMessageA(window, WM_DESTROY, 0, 0);
  // Read after the parent's WM_DESTROY, so children its handler has already destroyed are not in
  // the list.
  for (HWND child : ChildrenOf(window)) SendDestroy(child);
}

void SendNcDestroy(HWND window) {
  MarkTeardownSent(window);
  // Children go first here, the reverse of WM_DESTROY, so a parent gets its WM_NCDESTROY after
  // theirs.
  for (HWND child : ChildrenOf(window)) SendNcDestroy(child);
  SendMessageA(window, WM_NCDESTROY, 0, 0);
  WindowEvents::Forget(window);
}
}  // namespace

void WindowEvents::Destroy(HWND window, bool notify) {
  // Without notify, as when WM_NCCREATE was refused, the window gets WM_NCDESTROY but no
  // WM_DESTROY, and its parents hear nothing.
  if (!notify) {
    MarkDestroying(window);
    SendNcDestroy(window);
    return;
  }
  NotifyParents(window, WM_DESTROY);
  if (IsWindowVisible(window)) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Owned windows go while their owner still exists. DestroyWindow refuses those of other threads;
  // Forget later clears their owner.
  for (HWND owned : OwnedBy(window)) DestroyWindow(owned);
  Activation::WindowGoing(window);
  MarkDestroying(window);
  SendDestroy(window);
  SendNcDestroy(window);
}

// Removes a window and its children without sending them messages. A second call for the same
// window finds nothing and returns.
void WindowEvents::Forget(HWND window) {
  for (HWND child : ChildrenOf(window)) Forget(child);
  std::shared_ptr<Window> found;
  {
    std::lock_guard lock(WindowTree::Lock());
    found = WindowTree::Find(window);
    if (found == nullptr) return;
    WindowTree::Unlink(*found);
    WindowTree::Remove(window);
    InputState::Get().Forget(window);
    // Owned windows outlive their owner only as unowned ones.
    for (HWND top : WindowTree::Find(WindowTree::Desktop())->children) {
      if (auto owned = WindowTree::Find(top); owned != nullptr && owned->owner == window) owned->owner = nullptr;
    }
  }
  // Balances the count raised in CreateWindowExA. The shared pointer keeps the window's data valid
  // after its removal from the tree.
  --found->windowClass->windows;
  // The menu bar goes with its window; one taken off with SetMenu stays.
  if (found->menu && (found->style & WS_CHILD) == 0) DestroyMenu(found->menu);
  // Timers are in the queue of the window's own thread, so that thread's id is used.
  if (auto queue = QueueRegistry::Find(found->threadId)) queue->KillWindowTimers(window);
  Caret::OwnerGone(window);
}

}  // namespace platform
