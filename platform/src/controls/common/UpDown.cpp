// The up-down control: an up and a down arrow stepping a position inside a
// range, repeating while an arrow is held, with an optional buddy window at
// whose right edge it sits and whose Up and Down keys it takes.
#include <algorithm>
#include <map>
#include <mutex>

#include "controls/ControlCommon.h"
#include "controls/common/ViewClasses.h"
#include "platform/gdi.h"

namespace platform {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatDelay = 500;
constexpr UINT kRepeatDelay = 100;

struct UpDownState {
  // The default range runs backwards, from 100 down to 0.
  int minimum = 100;
  int maximum = 0;
  int position = 0;
  HWND buddy{};
  // +1 while the up arrow is held, -1 for the down arrow.
  int pressed = 0;
};

UpDownState* State(HWND window) { return reinterpret_cast<UpDownState*>(GetWindowLongPtrA(window, 0)); }

int Clamp(const UpDownState& state, int position) {
  return std::clamp(position, std::min(state.minimum, state.maximum), std::max(state.minimum, state.maximum));
}

// The up arrow moves towards the maximum, whichever end that is.
void Step(HWND window, int arrow) {
  UpDownState* state = State(window);
  NMUPDOWN change{};
  change.iPos = state->position;
  change.iDelta = state->maximum >= state->minimum ? arrow : -arrow;
  if (NotifyParent(window, UDN_DELTAPOS, change.hdr) != 0) return;
  // The parent may have destroyed the control while it was told.
  state = State(window);
  if (state != nullptr) state->position = Clamp(*state, state->position + change.iDelta);
}

int ArrowAt(HWND window, int y) {
  RECT client;
  GetClientRect(window, &client);
  return y < client.bottom / 2 ? 1 : -1;
}

// The buddies whose keys an up-down takes. The buddy's old procedure stays
// known after the up-down lets go of it, for a buddy subclassed again on top
// of ours still calls through us.
struct BuddyHook {
  HWND upDown;
  WNDPROC previous;
};
std::mutex hooksMutex;
std::map<uint32_t, BuddyHook> hooks;

LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  BuddyHook hook;
  {
    std::lock_guard lock(hooksMutex);
    hook = hooks.at(buddy.value);
    if (message == WM_NCDESTROY) hooks.erase(buddy.value);
  }
  if (message == WM_NCDESTROY && hook.upDown != nullptr && State(hook.upDown) != nullptr) {
    State(hook.upDown)->buddy = HWND{};
  }
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && hook.upDown != nullptr) {
    Step(hook.upDown, wParam == VK_UP ? 1 : -1);
    return 0;
  }
  return CallWindowProcA(hook.previous, buddy, message, wParam, lParam);
}

void HookBuddy(HWND window, HWND buddy) {
  std::lock_guard lock(hooksMutex);
  auto found = hooks.find(buddy.value);
  if (found != hooks.end()) {
    found->second.upDown = window;
    return;
  }
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(buddy, GWLP_WNDPROC));
  hooks[buddy.value] = BuddyHook{window, previous};
  SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
}

void UnhookBuddy(HWND window, HWND buddy) {
  std::lock_guard lock(hooksMutex);
  auto found = hooks.find(buddy.value);
  if (found == hooks.end() || found->second.upDown != window) return;
  if (GetWindowLongPtrA(buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(BuddyProc)) {
    SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.previous));
    hooks.erase(found);
  } else {
    found->second.upDown = HWND{};
  }
}

// Takes the right end of the buddy, as wide as the control (a scroll bar's
// width when it was made without one) and as high as the buddy.
void AlignToBuddy(HWND window, HWND buddy) {
  RECT own;
  GetWindowRect(window, &own);
  int width = own.right - own.left;
  if (width == 0) width = GetSystemMetrics(SM_CXVSCROLL);
  RECT place;
  GetWindowRect(buddy, &place);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  int buddyWidth = std::max(0, place.right - place.left - width);
  SetWindowPos(buddy, nullptr, 0, 0, buddyWidth, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(window, nullptr, place.left + buddyWidth, place.top, width, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND SetBuddy(HWND window, HWND buddy) {
  UpDownState* state = State(window);
  HWND old = state->buddy;
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  if (old != nullptr && (style & UDS_ARROWKEYS) != 0) UnhookBuddy(window, old);
  state->buddy = IsWindow(buddy) ? buddy : HWND{};
  if (state->buddy != nullptr) {
    if ((style & UDS_ALIGNRIGHT) != 0) AlignToBuddy(window, state->buddy);
    if ((style & UDS_ARROWKEYS) != 0) HookBuddy(window, state->buddy);
  }
  return old;
}

void Paint(HWND window, const UpDownState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  UINT inactive = IsWindowEnabled(window) ? 0 : DFCS_INACTIVE;
  RECT up{client.left, client.top, client.right, client.bottom / 2};
  RECT down{client.left, client.bottom / 2, client.right, client.bottom};
  DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | inactive | (state.pressed > 0 ? DFCS_PUSHED : 0));
  DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | inactive | (state.pressed < 0 ? DFCS_PUSHED : 0));
  EndPaint(window, &paint);
}

void Release(HWND window, UpDownState& state) {
  KillTimer(window, kRepeatTimer);
  if (state.pressed == 0) return;
  state.pressed = 0;
  InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UpDownState* state = AttachedState<UpDownState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      state->pressed = ArrowAt(window, GET_Y_LPARAM(lParam));
      SetCapture(window);
      InvalidateRect(window, nullptr, FALSE);
      Step(window, state->pressed);
      SetTimer(window, kRepeatTimer, kFirstRepeatDelay, nullptr);
      return 0;
    case WM_TIMER: {
      if (wParam != kRepeatTimer || state->pressed == 0) return 0;
      POINT cursor;
      GetCursorPos(&cursor);
      ScreenToClient(window, &cursor);
      RECT client;
      GetClientRect(window, &client);
      if (PtInRect(&client, cursor) && ArrowAt(window, cursor.y) == state->pressed) Step(window, state->pressed);
      SetTimer(window, kRepeatTimer, kRepeatDelay, nullptr);
      return 0;
    }
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      Release(window, *state);
      return 0;
    case WM_CAPTURECHANGED:
      Release(window, *state);
      return 0;
    case WM_DESTROY:
      if (state->buddy != nullptr && (GetWindowLongA(window, GWL_STYLE) & UDS_ARROWKEYS) != 0) {
        UnhookBuddy(window, state->buddy);
      }
      state->buddy = HWND{};
      return DefWindowProcA(window, message, wParam, lParam);
    case UDM_SETRANGE:
      state->maximum = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      state->minimum = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      state->position = Clamp(*state, state->position);
      return 0;
    case UDM_SETPOS: {
      int old = state->position;
      state->position = Clamp(*state, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
      return old;
    }
    case UDM_GETPOS:
      return MAKELRESULT(static_cast<WORD>(state->position), 0);
    case UDM_SETBUDDY:
      return static_cast<LRESULT>(SetBuddy(window, HWND{static_cast<uint32_t>(wParam)}).value);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
