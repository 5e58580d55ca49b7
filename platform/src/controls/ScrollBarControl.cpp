// The scroll bar class: a bar of its own that tells its parent what the
// user asks, with arrows that repeat while held and a thumb that follows
// the mouse; or a size box by which the parent is sized.
#include <algorithm>

#include "controls/ControlCommon.h"
#include "controls/StandardClasses.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "window/ControlColors.h"
#include "window/ScrollBars.h"

namespace platform {

namespace {
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 50;
// SB_LINEUP is 0, so zero could not stand for "nothing held".
constexpr WORD kNoPart = 0xFFFF;

// The mouse and keyboard code never changes bar.pos. It only tells the parent what was asked for,
// and the position moves when SBM_SETSCROLLINFO sets it. A drag is kept apart in bar.trackPos.
struct ScrollBarState {
  Window::ScrollBar bar;
  // The part held down with the mouse, kNoPart when none.
  WORD pressed = kNoPart;
  // While the thumb is dragged: where along the bar it was grabbed,
  // relative to its start.
  int grab = 0;
};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool IsSizeBox(HWND window) { return (Style(window) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

int Orientation(HWND window) { return (Style(window) & SBS_VERT) != 0 ? SB_VERT : SB_HORZ; }

RECT Area(HWND window) {
  RECT area;
  GetClientRect(window, &area);
  return area;
}

// The state to draw and hit-test with: a dragged thumb shows at its track
// position, a disabled control greyed.
Window::ScrollBar Shown(HWND window, const ScrollBarState& state) {
  // Works on a copy, so the drag position and the greyed look never get into the stored bar.
  Window::ScrollBar shown = state.bar;
  if (state.pressed == SB_THUMBTRACK) shown.pos = shown.trackPos;
  if (!IsWindowEnabled(window)) shown.disabled = true;
  return shown;
}

void Notify(HWND window, WORD code, int pos = 0) { NotifyScroll(window, Orientation(window) == SB_VERT, code, pos); }

bool ParentMaximized(HWND window) {
  HWND parent = GetParent(window);
  return parent && IsZoomed(parent);
}

void Paint(HWND window, const ScrollBarState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT area = Area(window);
  if (IsSizeBox(window)) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_3DFACE));
    // A maximized parent cannot be sized, so the grip is left out and only the plain face is
    // drawn.
    if ((Style(window) & SBS_SIZEGRIP) != 0 && !ParentMaximized(window)) DrawSizeGrip(dc, area);
  } else {
    ScrollBars::Draw(dc, area, Orientation(window), Shown(window, state),
                     ControlColors::Ask(window, WM_CTLCOLORSCROLLBAR, dc));
  }
  EndPaint(window, &paint);
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// Starts one of three things: sizing the parent, dragging the thumb, or a repeating step. Drag,
// Repeat and Release then go by state.pressed, which a size box never sets.
void Press(HWND window, ScrollBarState& state, POINT at) {
  if (IsSizeBox(window)) {
    HWND parent = GetParent(window);
    // WM_SYSCOMMAND carries screen coordinates, while the mouse message gave client ones.
    ClientToScreen(window, &at);
    if (parent) {
      SendMessageA(parent, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT,
                   MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    }
    return;
  }
  Window::ScrollBar shown = Shown(window, state);
  if (shown.disabled) return;
  RECT area = Area(window);
  int bar = Orientation(window);
  state.pressed = ScrollBars::PartAt(area, bar, shown, at);
  // With the capture, moves and the button's release still arrive here when the mouse has left the
  // bar.
  SetCapture(window);
  if (state.pressed == SB_THUMBTRACK) {
    // Keeps the thumb from jumping to the mouse: grabbed at 46 with its start at 40, grab is 6,
    // and a move to 60 asks Drag for a thumb starting at 54.
    state.grab = (bar == SB_HORZ ? at.x : at.y) - ScrollBars::ThumbStart(area, bar, shown);
    // Shown draws from trackPos as soon as the thumb is held, so it must not keep the value of an
    // earlier drag.
    state.bar.trackPos = state.bar.pos;
    return;
  }
  // The first step goes out at once; the timer then waits the longer first delay, so a short click
  // scrolls just one step.
  Notify(window, state.pressed);
  SetTimer(window, kRepeatTimer, kFirstRepeat, nullptr);
}

void Drag(HWND window, ScrollBarState& state, POINT at) {
  if (state.pressed != SB_THUMBTRACK) return;
  int bar = Orientation(window);
  int pos = ScrollBars::PosForThumbAt(Area(window), bar, state.bar, (bar == SB_HORZ ? at.x : at.y) - state.grab);
  // Several mouse places can map to one position; the parent hears only of changes.
  if (pos == state.bar.trackPos) return;
  state.bar.trackPos = pos;
  Redraw(window);
  Notify(window, SB_THUMBTRACK, pos);
}

// A held arrow or track repeats while the mouse stays on it.
void Repeat(HWND window, ScrollBarState& state) {
  if (state.pressed == kNoPart || state.pressed == SB_THUMBTRACK) return;
  // Setting a timer with the same id replaces it, which turns the first delay of 400 ms into the
  // 50 ms pace. It is set even when the mouse is off the part, so repeating resumes when the mouse
  // comes back.
  SetTimer(window, kRepeatTimer, kNextRepeat, nullptr);
  POINT at;
  GetCursorPos(&at);
  ScreenToClient(window, &at);
  RECT area = Area(window);
  // The part is looked up anew on each tick. When the track is held and the parent moves the thumb
  // under the mouse, the part no longer matches and the scrolling stops there.
  if (PtInRect(&area, at) && ScrollBars::PartAt(area, Orientation(window), Shown(window, state), at) == state.pressed) {
    Notify(window, state.pressed);
  }
}

void Release(HWND window, ScrollBarState& state) {
  if (state.pressed == kNoPart) return;
  WORD pressed = state.pressed;
  // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and so enters this
  // function again. The check at the top then ends the inner call, and the parent gets a single
  // SB_ENDSCROLL.
  state.pressed = kNoPart;
  KillTimer(window, kRepeatTimer);
  if (GetCapture() == window) ReleaseCapture();
  if (pressed == SB_THUMBTRACK) {
    Notify(window, SB_THUMBPOSITION, state.bar.trackPos);
    // With pressed cleared, Shown goes back to bar.pos, so the thumb returns to its old place
    // unless the parent has set a new position.
    Redraw(window);
  }
  Notify(window, SB_ENDSCROLL);
}


LRESULT SetInfo(HWND window, ScrollBarState& state, WPARAM redraw, const SCROLLINFO* info) {
  if (info == nullptr) return 0;
  ScrollBars::Apply(state.bar, *info);
  if (redraw) Redraw(window);
  return state.bar.pos;
}

LRESULT GetInfo(const ScrollBarState& state, SCROLLINFO* info) {
  if (info == nullptr) return FALSE;
  ScrollBars::Read(state.bar, info);
  return TRUE;
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
}  // namespace

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ScrollBarState* state = AttachedState<ScrollBarState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      Redraw(window);
      return 0;
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move between its controls.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click. It
    // has to count as a press, or fast clicking would lose steps.
    case WM_LBUTTONDBLCLK:
      Press(window, *state, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      Drag(window, *state, PointOf(lParam));
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) Repeat(window, *state);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      Release(window, *state);
      return 0;
    case WM_KEYDOWN:
      if (WORD code; !IsSizeBox(window) && IsWindowEnabled(window) && ScrollCodeOfKey(wParam, &code)) Notify(window, code);
      return 0;
    case WM_KEYUP:
      if (WORD code; !IsSizeBox(window) && ScrollCodeOfKey(wParam, &code)) Notify(window, SB_ENDSCROLL);
      return 0;
    case WM_SETCURSOR:
      if (IsSizeBox(window) && !ParentMaximized(window)) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
        // TRUE ends the cursor handling; otherwise the class cursor would replace this one.
        return TRUE;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case SBM_SETSCROLLINFO:
      return SetInfo(window, *state, wParam, reinterpret_cast<const SCROLLINFO*>(lParam));
    case SBM_GETSCROLLINFO:
      return GetInfo(*state, reinterpret_cast<SCROLLINFO*>(lParam));
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
