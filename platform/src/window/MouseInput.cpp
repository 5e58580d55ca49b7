// Mouse input: from a position and buttons to the mouse messages of the
// window under the mouse (or the capture window), with hit testing, cursor
// setting, mouse activation, double clicks and leave tracking.
#include <cstdlib>

#include "messages/HostEvents.h"
#include "platform/desktop.h"
#include "platform/resources.h"
#include "window/Activation.h"
#include "window/InputState.h"
#include "window/WindowEvents.h"
#include "window/WindowHit.h"
#include "window/WindowTree.h"

using platform::InputState;
using platform::WindowTree;

namespace {
struct Target {
  HWND window;
  LRESULT hit;
};

// A time of 0 means now.
DWORD Stamp(DWORD time) { return time != 0 ? time : GetTickCount(); }

POINT CursorNow() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().cursorPos;
}

// The window that gets the mouse now, and what part of it the mouse is on.
Target FindTarget(POINT at) {
  // The capture window gets the mouse wherever it is, as a client hit, and no hit test is sent.
  HWND capture = GetCapture();
  if (capture) return Target{capture, HTCLIENT};
  // Input may come from another thread than the windows': the hit test walks
  // as the receiving thread would.
  HWND window = platform::WindowUnderPoint(at, 0);
  if (!window) return Target{nullptr, HTNOWHERE};
  // A window under a modal box takes no mouse input: it hears of the mouse
  // only as an error hit, for its cursor.
  if (HWND top = GetAncestor(window, GA_ROOT); top && !IsWindowEnabled(top)) return Target{top, HTERROR};
  LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
  return Target{window, hit};
}

// Each coordinate keeps its low 16 bits, so a negative one survives as a signed word: x = -5 is
// stored as 0xFFFB.
LPARAM ScreenLParam(POINT at) { return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)); }

LPARAM ClientLParam(HWND window, POINT at) {
  ScreenToClient(window, &at);
  return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
  std::lock_guard lock(WindowTree::Lock());
  InputState::Get().PostInput(window, message, wParam, lParam, time);
}

// The message to a window's non-client area is the client message moved by
// the distance between WM_MOUSEMOVE and WM_NCMOUSEMOVE.
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

// While the mouse is captured the cursor is left to the capturing window. Otherwise the window is
// asked by WM_SETCURSOR, with the hit code in the low word and the mouse message in the high word.
void SetCursorFor(const Target& target, UINT mouseMessage) {
  if (GetCapture()) return;
  // The bare desktop shows the arrow.
  if (!target.window) {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return;
  }
  SendMessageA(target.window, WM_SETCURSOR, static_cast<WPARAM>(target.window.raw()),
               MAKELPARAM(static_cast<WORD>(target.hit), static_cast<WORD>(mouseMessage)));
}

// Client messages carry key flags and client coordinates, non-client ones the hit code and screen
// coordinates. The offset is 0x200 - 0xA0 = 0x160, so WM_LBUTTONDOWN, 0x201, becomes 0xA1,
// WM_NCLBUTTONDOWN. An error hit posts nothing.
void PostMouse(const Target& target, UINT clientMessage, POINT at, DWORD time) {
  if (!target.window || target.hit == HTERROR) return;
  if (target.hit == HTCLIENT) {
    WPARAM flags;
    {
      std::lock_guard lock(WindowTree::Lock());
      flags = InputState::Get().MouseKeyFlags();
    }
    Post(target.window, clientMessage, flags, ClientLParam(target.window, at), time);
  } else {
    Post(target.window, clientMessage - kNonClientOffset, static_cast<WPARAM>(target.hit), ScreenLParam(at), time);
  }
}

// Moving onto the tracked window's own frame counts as leaving, because only a client hit keeps
// the tracking. The request is cleared before WM_MOUSELEAVE is posted, so each request brings at
// most one.
void CheckLeave(const Target& target, DWORD time) {
  HWND left;
  {
    std::lock_guard lock(WindowTree::Lock());
    InputState& state = InputState::Get();
    if (!state.tracked || (state.tracked == target.window && target.hit == HTCLIENT)) return;
    left = state.tracked;
    state.tracked = nullptr;
  }
  Post(left, WM_MOUSELEAVE, 0, 0, time);
}

// Only the down message is stored; the callers get the release as down + 1 and the double click as
// down + 2, as in 0x201, 0x202 and 0x203 for the left button.
struct ButtonMessages {
  UINT virtualKey;
  UINT down;
};

ButtonMessages MessagesOf(MouseButton button) {
  switch (button) {
    case MouseButton::Right:
      return {VK_RBUTTON, WM_RBUTTONDOWN};
    case MouseButton::Middle:
      return {VK_MBUTTON, WM_MBUTTONDOWN};
    case MouseButton::Left:
    default:
      return {VK_LBUTTON, WM_LBUTTONDOWN};
  }
}

// A press on an inactive top-level window asks WM_MOUSEACTIVATE first;
// answers that eat the click leave it out.
bool ActivateByClick(const Target& target, UINT downMessage) {
  // With the capture held, no window hit or the top-level window already active, the press goes on
  // without a question.
  if (GetCapture() || !target.window) return true;
  HWND top = GetAncestor(target.window, GA_ROOT);
  if (!top || GetActiveWindow() == top) return true;
  LRESULT answer = SendMessageA(target.window, WM_MOUSEACTIVATE, static_cast<WPARAM>(top.raw()),
                                MAKELPARAM(static_cast<WORD>(target.hit), static_cast<WORD>(downMessage)));
  // Activating and passing the click on are separate choices: MA_NOACTIVATE leaves the window
  // inactive, yet the press is still delivered.
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) platform::Activation::Activate(top, WA_CLICKACTIVE);
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Whether this press pairs with the last one into a double click.
bool IsDoubleClick(const Target& target, UINT downMessage, POINT at, DWORD time) {
  // Frame parts take double clicks from any window; the client area does so only when the window
  // class has CS_DBLCLKS.
  bool wantsDouble = target.hit != HTCLIENT;
  if (!wantsDouble) {
    std::lock_guard lock(WindowTree::Lock());
    auto window = WindowTree::Find(target.window);
    wantsDouble = window != nullptr && (window->windowClass->style & CS_DBLCLKS) != 0;
  }
  std::lock_guard lock(WindowTree::Lock());
  InputState& state = InputState::Get();
  InputState::Click& last = state.lastClick;
  // Button, window, time and place must all match. With a double click time of 500, presses at
  // 1000 and 1400 pair, as 400 is within it. The size is halved because it spans both sides of the
  // first press: a width of 4 allows 2 either way.
  bool pairs = wantsDouble && last.message == downMessage && last.window == target.window &&
               time - last.time <= state.doubleClickTime &&
               std::abs(at.x - last.pos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(at.y - last.pos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // A double click ends the pair; a third press starts a new one.
  last = pairs ? InputState::Click{} : InputState::Click{downMessage, target.window, time, at};
  return pairs;
}
}  // namespace

void InjectMouseMove(int x, int y, DWORD time) {
  // Stamped once, so the leave and the move that follow from one input carry the same time.
  time = Stamp(time);
  POINT at{x, y};
  {
    std::lock_guard lock(WindowTree::Lock());
    // Stored before the target is sought, since window procedures asked on the way may read the
    // cursor position.
    InputState::Get().cursorPos = at;
  }
  Target target = FindTarget(at);
  // The old window hears that the mouse left before the new one gets its move.
  CheckLeave(target, time);
  SetCursorFor(target, WM_MOUSEMOVE);
  PostMouse(target, WM_MOUSEMOVE, at, time);
}

// A release only updates the key state, sets the cursor and is posted. A press first passes the
// modal check, activation and the notice to the parents, and any eaten click ends there.
void InjectMouseButton(MouseButton button, bool down, DWORD time) {
  time = Stamp(time);
  ButtonMessages messages = MessagesOf(button);
  POINT at = CursorNow();
  Target target = FindTarget(at);
  {
    std::lock_guard lock(WindowTree::Lock());
    BYTE& key = InputState::Get().keys[messages.virtualKey];
    // Bit 7 says the button is down and bit 0 flips with each press: from 0x00 a press gives 0x81,
    // its release 0x01, the next press 0x80 and its release 0x00.
    key = down ? static_cast<BYTE>((key ^ 0x01) | 0x80) : static_cast<BYTE>(key & ~0x80);
  }
  if (!down) {
    SetCursorFor(target, messages.down + 1);
    PostMouse(target, messages.down + 1, at, time);
    return;
  }
  if (target.hit == HTERROR) {
    // The press brings up the box the user has to answer first.
    SetCursorFor(target, messages.down);
    if (HWND popup = platform::Activation::EnabledPopupOf(target.window)) SetActiveWindow(popup);
    return;
  }
  // An eaten click returns before IsDoubleClick, so it is not remembered as the first half of a
  // pair.
  if (!ActivateByClick(target, messages.down)) return;
  if (!GetCapture() && target.window) platform::WindowEvents::NotifyParentsOfPress(target.window, messages.down, at);
  SetCursorFor(target, messages.down);
  // The call also records this press for the next comparison, so it must run exactly once per
  // press.
  bool isDouble = IsDoubleClick(target, messages.down, at, time);
  PostMouse(target, isDouble ? messages.down + 2 : messages.down, at, time);
}

void InjectMouseWheel(int delta, DWORD time) {
  time = Stamp(time);
  // The wheel goes to the window with the focus, else to the active one, and not to the window
  // under the mouse.
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return;
  WPARAM flags;
  {
    std::lock_guard lock(WindowTree::Lock());
    flags = InputState::Get().MouseKeyFlags();
  }
  // The delta is kept as a signed 16-bit value in the high word: -120 becomes 0xFF88.
  Post(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(static_cast<SHORT>(delta))),
       ScreenLParam(CursorNow()), time);
}

UINT GetDoubleClickTime() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT milliseconds) {
  std::lock_guard lock(WindowTree::Lock());
  InputState::Get().doubleClickTime = milliseconds != 0 ? milliseconds : 500;
  return TRUE;
}

// The window losing the capture is told after the lock is released, as its procedure may call back
// in here. Capturing again for the same window sends nothing, and an unknown window leaves the
// capture as it was.
HWND SetCapture(HWND window) {
  HWND old;
  {
    std::lock_guard lock(WindowTree::Lock());
    if (!WindowTree::FindOrFail(window)) return nullptr;
    old = InputState::Get().capture;
    InputState::Get().capture = window;
  }
  if (old && old != window) SendMessageA(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(window.raw()));
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    std::lock_guard lock(WindowTree::Lock());
    old = InputState::Get().capture;
    InputState::Get().capture = nullptr;
  }
  // The old capture window may be destroyed by now, and then there is nobody to tell.
  if (old && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().capture;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    std::lock_guard lock(WindowTree::Lock());
    InputState& state = InputState::Get();
    // A query writes the current request into the caller's structure and changes nothing.
    if ((track->dwFlags & TME_QUERY) != 0) {
      track->dwFlags = state.tracked ? TME_LEAVE : 0;
      track->hwndTrack = state.tracked;
      return TRUE;
    }
    if (!WindowTree::FindOrFail(track->hwndTrack)) return FALSE;
    // Leave is the one kind of tracking kept here; a request without it succeeds and does nothing.
    if ((track->dwFlags & TME_LEAVE) == 0) return TRUE;
    if ((track->dwFlags & TME_CANCEL) != 0) {
      if (state.tracked == track->hwndTrack) state.tracked = nullptr;
      return TRUE;
    }
    state.tracked = track->hwndTrack;
  }
  // A mouse already elsewhere has left at once.
  POINT at = CursorNow();
  // Looks up the window without WM_NCHITTEST, so no procedure is asked just for this; the client
  // rectangle below decides what part the mouse is on.
  Target target = GetCapture() ? Target{GetCapture(), HTCLIENT} : Target{platform::WindowUnderPoint(at, 0), HTCLIENT};
  if (target.window == track->hwndTrack) {
    RECT client;
    GetClientRect(target.window, &client);
    ScreenToClient(target.window, &at);
    // Over the window's frame the mouse is already outside the client area, and this hit makes
    // CheckLeave post the leave at once.
    if (!PtInRect(&client, at)) target.hit = HTNOWHERE;
  }
  CheckLeave(target, GetTickCount());
  return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track) { return TrackMouseEvent(track); }

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    std::lock_guard lock(WindowTree::Lock());
    old = InputState::Get().cursor;
    InputState::Get().cursor = cursor;
  }
  // The host is told only of a real change, and after the lock is released.
  if (cursor != old) platform::HostCursorChanged();
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard lock(WindowTree::Lock());
  return InputState::Get().cursor;
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  *point = CursorNow();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Takes the path of a real mouse move, so the windows get their messages and the cursor is set
  // for the new place.
  InjectMouseMove(x, y);
  return TRUE;
}
