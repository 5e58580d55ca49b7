/*
 * Follows a button press from down to release and scrolls the window while a drag stays outside
 * it. HandleMessage feeds OnMouseMessage, which routes to OnPress, DragMove and EndPress; these
 * report to the owner through OnMouse. When the pointer leaves the client area, DragMove can
 * install the tracker as the application's modal filter, and OnAutoScrollTick then does the timed
 * scrolling until StopAutoScroll removes it. Cancel replays the held button's release with
 * m_cancelling set, so cancels and releases end a press on the same path.
 */
#include "framework/controls/input/MouseTracker.h"

#include <cstdint>

#include "framework/core/menus/DrawHelpers.h"
#include "framework/core/windows/Window.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "platform/timers.h"

namespace {

constexpr int kSlop = 2;

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
}
bool IsButtonUp(UINT message) {
  return message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
}
bool IsDoubleClick(UINT message) {
  return message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
}
// Indexed by the button number of ButtonOf: left, middle, right.
constexpr UINT kReleaseOf[3] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};


// The edges are 64-bit because callers add m_bounds to client coordinates, and such sums need not
// fit in an int.
bool Inside(int64_t left, int64_t top, int64_t right, int64_t bottom, int x, int y) {
  return x >= left && x < right && y >= top && y < bottom;
}

}  // namespace

int ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return 0;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return 2;
    default: return -1;
  }
}

bool LeavesSlopBox(POINT press, int x, int y) {
  // For a press at 10, 8 to 11 stay inside, while 7 and 12 leave the box.
  return x < press.x - kSlop || x >= press.x + kSlop || y < press.y - kSlop || y >= press.y + kSlop;
}

uint32_t PassBit(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return 0x1;
    case WM_MBUTTONDOWN: return 0x2;
    case WM_RBUTTONDOWN: return 0x4;
    case WM_LBUTTONUP: return 0x8;
    case WM_MBUTTONUP: return 0x10;
    case WM_RBUTTONUP: return 0x20;
    case WM_MOUSEMOVE: return 0x40;
    case WM_LBUTTONDBLCLK: return 0x80;
    case WM_MBUTTONDBLCLK: return 0x100;
    case WM_RBUTTONDBLCLK: return 0x200;
    default: return 0;
  }
}

uint32_t ChordBit(uint32_t state, UINT message) {
  // Rows: held left, middle, right; columns: L, M, R down, then L, M, R double click.
  static constexpr uint32_t kBits[3][6] = {
      {0, 0x4, 0x10, 0, 0x400, 0x1000},
      {0x1, 0, 0x20, 0x100, 0, 0x2000},
      {0x2, 0x8, 0, 0x200, 0x800, 0},
  };
  // The owner's high half is masked off first, so the whole m_state can be passed in. With left
  // held (1 or 2), a right press gives 0x10. The zeros on the diagonals are the held button
  // itself, which can never form a chord.
  const uint32_t press = state & 0xFFFF;
  if (press < 1 || press > 6) {
    return 0;
  }
  const int held = static_cast<int>((press - 1) / 2);
  if (IsButtonDown(message)) {
    return kBits[held][ButtonOf(message)];
  }
  if (IsDoubleClick(message)) {
    return kBits[held][3 + ButtonOf(message)];
  }
  return 0;
}

uint32_t MouseKeys(WPARAM wParam) {
  // The five low bits are the mouse buttons, Shift and Control. Windows does not report Alt in
  // wParam, so it comes from GetKeyState, which is negative while the key is down.
  uint32_t keys = static_cast<uint32_t>(wParam) & 0x1F;
  if (GetKeyState(VK_MENU) < 0) {
    keys |= 32;
  }
  return keys;
}

MouseTracker::MouseTracker(uint32_t flags, float speedScale) : m_flags(flags), m_speedScale(speedScale) {}

// The application may still hold this object as its modal filter, so it must be taken out before
// the memory goes.
MouseTracker::~MouseTracker() { StopAutoScroll(); }

int32_t MouseTracker::HitTest(HWND, int, int) { return 0; }
HCURSOR MouseTracker::CursorForHit(HWND, int32_t) { return LoadCursorA(HINSTANCE(), IDC_ARROW); }
// Answering zero means nothing moved, which the tick takes as a reason to end auto-scrolling once
// the pointer moves.
POINT MouseTracker::ScrollBy(HWND, int, int, uint32_t, int, int) { return POINT{0, 0}; }
// The default refuses every press, so without an override no capture is taken and no drag starts.
BOOL MouseTracker::OnMouse(HWND, UINT, int, int, uint32_t, int32_t) { return 0; }
BOOL MouseTracker::WantsAutoScroll(HWND, int, int, uint32_t) { return 1; }
void MouseTracker::EndAutoScroll(HWND, int, int, uint32_t) {}
BOOL MouseTracker::IsBusy() { return 0; }
void MouseTracker::OnDragStart() {}
BOOL MouseTracker::OnContextMenu(HWND, int, int) { return 0; }

BOOL MouseTracker::IsDragging() const {
  const uint32_t press = PressState();
  return press == kLeftDragging || press == kMiddleDragging || press == kRightDragging;
}

BOOL MouseTracker::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (message >= WM_MOUSEMOVE && message < WM_MOUSEWHEEL) {
    OnMouseMessage(window, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), MouseKeys(wParam));
    return 1;
  }
  switch (message) {
    case WM_CANCELMODE:
      Cancel(window);
      return 0;
    case WM_CAPTURECHANGED:
      // The system tells of a stolen capture this way, not with WM_CANCELMODE.
      if (m_capturing && HWND(static_cast<uint32_t>(lParam)) != window) {
        // Cleared first because the capture is already gone; EndPress then skips its release step.
        m_capturing = 0;
        Cancel(window);
      }
      return 0;
    case WM_SETCURSOR:
      UpdateCursor(window);
      return 1;
    case WM_CONTEXTMENU:
      return OnContextMenu(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_NCHITTEST: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window, &point);
      m_hit = HitTest(window, point.x, point.y);
      return 0;
    }
    case WM_KEYDOWN:
      // Escape is consumed only during a press and otherwise left to the window.
      if (wParam == VK_ESCAPE && PressState() != kIdle) {
        Cancel(window);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

void MouseTracker::UpdateCursor(HWND window) {
  const HCURSOR cursor = IsBusy() ? LoadCursorA(HINSTANCE(), IDC_WAIT) : CursorForHit(window, m_hit);
  if (cursor != GetCursor()) {
    SetCursor(cursor);
  }
}

void MouseTracker::CancelTracking(HWND window) {
  // Unlike Cancel, this acts only while the window still holds the capture that the press took.
  if (m_capturing && GetCapture() == window) {
    Cancel(window);
  }
}

void MouseTracker::OnMouseMessage(HWND window, UINT message, int x, int y, uint32_t keys) {
  // While the owner is busy, a message passes only if its bit is in m_busyPassMask. The release
  // replayed by Cancel goes through the same gate.
  if (IsBusy() && (m_busyPassMask & PassBit(message)) == 0) {
    return;
  }
  const uint32_t press = PressState();
  if (message == WM_MOUSEMOVE) {
    RefreshCaptureCursor(window, x, y);
    m_lastMouse = POINT{x, y};
    if (press == kLeftPending || press == kMiddlePending || press == kRightPending) {
      if (LeavesSlopBox(m_press, x, y)) {
        // Pending plus one is the matching drag state, and the owner's high half is kept. This
        // move only announces the drag; DragMove starts with the next one.
        m_state = (m_state & 0xFFFF0000u) | (press + 1);
        OnDragStart();
      }
    } else if (IsDragging()) {
      DragMove(window, x, y, keys);
    }
    return;
  }
  if (press != kIdle) {
    // 1 and 2 give 0, 3 and 4 give 1, 5 and 6 give 2. Releases of other buttons are swallowed, and
    // their presses reach OnMouse only through m_chordMask, without changing the press state.
    const int held = static_cast<int>((press - 1) / 2);
    if (IsButtonUp(message)) {
      if (ButtonOf(message) == held) {
        EndPress(window, message, x, y, keys);
      }
      return;
    }
    if (ChordBit(m_state, message) & m_chordMask) {
      OnMouse(window, message, x, y, keys, m_hit);
    }
    return;
  }
  if (IsButtonDown(message)) {
    OnPress(window, message, x, y, keys);
  } else if (IsDoubleClick(message)) {
    // With no press held, EndPress amounts to passing the double click to OnMouse, and the state
    // stays idle.
    EndPress(window, message, x, y, keys);
  }
}

void MouseTracker::OnPress(HWND window, UINT message, int x, int y, uint32_t keys) {
  const int button = ButtonOf(message);
  m_press = POINT{x, y};
  m_dragDistance = POINT{0, 0};
  m_accumulatedScroll = POINT{0, 0};
  const uint32_t pending = static_cast<uint32_t>(1 + 2 * button);
  // The state is set before OnMouse, so the handler can already read it; a refusal takes it back.
  // The middle button gives 3 with kPressThenDrag, otherwise 4.
  m_state = (m_state & 0xFFFF0000u) | ((m_flags & kPressThenDrag) ? pending : pending + 1);
  if (!OnMouse(window, message, x, y, keys, m_hit)) {
    m_state &= 0xFFFF0000u;
    return;
  }
  m_pressHit = m_hit;
  const UINT release = kReleaseOf[button];
  // The handler may have made the owner busy. If the mask lets this press through but not its
  // release, OnMouseMessage would later drop the release and the press would never end, so the
  // release is delivered now and no capture is taken.
  if (IsBusy() && (m_busyPassMask & PassBit(message)) && !(m_busyPassMask & PassBit(release))) {
    OnMouse(window, release, x, y, keys, m_hit);
    m_state &= 0xFFFF0000u;
    return;
  }
  m_pressCopy = POINT{x, y};
  m_previousCapture = SetCapture(window);
  m_capturing = 1;
}

void MouseTracker::EndPress(HWND window, UINT message, int x, int y, uint32_t keys) {
  if (m_capturing) {
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED arrives during the call and would
    // otherwise look like a stolen capture and start a cancel.
    m_capturing = 0;
    if (GetCapture() == window) {
      ReleaseCapture();
    }
  }
  StopAutoScroll();
  // During a cancel m_cancelling is already set, so a cancelled right press takes the other branch
  // and opens no menu.
  if (message == WM_RBUTTONUP && m_contextMenuOnRightRelease && !m_cancelling) {
    // Keeps a Cancel made from inside the handler from replaying this release a second time.
    m_cancelling = 1;
    OnMouse(window, message, x, y, keys, m_hit);
    m_cancelling = 0;
    // Tested again because the handler may have cleared it to suppress the menu.
    if (m_contextMenuOnRightRelease) {
      POINT screen{x, y};
      ClientToScreen(window, &screen);
      // SendMessageA returns only after the menu message is handled, so the press must already be
      // over by then.
      m_state &= 0xFFFF0000u;
      SendMessageA(window, WM_CONTEXTMENU, static_cast<WPARAM>(window.value),
                   MAKELPARAM(WORD(screen.x), WORD(screen.y)));
    }
  } else {
    OnMouse(window, message, x, y, keys, m_hit);
  }
  // Cleared after OnMouse, so the handler can still tell from PressState whether a click or a drag
  // ended.
  m_state &= 0xFFFF0000u;
}

void MouseTracker::Cancel(HWND window) {
  const uint32_t press = PressState();
  // The m_cancelling test stops a second cancel raised while the first is being delivered.
  if (press < 1 || press > 6 || m_cancelling) {
    return;
  }
  m_cancelling = 1;
  // States 5 and 6 pick WM_RBUTTONUP. The owner sees an ordinary release at the last known point
  // and can tell it from a real one by m_cancelling.
  OnMouseMessage(window, kReleaseOf[(press - 1) / 2], m_lastMouse.x, m_lastMouse.y, GetModifierFlags());
  m_cancelling = 0;
}

// Sorts the pointer into three zones. Inside the client area the drag is a plain one; outside it
// but within the margin given by m_bounds auto-scrolling may run; farther out it ends. OnMouse
// gets the move in each zone, except on the move that starts auto-scrolling, after which the tick
// delivers it.
void MouseTracker::DragMove(HWND window, int x, int y, uint32_t keys) {
  RECT client{};
  GetClientRect(window, &client);
  int64_t left = client.left, top = client.top, right = client.right, bottom = client.bottom;
  const uint32_t axes = m_flags & (kAutoScrollX | kAutoScrollY);
  // With one scrolling axis, the other axis is widened by m_bounds, so leaving across it alone
  // does not count as leaving the client area.
  if (axes == kAutoScrollX) {
    top = int64_t(m_bounds.top) - client.top;
    bottom += m_bounds.bottom;
  } else if (axes == kAutoScrollY) {
    left = int64_t(m_bounds.left) - client.left;
    right += m_bounds.right;
  }
  const bool ctrlStops = (keys & MK_CONTROL) && !(m_flags & kCtrlKeepsAutoScroll);
  if (Inside(left, top, right, bottom, x, y) || ctrlStops || m_autoScrollSuspended) {
    StopAutoScroll();
    // Adds what auto-scrolling already moved: a press at 100, the pointer at 130 and 40
    // accumulated give 70.
    m_dragDistance = POINT{m_accumulatedScroll.x - m_press.x + x, m_accumulatedScroll.y - m_press.y + y};
    if (m_flags & kPan) {
      ScrollBy(window, m_dragDistance.x, m_dragDistance.y, keys, m_press.x, m_press.y);
    }
    OnMouse(window, WM_MOUSEMOVE, x, y, keys, m_hit);
    return;
  }
  if (Inside(left + m_bounds.left, top + m_bounds.top, right + m_bounds.right, bottom + m_bounds.bottom, x,
             y)) {
    if (m_autoScrolling) {
      OnMouse(window, WM_MOUSEMOVE, x, y, keys, m_hit);
      m_autoScrollPoint = POINT{x, y};
      return;
    }
    if (axes != 0) {
      m_autoScrollPoint = m_autoScrollStart = POINT{x, y};
      // Without kPan each auto-scroll counts from zero; a pan keeps its total so that the content
      // does not jump.
      if (!(m_flags & kPan)) {
        m_dragDistance = m_accumulatedScroll = POINT{0, 0};
      }
      m_autoScrollKeys = keys;
      // Set back a full interval so that the first tick scrolls at once.
      m_lastTick = timeGetTime() - m_tickInterval;
      if (WantsAutoScroll(window, x, y, keys)) {
        StartAutoScroll(window);
        return;
      }
    }
    OnMouse(window, WM_MOUSEMOVE, x, y, keys, m_hit);
    return;
  }
  if (m_autoScrolling) {
    StopAutoScroll();
    // This is the one exit that calls EndAutoScroll; coming back inside or releasing the button
    // just stops the scrolling.
    EndAutoScroll(window, x, y, keys);
  }
  OnMouse(window, WM_MOUSEMOVE, x, y, keys, m_hit);
}

void MouseTracker::StartAutoScroll(HWND window) {
  Application* application = Application::Get();
  // Without an application nothing is installed and m_autoScrolling stays false, so the drag goes
  // on with plain moves.
  if (!application) {
    return;
  }
  application->SetModalFilter(this, static_cast<LPARAM>(window.value));
  m_autoScrolling = true;
}

void MouseTracker::StopAutoScroll() {
  // A tracker that is not scrolling must not clear the filter, which could belong to someone else.
  if (!m_autoScrolling) {
    return;
  }
  m_autoScrolling = false;
  if (Application* application = Application::Get()) {
    application->SetModalFilter(nullptr, 0);
  }
}

HWND MouseTracker::AutoScrollWindow() const { return HWND(static_cast<uint32_t>(filterValue)); }

BOOL MouseTracker::OnAutoScrollTick(MSG* message) {
  const HWND window = AutoScrollWindow();
  const BOOL idleAnswer = message ? 0 : 1;
  const DWORD now = timeGetTime();
  // Unsigned subtraction stays correct when timeGetTime wraps round to zero.
  const DWORD elapsed = now - m_lastTick;
  if (elapsed < m_tickInterval) {
    // Between ticks a pointer that moved is still reported, once for each new position.
    if (m_lastMouse.x != m_lastForwarded.x || m_lastMouse.y != m_lastForwarded.y) {
      m_lastForwarded = m_lastMouse;
      OnMouse(window, WM_MOUSEMOVE, m_lastMouse.x, m_lastMouse.y, GetModifierFlags(), m_hit);
    } else if (!message) {
      // Nothing to deliver before the tick: sleep until input or the tick.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, m_tickInterval - elapsed, QS_ALLINPUT);
    }
    return idleAnswer;
  }
  m_lastTick = now;
  RECT client{};
  GetClientRect(window, &client);
  const POINT point = m_autoScrollPoint;
  const bool inside =
      point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
  const bool ctrlStops = (GetModifierFlags() & MK_CONTROL) && !(m_flags & kCtrlKeepsAutoScroll);
  if (inside || ctrlStops || m_autoScrollSuspended) {
    StopAutoScroll();
    return 0;
  }
  // Fixed point with 1024 as one, so a scale of 0.5 gives 512.
  const int64_t speed = static_cast<int64_t>(m_speedScale * 1024.0);
  const bool both = (m_flags & (kAutoScrollX | kAutoScrollY)) == (kAutoScrollX | kAutoScrollY);
  auto outside = [](int v, int low, int high) -> int64_t {
    return v < low ? int64_t(low) - v : v > high ? int64_t(v) - high : 0;
  };
  // One axis: the pointer's own coordinate when it lies between the edges.
  auto axis = [&](int v, int low, int high, int64_t cross, int pressAt, int accumulated) -> int {
    // Past an edge the result is that edge's distance from the press plus a step scaled by the
    // overshoot. With edges 0 and 300, a press at 100, the pointer at 320 and speed 512, the step
    // is 512 * 20 / 1024 = 10 and the result 300 - 100 + 10 = 210. If just one axis scrolls, cross
    // adds the overshoot on the other axis and so speeds it up.
    if (v <= low || v >= high) {
      const int direction = v <= low ? -1 : 1;
      const int64_t distance = (v <= low ? int64_t(low) - v : int64_t(v) - high) + cross;
      const int64_t step = speed * distance / 1024 * direction;
      return static_cast<int>((direction > 0 ? int64_t(high) - low : 0) - pressAt + accumulated + step);
    }
    return v - pressAt + accumulated;
  };
  if (m_flags & kAutoScrollX) {
    const int64_t cross = both ? 0 : outside(point.y, client.top, client.bottom);
    m_dragDistance.x = axis(point.x, client.left, client.right, cross, m_press.x, m_accumulatedScroll.x);
  }
  if (m_flags & kAutoScrollY) {
    const int64_t cross = both ? 0 : outside(point.x, client.left, client.right);
    m_dragDistance.y = axis(point.y, client.top, client.bottom, cross, m_press.y, m_accumulatedScroll.y);
  }
  const POINT scrolled = ScrollBy(window, m_dragDistance.x, m_dragDistance.y, m_autoScrollKeys, m_press.x, m_press.y);
  const bool nothingScrolled = scrolled.x == 0 && scrolled.y == 0;
  // If nothing scrolled, a resting pointer leaves auto-scrolling on, while a moved one gets its
  // move delivered and then stops it.
  if (m_lastMouse.x == m_lastForwarded.x && m_lastMouse.y == m_lastForwarded.y && nothingScrolled) {
    return idleAnswer;
  }
  m_lastForwarded = m_lastMouse;
  OnMouse(window, WM_MOUSEMOVE, m_lastMouse.x, m_lastMouse.y, GetModifierFlags(), m_hit);
  if (nothingScrolled) {
    StopAutoScroll();
    return 0;
  }
  // Adds what ScrollBy reports rather than what was asked for, so the total stays true when the
  // content reaches its end.
  m_accumulatedScroll.x += scrolled.x;
  m_accumulatedScroll.y += scrolled.y;
  return idleAnswer;
}
