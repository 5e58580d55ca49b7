/*
 * Moves activation and focus between windows and sends the messages that go with each move. Both
 * live in InputState under the window tree's lock, which is taken briefly to read or change them
 * and let go before this code sends a message. Window procedures can therefore change the state,
 * or destroy windows, in the middle of a move, and the code looks again after sending where that
 * matters. SetFocus activates the root window first, and WindowGoing clears the focus before it
 * passes activation on.
 */
#include "window/Activation.h"
#include "handover/HandOver.h"

#include "window/InputState.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
HWND ActiveNow() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().active;
}

HWND FocusNow() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().focus;
}

// The next window to activate when this one goes: its owner, else the top
// visible top-level window of the same thread.
HWND Successor(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto going = WindowTree::Find(window);
  if (going == nullptr) return nullptr;
  // A visible owner wins over every other window, wherever it stands in the order.
  if (auto owner = WindowTree::Find(going->owner); owner != nullptr && (owner->style & WS_VISIBLE) != 0) {
    return owner->handle;
  }
  for (HWND top : WindowTree::Find(WindowTree::Desktop())->children) {
    auto candidate = WindowTree::Find(top);
    // Masking both bits and comparing with WS_VISIBLE accepts only windows that are visible and
    // not disabled.
    if (top != window && candidate != nullptr && candidate->threadId == going->threadId &&
        (candidate->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE && !candidate->destroying) {
      return top;
    }
  }
  return nullptr;
}
}  // namespace

// Returns the window that was active before. A null window leaves the program with no active one.
HWND Activation::Activate(HWND window, WORD state) {
  HWND old = ActiveNow();
  if (old == window) return old;
  if (old) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), static_cast<LPARAM>(window.raw()));
  }
  {
    // Stored between the two sets of messages: while the old window is told it goes inactive it
    // still counts as the active one, and the new one already does when its own messages arrive.
    std::lock_guard lock(WindowTree::Lock());
    InputState::Get().active = window;
  }
  if (!old && window) SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
  // The old window may have been destroyed by its own handlers above, so it is checked again.
  if (old && !window && IsWindow(old)) SendMessageA(old, WM_ACTIVATEAPP, FALSE, 0);
  if (!window) {
    if (HWND focus = FocusNow(); focus && IsChild(old, focus)) SetFocus(nullptr);
    return old;
  }
  if (GetWindow(window, GW_HWNDFIRST) != window) {
    // SWP_NOACTIVATE keeps the raise from starting another activation inside this one.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
  SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(state, IsIconic(window) ? 1 : 0), static_cast<LPARAM>(old.raw()));
  return old;
}

HWND Activation::EnabledPopupOf(HWND owner) {
  std::lock_guard lock(WindowTree::Lock());
  for (HWND top : WindowTree::Find(WindowTree::Desktop())->children) {
    auto candidate = WindowTree::Find(top);
    if (candidate == nullptr || candidate->destroying ||
        (candidate->style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) {
      continue;
    }
    constexpr int kMostLinks = 64;
    HWND link = candidate->owner;
    // Climbs the owners of each candidate. For a box owned by a palette owned by the frame, the
    // links are the palette, then the frame, and the box is returned. The cap ends the walk should
    // the owners form a ring.
    for (int step = 0; link && step < kMostLinks; ++step) {
      if (link == owner) return top;
      auto next = WindowTree::Find(link);
      link = next ? next->owner : HWND();
    }
  }
  return nullptr;
}

void Activation::WindowGoing(HWND window) {
  HWND focus = FocusNow();
  // Done while the window still exists, so it can receive its WM_KILLFOCUS. Only after that does
  // activation move to the successor, or to nothing when there is none.
  if (focus && (focus == window || IsChild(window, focus))) SetFocus(nullptr);
  if (ActiveNow() == window) Activate(Successor(window), WA_ACTIVE);
  if (GetCapture() == window) ReleaseCapture();
}

}  // namespace platform

using platform::Activation;
using platform::InputState;
using platform::WindowTree;

HWND SetActiveWindow(HWND window) {
  if (window && GetAncestor(window, GA_ROOT) != window) window = GetAncestor(window, GA_ROOT);
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return Activation::Activate(window, WA_ACTIVE);
}

HWND GetActiveWindow() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().active;
}

BOOL SetForegroundWindow(HWND window) {
  if (platform::IsRemoteWindow(window)) return platform::SetRemoteForeground(window);
  if (!IsWindow(window)) return FALSE;
  // The result is not looked at: TRUE means the window exists, not that activation moved.
  SetActiveWindow(window);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetFocus(HWND window) {
  if (window) {
    if (!IsWindow(window)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A disabled window, or one inside a disabled window (a frame under a
    // modal box), takes no focus and activates nothing.
    for (HWND at = window; at; at = GetAncestor(at, GA_PARENT)) {
      if (at == GetDesktopWindow()) break;
      if (!IsWindowEnabled(at)) return nullptr;
    }
    HWND top = GetAncestor(window, GA_ROOT);
    // Comes before the focus is read, because a handler of the activation messages may set the
    // focus itself.
    if (GetActiveWindow() != top) Activation::Activate(top, WA_ACTIVE);
  }
  HWND old;
  {
    std::lock_guard lock(WindowTree::Lock());
    old = InputState::Get().focus;
    // Also reached when such a handler has already focused this window; the messages are then not
    // sent twice.
    if (old == window) return old;
    InputState::Get().focus = window;
  }
  if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, static_cast<WPARAM>(window.raw()), 0);
  // The handler of WM_KILLFOCUS may have moved the focus on. The window is told it has the focus
  // only if it still does.
  if (window && GetFocus() == window) SendMessageA(window, WM_SETFOCUS, static_cast<WPARAM>(old.raw()), 0);
  return old;
}

HWND GetFocus() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().focus;
}
