// The list view's window procedure: clicks that select, check and focus,
// keys that move the focused item, report scrolling, and NM_SETFOCUS,
// NM_KILLFOCUS, NM_DBLCLK and LVN_KEYDOWN to the parent.
#include <algorithm>
#include <optional>

#include "controls/ControlCommon.h"
#include "controls/common/ListView.h"
#include "controls/common/ViewClasses.h"

namespace platform {

namespace {

constexpr int kWheelLines = 3;

int Count(const ListViewState& state) { return static_cast<int>(state.items.size()); }

// The last allowed top row is the item count less the visible rows: 100 items with 20 rows showing
// scroll from 0 to 80, and a list that fits stays at 0. An unchanged top returns early and causes
// no repaint.
void ScrollTo(HWND window, int top) {
  ListViewState* state = ListState(window);
  if (state == nullptr || ListType(window) != LVS_REPORT) return;
  int rows = VisibleRows(window, MeasureList(window, *state));
  top = std::clamp(top, 0, std::max(0, Count(*state) - rows));
  if (top == state->topIndex) return;
  state->topIndex = top;
  SetScrollPos(window, SB_VERT, top, TRUE);
  InvalidateRect(window, nullptr, FALSE);
}

// Scrolls no further than needed. With 20 rows showing from row 10, item 35 moves the top to 35 -
// 20 + 1 = 16, which makes it the last full row. Index -1, from a click that hit nothing, is
// ignored.
void EnsureVisible(HWND window, int index) {
  ListViewState* state = ListState(window);
  if (state == nullptr || index < 0) return;
  int rows = std::max(1, VisibleRows(window, MeasureList(window, *state)));
  if (index < state->topIndex) {
    ScrollTo(window, index);
  } else if (index >= state->topIndex + rows) {
    ScrollTo(window, index - rows + 1);
  }
}

// A click on a check box toggles it and leaves selection and focus as they were. A click that hits
// no item reaches SelectOnly with -1 and clears the selection, even with Ctrl held.
void Click(HWND window, POINT point, bool control) {
  ListViewState* state = ListState(window);
  if (state == nullptr) return;
  bool onStateIcon = false;
  int hit = HitItem(window, *state, point, onStateIcon);
  if (hit >= 0 && onStateIcon && (state->exStyle & LVS_EX_CHECKBOXES) != 0) {
    ToggleCheck(window, hit);
    return;
  }
  bool singleSelection = (GetWindowLongA(window, GWL_STYLE) & LVS_SINGLESEL) != 0;
  if (hit >= 0 && control && !singleSelection) {
    UINT selected = state->items[static_cast<size_t>(hit)].state & LVIS_SELECTED;
    // The exclusive or flips this item's selection while the focus bit is set outright. Other
    // selected items keep their selection, since without LVS_SINGLESEL ChangeItemState takes only
    // the focus from them.
    ChangeItemState(window, hit, (selected ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else {
    SelectOnly(window, hit);
  }
  EnsureVisible(window, hit);
}

// The item a key moves the focus to, before clamping; none for other keys.
std::optional<int> KeyTarget(HWND window, const ListViewState& state, WPARAM key, int focused) {
  bool report = ListType(window) == LVS_REPORT;
  int line = report ? 1 : IconsPerRow(window);
  // A page is one row less than what shows, so 10 visible rows move the focus by 9 and one row
  // stays in view for orientation. In the icon views a page is the same as one line.
  int page = report ? std::max(1, VisibleRows(window, MeasureList(window, state)) - 1) : line;
  switch (key) {
    case VK_UP:
      return focused - line;
    case VK_DOWN:
      return focused + line;
    case VK_LEFT:
      return report ? std::nullopt : std::optional<int>(focused - 1);
    case VK_RIGHT:
      return report ? std::nullopt : std::optional<int>(focused + 1);
    case VK_PRIOR:
      return focused - page;
    case VK_NEXT:
      return focused + page;
    case VK_HOME:
      return 0;
    case VK_END:
      return Count(state) - 1;
    default:
      return std::nullopt;
  }
}

void Key(HWND window, WPARAM key) {
  ListViewState* state = ListState(window);
  if (state == nullptr || state->items.empty()) return;
  // Starting after -1 makes the search begin at item 0; the answer is -1 when no item has the
  // focus.
  int focused = static_cast<int>(SendMessageA(window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (key == VK_SPACE) {
    if (focused >= 0 && (state->exStyle & LVS_EX_CHECKBOXES) != 0) ToggleCheck(window, focused);
    return;
  }
  // KeyTarget may answer a place outside the list, such as -1 for Up on the first row; the clamp
  // below brings it back.
  std::optional<int> moved = KeyTarget(window, *state, key, std::max(focused, 0));
  if (!moved) return;
  // Without a focused item every key but End starts at the first.
  int target = focused < 0 && key != VK_END ? 0 : std::clamp(*moved, 0, Count(*state) - 1);
  SelectOnly(window, target);
  EnsureVisible(window, target);
}

void Scroll(HWND window, WORD request) {
  ListViewState* state = ListState(window);
  if (state == nullptr) return;
  int rows = std::max(1, VisibleRows(window, MeasureList(window, *state)));
  ScrollTo(window, ScrollTarget(window, request, state->topIndex, rows, Count(*state)));
}

void FocusChanged(HWND window, ListViewState& state, bool focused) {
  state.hasFocus = focused;
  InvalidateRect(window, nullptr, FALSE);
  NMHDR header{};
  NotifyParent(window, focused ? NM_SETFOCUS : NM_KILLFOCUS, header);
}

}  // namespace

// The pointer sits at offset 0 of the window's extra bytes. Code that notifies the parent has to
// fetch it again afterwards, because the parent may have destroyed the window.
ListViewState* ListState(HWND window) { return reinterpret_cast<ListViewState*>(GetWindowLongPtrA(window, 0)); }

DWORD ListType(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & LVS_TYPEMASK; }

void UpdateListScrollBar(HWND window) {
  ListViewState* state = ListState(window);
  if (state == nullptr) return;
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  if (ListType(window) == LVS_REPORT) {
    int rows = VisibleRows(window, MeasureList(window, *state));
    // Items may have gone or the window grown since the last scroll, so the top row is pulled back
    // first.
    state->topIndex = std::clamp(state->topIndex, 0, std::max(0, Count(*state) - rows));
    // nMax is the last index, not the count. For 100 items and a page of 20 the furthest position
    // is 99 - 20 + 1 = 80, the same limit ScrollTo uses.
    info.nMax = std::max(0, Count(*state) - 1);
    info.nPage = static_cast<UINT>(std::max(rows, 1));
    info.nPos = state->topIndex;
  } else {
    state->topIndex = 0;
  }
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// CommonMessage gets each message first and may answer it. What the switch does not handle goes to
// ListItemMessage, which passes unknown messages to DefWindowProcA.
LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListViewState* state = AttachedState<ListViewState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (LRESULT result; CommonMessage(window, message, wParam, lParam, state->font, result)) return result;
  switch (message) {
    case WM_PAINT:
      PaintList(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
    case WM_STYLECHANGED:
      UpdateListScrollBar(window);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    // Without this answer a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETREDRAW:
      state->redraw = wParam != 0;
      // Changed skips its work while redraw is off, so the scroll bar and the picture catch up
      // here in one go.
      if (state->redraw) {
        UpdateListScrollBar(window);
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      FocusChanged(window, *state, message == WM_SETFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(window);
      Click(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_CONTROL) != 0);
      NMHDR header{};
      // Sent after Click, so the parent already finds the double-clicked item selected and focused
      // when it asks.
      if (message == WM_LBUTTONDBLCLK) NotifyParent(window, NM_DBLCLK, header);
      return 0;
    }
    case WM_KEYDOWN: {
      NMLVKEYDOWN key{};
      key.wVKey = static_cast<WORD>(wParam);
      key.flags = static_cast<UINT>(HIWORD(static_cast<DWORD>(lParam)));
      // The parent hears of the key before the focus moves, and so still sees the item that was
      // focused when the key went down.
      NotifyParent(window, LVN_KEYDOWN, key.hdr);
      Key(window, wParam);
      return 0;
    }
    case WM_VSCROLL:
      Scroll(window, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      // Turning the wheel away from the user gives a positive delta and moves up: one notch of 120
      // is 120 * 3 / 120 = 3 rows. Multiplying before dividing lets half a notch still move one
      // row.
      ScrollTo(window, state->topIndex - GET_WHEEL_DELTA_WPARAM(wParam) * kWheelLines / WHEEL_DELTA);
      return 0;
    default:
      return ListItemMessage(window, *state, message, wParam, lParam);
  }
}

}  // namespace platform
