// The trackbar class: a thumb on a channel, moved by dragging, by clicks
// beside it (a page at a time) and by keys, telling its parent through
// WM_HSCROLL or WM_VSCROLL, with custom drawing of its parts.
#include <algorithm>
#include <utility>

#include "controls/ControlCommon.h"
#include "controls/common/BarClasses.h"

namespace platform {

// Keys step a trackbar with the scroll bar's codes.
static_assert(TB_LINEUP == SB_LINEUP && TB_LINEDOWN == SB_LINEDOWN && TB_PAGEUP == SB_PAGEUP &&
              TB_PAGEDOWN == SB_PAGEDOWN && TB_TOP == SB_TOP && TB_BOTTOM == SB_BOTTOM);

namespace {

// Lengths run along the channel and breadths across it. The margin is the gap between each end of
// the client area and the channel.
constexpr int kMargin = 8;
constexpr int kThumbLength = 11;
// An upper limit: ThumbBreadth makes the thumb narrower when the client area is low.
constexpr int kThumbBreadth = 20;
constexpr int kChannelBreadth = 4;
constexpr int kTicksRoom = 6;
constexpr int kTickLength = 3;
constexpr int kDefaultPage = 20;
constexpr int kDefaultMax = 100;

// SetRange keeps minimum <= maximum, and every write to position is clamped between them, which
// the geometry below relies on.
struct TrackbarState {
  int minimum = 0;
  int maximum = kDefaultMax;
  int position = 0;
  int line = 1;
  int page = kDefaultPage;
  // The left button went down on the trackbar and is held.
  bool pressing = false;
  // Set only together with pressing. A press beside the thumb pages once and leaves this false, so
  // later mouse moves do nothing.
  bool dragging = false;
  // Where the drag took the thumb, and where the position was before it.
  int grabOffset = 0;
  int dragStart = 0;
  bool focused = false;
};

bool IsVertical(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & TBS_VERT) != 0; }
bool HasTicks(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & TBS_NOTICKS) == 0; }

// Geometry is worked out lying down; a vertical trackbar swaps x and y.
RECT Turned(HWND window, RECT rect) {
  // Swapping x and y undoes itself, so the same function takes client coordinates to the lying
  // ones and back again.
  if (!IsVertical(window)) return rect;
  return RECT{rect.top, rect.left, rect.bottom, rect.right};
}

POINT Turned(HWND window, POINT point) { return IsVertical(window) ? POINT{point.y, point.x} : point; }

RECT LyingClient(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return Turned(window, client);
}

int ThumbBreadth(HWND window, RECT lying) {
  // The 2 leaves a pixel above and below the thumb. A client area 27 high with ticks gives 27 - 6
  // - 2 = 19; one 40 high gives 32, cut to 20. The lower limit of 1 keeps a thumb even when there
  // is no room.
  int room = lying.bottom - lying.top - (HasTicks(window) ? kTicksRoom : 0) - 2;
  return std::clamp(room, 1, kThumbBreadth);
}

RECT LyingChannel(HWND window) {
  RECT lying = LyingClient(window);
  // The thumb starts at 1, so this is its middle line. With a breadth of 20 the middle is 11 and
  // the channel runs from 9 to 13.
  int middle = 1 + ThumbBreadth(window, lying) / 2;
  // The maximum keeps the right end from falling left of the left end: a client area 10 long gives
  // an empty channel at 8, not a reversed one.
  return RECT{kMargin, middle - kChannelBreadth / 2, std::max<LONG>(kMargin, lying.right - kMargin),
              middle + kChannelBreadth / 2};
}

// The thumb's centre travels between the channel's ends less half a thumb.
int Span(HWND window) {
  // A client area 127 long has a channel from 8 to 119, 111 pixels, which leaves the thumb 100
  // pixels of travel. Zero means that it cannot move at all.
  RECT channel = LyingChannel(window);
  return std::max<LONG>(0, channel.right - channel.left - kThumbLength);
}

// Worked out in 64 bits, since the distance between two ints may not fit in an int.
int64_t Range(const TrackbarState& state) { return static_cast<int64_t>(state.maximum) - state.minimum; }

// Position to pixel. With a range of 0 to 100 and a span of 200, position 25 lies 50 pixels along,
// so the centre is 8 + 5 + 50 = 63. An empty range puts the thumb at the start instead of dividing
// by zero.
int CentreOf(HWND window, const TrackbarState& state, int position) {
  int64_t range = Range(state);
  int along = range > 0 ? static_cast<int>((static_cast<int64_t>(position) - state.minimum) * Span(window) / range) : 0;
  return LyingChannel(window).left + kThumbLength / 2 + along;
}

RECT LyingThumb(HWND window, const TrackbarState& state) {
  int centre = CentreOf(window, state, state.position);
  // The right edge is counted from the left one, because half of the odd length rounds down and
  // twice that half would lose a pixel.
  return RECT{centre - kThumbLength / 2, 1, centre - kThumbLength / 2 + kThumbLength,
              1 + ThumbBreadth(window, LyingClient(window))};
}

// The inverse of CentreOf, rounded to the nearest position by adding half the span. With a range
// of 0 to 100 and a span of 200, centre 64 is 51 pixels along: (5100 + 100) / 200 = 26. Points
// beyond the ends are clamped to the range.
int PositionAt(HWND window, const TrackbarState& state, int centre) {
  int span = Span(window);
  // No travel means no pixel to choose by, and the division below would be by zero.
  if (span == 0) return state.minimum;
  int along = centre - LyingChannel(window).left - kThumbLength / 2;
  int64_t offset = (static_cast<int64_t>(along) * Range(state) + span / 2) / span;
  return static_cast<int>(std::clamp<int64_t>(state.minimum + offset, state.minimum, state.maximum));
}

// Only the two thumb codes carry a position; the other callers leave it at 0.
void Tell(HWND window, WORD code, int position = 0) { NotifyScroll(window, IsVertical(window), code, position); }

// Takes 64 bits so that a step past the int limits is clamped instead of overflowing. It repaints
// only on a real change and never tells the parent, which is left to the callers.
void SetPosition(HWND window, TrackbarState& state, int64_t position) {
  int clamped = static_cast<int>(std::clamp<int64_t>(position, state.minimum, state.maximum));
  if (clamped == state.position) return;
  state.position = clamped;
  InvalidateRect(window, nullptr, TRUE);
}

// A move by a key or a click: the new position, then its code.
void Step(HWND window, TrackbarState& state, WORD code) {
  int64_t position = state.position;
  switch (code) {
    case TB_LINEUP:
      position -= state.line;
      break;
    case TB_LINEDOWN:
      position += state.line;
      break;
    case TB_PAGEUP:
      position -= state.page;
      break;
    case TB_PAGEDOWN:
      position += state.page;
      break;
    case TB_TOP:
      position = state.minimum;
      break;
    case TB_BOTTOM:
      position = state.maximum;
      break;
    default:
      return;
  }
  // The position is stored before the parent hears of it, so a TBM_GETPOS sent from its handler
  // gets the new value. The code is sent even when the thumb was already at the end and nothing
  // moved.
  SetPosition(window, state, position);
  Tell(window, code);
}

void ButtonDown(HWND window, TrackbarState& state, LPARAM lParam) {
  SetFocus(window);
  POINT at = Turned(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  RECT thumb = LyingThumb(window, state);
  state.pressing = true;
  SetCapture(window);
  // Only the place along the channel counts, so a press above or below the thumb within its length
  // takes hold of it too.
  if (at.x >= thumb.left && at.x < thumb.right) {
    state.dragging = true;
    state.dragStart = state.position;
    // Remembers how far from the centre the thumb was taken. Drag subtracts it, so the thumb does
    // not jump to centre itself under the cursor on the first move.
    state.grabOffset = at.x - CentreOf(window, state, state.position);
    // The thumb is painted with CDIS_SELECTED while dragged, so it must be redrawn although it has
    // not moved.
    InvalidateRect(window, nullptr, TRUE);
    return;
  }
  Step(window, state, at.x < thumb.left ? TB_PAGEUP : TB_PAGEDOWN);
}

void Drag(HWND window, TrackbarState& state, LPARAM lParam) {
  POINT at = Turned(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  int position = PositionAt(window, state, at.x - state.grabOffset);
  // Several pixels may stand for one position; the parent hears only of moves that change it.
  if (position == state.position) return;
  SetPosition(window, state, position);
  Tell(window, TB_THUMBTRACK, position);
}

// The end of a press: the thumb's final place after a drag (its starting
// place when cancelled), the end of the move, and NM_RELEASEDCAPTURE unless
// the press was cancelled.
void ButtonUp(HWND window, TrackbarState& state, bool cancelled) {
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED straight back
  // to this window, and with pressing still set that would end the press a second time, as
  // cancelled.
  state.pressing = false;
  bool dragged = std::exchange(state.dragging, false);
  // Goes back before the parent is told, so TB_THUMBPOSITION carries the restored position.
  // SetPosition clamps it in case the range changed during the drag.
  if (dragged && cancelled) SetPosition(window, state, state.dragStart);
  if (dragged) Tell(window, TB_THUMBPOSITION, state.position);
  Tell(window, TB_ENDTRACK);
  InvalidateRect(window, nullptr, TRUE);
  if (GetCapture() == window) ReleaseCapture();
  if (cancelled) return;
  NMHDR header{};
  NotifyParent(window, NM_RELEASEDCAPTURE, header);
}

// Returns the parent's CDRF_ answer, by which Paint decides what to draw itself.
LRESULT AskParent(HWND window, DWORD stage, HDC dc, RECT rect, DWORD_PTR part, UINT itemState) {
  NMCUSTOMDRAW draw{};
  draw.dwDrawStage = stage;
  draw.hdc = dc;
  draw.rc = rect;
  draw.dwItemSpec = part;
  draw.uItemState = itemState;
  return NotifyParent(window, NM_CUSTOMDRAW, draw.hdr);
}

void DrawTicks(HWND window, HDC dc, const TrackbarState& state, RECT lying) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  // Leaves one empty row under the thumb: with a breadth of 20 the thumb ends at row 20 and the
  // ticks begin at row 22.
  int top = 1 + ThumbBreadth(window, lying) + 1;
  // Every position with TBS_AUTOTICKS, but never two ticks on one pixel.
  bool everyOne = (GetWindowLongA(window, GWL_STYLE) & TBS_AUTOTICKS) != 0;
  // Without TBS_AUTOTICKS the step is the whole range, so the loop draws one tick at each end. The
  // lower limits of 1 prevent a division by zero and a step of zero, which would never end the
  // loop.
  int64_t step = everyOne ? std::max<int64_t>(1, Range(state) / std::max(1, Span(window))) : std::max<int64_t>(1, Range(state));
  // The counter has 64 bits so that stepping past a maximum near the int limit ends the loop
  // instead of wrapping round.
  for (int64_t position = state.minimum; position <= state.maximum; position += step) {
    int x = CentreOf(window, state, static_cast<int>(position));
    POINT from = Turned(window, POINT{x, top});
    POINT to = Turned(window, POINT{x, top + kTickLength});
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Paint(HWND window, const TrackbarState& state) {
  PAINTSTRUCT paint;
  RECT client;
  HDC dc = BeginFacePaint(window, &paint, &client);
  RECT lying = Turned(window, client);
  LRESULT answer = AskParent(window, CDDS_PREPAINT, dc, client, 0, 0);
  bool askParts = (answer & CDRF_NOTIFYITEMDRAW) != 0;
  // A part is drawn here unless the parent skipped the whole control or, having asked for
  // CDRF_NOTIFYITEMDRAW, skips this part. The question is put just before the part's turn, so
  // whatever the parent draws keeps its place in the order: ticks, channel, thumb.
  auto drawByDefault = [&](DWORD_PTR part, RECT rect, UINT itemState) {
    return (answer & CDRF_SKIPDEFAULT) == 0 &&
           (!askParts || (AskParent(window, CDDS_ITEMPREPAINT, dc, rect, part, itemState) & CDRF_SKIPDEFAULT) == 0);
  };
  if (HasTicks(window) && drawByDefault(TBCD_TICS, client, 0)) DrawTicks(window, dc, state, lying);
  RECT channel = Turned(window, LyingChannel(window));
  if (drawByDefault(TBCD_CHANNEL, channel, 0)) DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
  RECT thumb = Turned(window, LyingThumb(window, state));
  UINT thumbState = (state.dragging ? CDIS_SELECTED : 0) | (IsWindowEnabled(window) ? 0 : CDIS_DISABLED);
  if (drawByDefault(TBCD_THUMB, thumb, thumbState)) {
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
  // Drawn last and whatever the parent answered.
  if (state.focused) DrawFocusRect(dc, &client);
  EndPaint(window, &paint);
}

void SetRange(HWND window, TrackbarState& state, int minimum, int maximum, bool redraw) {
  state.minimum = minimum;
  // A minimum above the maximum pulls the maximum up: 50 set over a range of 0 to 20 gives 50 to
  // 50. This must come before the clamp, which needs its limits in order.
  state.maximum = std::max(minimum, maximum);
  state.position = std::clamp(state.position, state.minimum, state.maximum);
  if (redraw) InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TrackbarState* state = AttachedState<TrackbarState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Makes a dialog hand the arrow keys to the trackbar instead of moving the focus with them.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must page or drag like any
    // other.
    case WM_LBUTTONDBLCLK:
      ButtonDown(window, *state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (state->dragging) Drag(window, *state, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (state->pressing) ButtonUp(window, *state, false);
      return 0;
    case WM_CANCELMODE:
      if (state->pressing) ButtonUp(window, *state, true);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse in the middle of a press.
      if (state->pressing && HWND{static_cast<uint32_t>(lParam)} != window) ButtonUp(window, *state, true);
      return 0;
    case WM_KEYDOWN: {
      // Escape during a drag cancels it the way losing the mode does.
      if (wParam == VK_ESCAPE && state->dragging) {
        // Comes back into this procedure as WM_CANCELMODE, so both ways of cancelling share one
        // path.
        SendMessageA(window, WM_CANCELMODE, 0, 0);
        return 0;
      }
      WORD code;
      if (ScrollCodeOfKey(wParam, &code)) Step(window, *state, code);
      return 0;
    }
    case WM_KEYUP: {
      WORD code;
      // A held key repeats WM_KEYDOWN with a step each time; the end of the move is told once, on
      // release.
      if (ScrollCodeOfKey(wParam, &code)) Tell(window, TB_ENDTRACK);
      return 0;
    }
    case TBM_GETPOS:
      return state->position;
    case TBM_GETRANGEMIN:
      return state->minimum;
    case TBM_GETRANGEMAX:
      return state->maximum;
    case TBM_SETPOS:
      // Sets the position silently: the parent gets no scroll message for it.
      state->position = std::clamp(static_cast<int>(lParam), state->minimum, state->maximum);
      if (wParam != FALSE) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case TBM_SETRANGE:
      // The low word is the minimum and the high word the maximum. The casts to SHORT keep
      // negative limits: 0xFFF6 is -10.
      SetRange(window, *state, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)), wParam != FALSE);
      return 0;
    case TBM_SETRANGEMIN:
      SetRange(window, *state, static_cast<int>(lParam), state->maximum, wParam != FALSE);
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(window, *state, state->minimum, static_cast<int>(lParam), wParam != FALSE);
      return 0;
    case TBM_SETPAGESIZE:
      // Answers with the size that held before.
      return std::exchange(state->page, static_cast<int>(lParam));
    case TBM_GETPAGESIZE:
      return state->page;
    case TBM_SETLINESIZE:
      return std::exchange(state->line, static_cast<int>(lParam));
    case TBM_GETLINESIZE:
      return state->line;
    case TBM_GETTHUMBRECT:
      if (lParam != 0) *reinterpret_cast<RECT*>(lParam) = Turned(window, LyingThumb(window, *state));
      return 0;
    case TBM_GETCHANNELRECT:
      if (lParam != 0) *reinterpret_cast<RECT*>(lParam) = Turned(window, LyingChannel(window));
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
