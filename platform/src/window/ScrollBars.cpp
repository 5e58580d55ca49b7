/*
 * Keeps the state of a window's two frame scroll bars, turns mouse presses on them into scroll
 * messages, and draws them. Range, page and position live in the window's scrollBars entries and
 * are read or changed under the WindowTree lock, which is released before messages are sent or
 * anything is drawn. Hit testing, dragging and drawing all take their pixel positions from one
 * layout calculation, so what is drawn is also what the mouse hits. The API functions at the end
 * check their arguments and go through Apply and Read; for SB_CTL the scroll info calls are
 * forwarded to the control as messages.
 */
#include "window/ScrollBars.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "window/MouseDrag.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

int Length(const RECT& rect, int bar) { return bar == SB_HORZ ? rect.right - rect.left : rect.bottom - rect.top; }

int LastPos(const Window::ScrollBar& state) {
  return std::max(state.min, state.max - std::max(static_cast<int>(state.page) - 1, 0));
}

// A page that covers the whole range leaves nothing to scroll: for 0..99, page 99 still needs a
// bar and page 100 does not. The first test also keeps the difference positive before it is cast
// to unsigned.
bool NeedsBar(const Window::ScrollBar& state) {
  return state.max > state.min && (state.page == 0 || state.page <= static_cast<UINT>(state.max - state.min));
}

// Pixel lengths along the bar's own axis, so the same numbers serve horizontal and vertical bars.
// thumbStart counts from the bar's edge and includes the first arrow.
struct Layout {
  RECT bar;
  int arrow;       // length of each arrow button
  int thumbStart;  // along the bar, from its start
  int thumbLength;
};

// Worked example: a bar 200 long with arrows of 16 has a track of 168. Range 0..99 with page 10
// gives a thumb of 168 * 10 / 100 = 16; at position 45 of 90 it starts at 16 + 152 * 45 / 90 = 92.
Layout LayoutOf(const RECT& bar, int which, const Window::ScrollBar& state) {
  int length = Length(bar, which);
  // On a short bar the two arrows share the length, so the track cannot become negative.
  int arrow = std::min(which == SB_HORZ ? GetSystemMetrics(SM_CXHSCROLL) : GetSystemMetrics(SM_CYVSCROLL), length / 2);
  int track = length - 2 * arrow;
  int range = state.max - state.min + 1;
  int thumb = state.page != 0 ? static_cast<int>(static_cast<int64_t>(track) * state.page / std::max(range, 1))
                              : GetSystemMetrics(SM_CXHTHUMB);
  // Keeps a thumb for a tiny page large enough to grab. The lower bound follows the track down,
  // because std::clamp needs its bounds in order when the track is shorter than 8.
  thumb = std::clamp(thumb, std::min(8, track), track);
  int travel = LastPos(state) - state.min;
  // During a drag the thumb follows the mouse, even if the window has not taken over the new
  // position.
  int shown = state.tracking ? state.trackPos : state.pos;
  int start = arrow + (travel > 0 ? static_cast<int>(static_cast<int64_t>(track - thumb) * (shown - state.min) / travel)
                                  : 0);
  return Layout{bar, arrow, start, thumb};
}

// Copies the state out, so callers can draw and send messages without holding the lock. The bar
// indexes the array directly and must already be SB_HORZ or SB_VERT.
bool StateOf(HWND window, int bar, Window::ScrollBar* state, DWORD* style) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return false;
  *state = found->scrollBars[bar];
  *style = found->style;
  return true;
}

// The bars lie in the frame: they are drawn at once, and the client area
// keeps its pixels (a scrolled window repaints only what it exposed).
void Redraw(HWND window) {
  // A wParam of 1 asks for the whole frame to be painted.
  if (IsWindowVisible(window)) SendMessageA(window, WM_NCPAINT, 1, 0);
}

// Distance in pixels from the bar's start to a screen point. rect is in window coordinates, hence
// the window's own origin is subtracted as well.
int Along(HWND window, int bar, const RECT& rect, POINT screen) {
  RECT windowRect;
  GetWindowRect(window, &windowRect);
  return bar == SB_HORZ ? screen.x - windowRect.left - rect.left : screen.y - windowRect.top - rect.top;
}

// Follows the held thumb until the button comes up: SB_THUMBTRACK for each
// new position on the way, SB_THUMBPOSITION with the last one, then
// SB_ENDSCROLL. The position also stands as the bar's track position.
void TrackThumb(HWND window, int bar, const RECT& rect, int grab) {
  // grab is how far into the thumb the press landed; taking it off each mouse position keeps the
  // thumb from jumping to the pointer.
  UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  Window::ScrollBar state;
  DWORD style;
  if (!StateOf(window, bar, &state, &style)) return;
  int last = state.pos;
  // The held thumb is drawn where the mouse takes it, whatever the window
  // does with the positions it is told.
  auto setTrackPos = [&](int pos, bool tracking) {
    {
      // The inner block ends the lock before painting, which takes it again through BarRect and
      // StateOf.
      std::lock_guard lock(WindowTree::Lock());
      auto found = WindowTree::Find(window);
      if (found == nullptr) return;
      found->scrollBars[bar].trackPos = pos;
      found->scrollBars[bar].tracking = tracking;
    }
    HDC dc = GetWindowDC(window);
    ScrollBars::Paint(window, dc, bar);
    ReleaseDC(window, dc);
  };
  setTrackPos(last, true);
  auto follow = [&](POINT screen) {
    // Read afresh for each move, since the window may change its range or page while handling the
    // previous message.
    if (!StateOf(window, bar, &state, &style)) return;
    int pos = ScrollBars::PosForThumbAt(rect, bar, state, Along(window, bar, rect, screen) - grab);
    if (pos == last) return;
    last = pos;
    // Stored before the message goes out, so a handler that asks for SIF_TRACKPOS gets the full
    // value; the message itself carries only 16 bits of it.
    setTrackPos(pos, true);
    SendMessageA(window, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)), 0);
  };
  MouseDrag::Follow(window, follow, MouseDrag::Dispatch);
  // A handler may have destroyed the window during the drag.
  if (!IsWindow(window)) return;
  // Tracking ends before the final message, so the thumb is drawn from the bar's real position
  // again, which the window can set when SB_THUMBPOSITION arrives.
  setTrackPos(last, false);
  SendMessageA(window, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(last)), 0);
  SendMessageA(window, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}
}  // namespace

RECT ScrollBars::BarRect(HWND window, int bar) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  if (found == nullptr || (found->style & StyleBit(bar)) == 0) return RECT{};
  RECT client = found->client;
  // Moves the client area into window coordinates: a window at 100, 100 whose client area starts
  // at 104, 120 gives 4, 20. The bars lie just outside the client's right and bottom edges, and
  // neither covers the corner between them.
  OffsetRect(&client, -found->rect.left, -found->rect.top);
  if (bar == SB_VERT) return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
  return RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void ScrollBars::Click(HWND window, int bar, POINT screen) {
  Window::ScrollBar state;
  DWORD style;
  if (!StateOf(window, bar, &state, &style) || state.disabled) return;
  RECT rect = BarRect(window, bar);
  RECT windowRect;
  GetWindowRect(window, &windowRect);
  WORD code = PartAt(rect, bar, state, POINT{screen.x - windowRect.left, screen.y - windowRect.top});
  if (code == SB_THUMBTRACK) {
    // With an arrow of 16 and the thumb at 92, a press 100 along the bar passes a grab of 8. If
    // nothing can be scrolled, the press is dropped without a message.
    if (NeedsBar(state)) TrackThumb(window, bar, rect, Along(window, bar, rect, screen) - ThumbStart(rect, bar, state));
    return;
  }
  UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  SendMessageA(window, message, MAKEWPARAM(code, 0), 0);
  SendMessageA(window, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

// dc must have its origin at the window's corner, not the client's, because BarRect answers in
// window coordinates.
void ScrollBars::Paint(HWND window, HDC dc, int bar) {
  Window::ScrollBar state;
  DWORD style;
  RECT rect = BarRect(window, bar);
  if (IsRectEmpty(&rect) || !StateOf(window, bar, &state, &style)) return;
  Draw(dc, rect, bar, state, GetSysColorBrush(COLOR_SCROLLBAR));
}

// The order matters: the page is limited by the new range, and the position by both.
bool ScrollBars::Apply(Window::ScrollBar& state, const SCROLLINFO& info) {
  if ((info.fMask & SIF_RANGE) != 0) {
    state.min = info.nMin;
    // A maximum below the minimum collapses the range to the single position nMin.
    state.max = std::max(info.nMin, info.nMax);
  }
  if ((info.fMask & SIF_PAGE) != 0) {
    // The page is at most the number of positions, 100 for 0..99, where LastPos has come down to
    // min.
    state.page = std::min(info.nPage, static_cast<UINT>(state.max - state.min + 1));
  }
  if ((info.fMask & SIF_POS) != 0) state.pos = info.nPos;
  // Done even without SIF_POS: setting page 10 on 0..99 pulls a position of 95 back to 90.
  state.pos = std::clamp(state.pos, state.min, LastPos(state));
  bool needs = NeedsBar(state);
  bool keep = (info.fMask & SIF_DISABLENOSCROLL) != 0;
  // Greyed only when there is nothing to scroll and the caller asked to keep the bar. Without that
  // flag the false result lets SetScrollInfo hide it.
  state.disabled = !needs && keep;
  return needs || keep;
}

void ScrollBars::Read(const Window::ScrollBar& state, SCROLLINFO* info) {
  if ((info->fMask & SIF_RANGE) != 0) {
    info->nMin = state.min;
    info->nMax = state.max;
  }
  if ((info->fMask & SIF_PAGE) != 0) info->nPage = state.page;
  if ((info->fMask & SIF_POS) != 0) info->nPos = state.pos;
  if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = state.trackPos;
}

// With the 200 pixel example of LayoutOf, 0 to 15 is the first arrow, 16 to 91 page up, 92 to 107
// the thumb, 108 to 183 page down and the rest the last arrow. The up and down codes have the same
// values as left and right, so they serve both directions.
WORD ScrollBars::PartAt(const RECT& rect, int bar, const Window::ScrollBar& state, POINT at) {
  int along = bar == SB_HORZ ? at.x - rect.left : at.y - rect.top;
  Layout layout = LayoutOf(rect, bar, state);
  if (along < layout.arrow) return SB_LINEUP;
  if (along >= Length(rect, bar) - layout.arrow) return SB_LINEDOWN;
  if (along < layout.thumbStart) return SB_PAGEUP;
  if (along >= layout.thumbStart + layout.thumbLength) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

int ScrollBars::ThumbStart(const RECT& rect, int bar, const Window::ScrollBar& state) {
  return LayoutOf(rect, bar, state).thumbStart;
}

// The reverse of LayoutOf. With 152 pixels of room and 90 positions of travel, a thumb start of
// 100 is offset 84, and (84 * 90 + 76) / 152 gives position 50.
int ScrollBars::PosForThumbAt(const RECT& rect, int bar, const Window::ScrollBar& state, int thumbStart) {
  Layout layout = LayoutOf(rect, bar, state);
  int room = Length(rect, bar) - 2 * layout.arrow - layout.thumbLength;
  int travel = LastPos(state) - state.min;
  // A thumb that fills the track, or a range with one position, leaves nothing to divide by.
  if (room <= 0 || travel <= 0) return state.min;
  // Dragging past either end holds at min or LastPos.
  int offset = std::clamp(thumbStart - layout.arrow, 0, room);
  // Rounded to the nearest position, so the thumb lands where it was let go.
  return state.min + static_cast<int>((static_cast<int64_t>(offset) * travel + room / 2) / room);
}

void ScrollBars::Draw(HDC dc, const RECT& rect, int bar, const Window::ScrollBar& state, HBRUSH track) {
  // The track goes down first; arrows and thumb are drawn over it.
  FillRect(dc, &rect, track);
  Layout layout = LayoutOf(rect, bar, state);
  UINT inactive = state.disabled ? DFCS_INACTIVE : 0;
  RECT first = rect;
  RECT last = rect;
  RECT thumb = rect;
  if (bar == SB_VERT) {
    first.bottom = first.top + layout.arrow;
    last.top = last.bottom - layout.arrow;
    thumb.top = rect.top + layout.thumbStart;
    thumb.bottom = thumb.top + layout.thumbLength;
  } else {
    first.right = first.left + layout.arrow;
    last.left = last.right - layout.arrow;
    thumb.left = rect.left + layout.thumbStart;
    thumb.right = thumb.left + layout.thumbLength;
  }
  DrawFrameControl(dc, &first, DFC_SCROLL, (bar == SB_VERT ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(dc, &last, DFC_SCROLL, (bar == SB_VERT ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  // A greyed bar keeps its arrows but shows no thumb.
  if (!state.disabled && NeedsBar(state)) {
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  }
}

}  // namespace platform

using platform::Window;
using platform::WindowTree;

// Returns the position after Apply has limited it, which may differ from the one asked for.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  bool valid = platform::ValidBar(bar) || bar == SB_CTL;
  if (!valid || info == nullptr || info->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A scroll bar control keeps its own state.
  if (bar == SB_CTL) {
    return static_cast<int>(SendMessageA(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  }
  bool needs;
  bool hasBar;
  int pos;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return 0;
    needs = platform::ScrollBars::Apply(found->scrollBars[bar], *info);
    hasBar = (found->style & platform::StyleBit(bar)) != 0;
    pos = found->scrollBars[bar].pos;
  }
  // A call that sets only the position never shows or hides the bar. ShowScrollBar is called just
  // on a change, as it makes the window work out its frame again.
  if ((info->fMask & SIF_RANGE) != 0 || (info->fMask & SIF_PAGE) != 0) {
    if (needs != hasBar) ShowScrollBar(window, bar, needs ? TRUE : FALSE);
  }
  if (redraw) platform::Redraw(window);
  return pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (bar == SB_CTL && info != nullptr && info->cbSize == sizeof(SCROLLINFO) && IsWindow(window)) {
    return SendMessageA(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0 ? TRUE : FALSE;
  }
  Window::ScrollBar state;
  DWORD style;
  // The bar is checked before StateOf uses it as an index. An SB_CTL call that failed the test
  // above also ends here with an error.
  if (!platform::ValidBar(bar) || info == nullptr || info->cbSize != sizeof(SCROLLINFO) ||
      !platform::StateOf(window, bar, &state, &style)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  platform::ScrollBars::Read(state, info);
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  // Read before the change; 0 can mean position 0 or a failed read.
  int old = GetScrollPos(window, bar);
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return old;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  SetScrollInfo(window, bar, &info, redraw);
  // SetScrollInfo returns a position, and 0 is a valid one, so success is judged by the window
  // instead.
  return IsWindow(window);
}

BOOL GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
  // On failure neither output is written.
  if (minPos == nullptr || maxPos == nullptr || !GetScrollInfo(window, bar, &info)) return FALSE;
  *minPos = info.nMin;
  *maxPos = info.nMax;
  return TRUE;
}

// For SB_CTL the window is the control itself and is shown or hidden whole; otherwise the bar is a
// style bit of the window's frame.
BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  if (bar == SB_CTL) {
    if (!IsWindow(window)) return FALSE;
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : platform::ValidBar(bar) ? platform::StyleBit(bar) : 0;
  if (bits == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return FALSE;
    DWORD style = show ? (found->style | bits) : (found->style & ~bits);
    // An unchanged style returns early, which spares the window a needless frame change.
    if (style == found->style) return TRUE;
    found->style = style;
  }
  // Moves and resizes nothing; SWP_FRAMECHANGED has the client area worked out again, so it makes
  // room for the bar or takes its place back.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}
