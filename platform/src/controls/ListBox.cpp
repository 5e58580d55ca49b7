// The list box class: a column of texts, one of them selected, scrolled
// with its scroll bar, the wheel and the keys; owner-drawn on request. The
// list inside a combo box ("ComboLBox") is the same control, except that it
// leaves the focus with its combo box and always tells it of a selection.
#include <algorithm>
#include <cstring>
#include <string>

#include "controls/ControlCommon.h"
#include "controls/ListItems.h"
#include "controls/StandardClasses.h"
#include "platform/gdi.h"
#include "platform/listcontrols.h"

namespace platform {

namespace {

constexpr int kTextMargin = 2;

// What one list window remembers between messages; ListMessage fetches it and passes it to the
// helpers.
struct ListBoxState {
  ListItems items;
  // Set by WM_SETFONT and only used here, never deleted, so it stays the sender's to free.
  HFONT font{};
  // Index of the first item shown, not a pixel offset. ScrollTo keeps it low enough that the last
  // page stays full.
  int top = 0;
  // 0 until known: measured by the owner, or the font's height.
  int itemHeight = 0;
  // Decides only whether the selected item is drawn with the focus mark.
  bool focused = false;
  // Created with WS_VSCROLL: the bar comes and goes with the need for it,
  // taking the style bit with it.
  bool scrollBar = false;
  // Who is told and asked: the parent, or the combo box owning the list.
  HWND owner{};
};

// Read afresh at each use, so a style changed after creation takes effect.
DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
bool OwnerDrawn(HWND window) { return (Style(window) & LBS_OWNERDRAWFIXED) != 0; }

// Measures the font on first need and remembers the result. It is at least 1 because other
// functions divide by it.
int ItemHeight(HWND window, ListBoxState& state) {
  if (state.itemHeight == 0) state.itemHeight = std::max(1, FontHeight(window, state.font));
  return state.itemHeight;
}

// Asks the owner once how tall its items are.
void Measure(HWND window, ListBoxState& state) {
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = static_cast<UINT>(GetWindowLongPtrA(window, GWLP_ID));
  RECT client;
  GetClientRect(window, &client);
  measure.itemWidth = static_cast<UINT>(client.right);
  // Filled in with the font's height, which stands if the owner leaves the field alone.
  measure.itemHeight = static_cast<UINT>(ItemHeight(window, state));
  if (state.owner != nullptr) SendMessageA(state.owner, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  state.itemHeight = std::max(1, static_cast<int>(measure.itemHeight));
}

// Whole items the client area shows; at least one.
int VisibleCount(HWND window, ListBoxState& state) {
  RECT client;
  GetClientRect(window, &client);
  // Rounds down: 100 pixels at 16 per item count as 6, leaving out the item cut off at the bottom.
  return std::max(1, client.bottom / ItemHeight(window, state));
}

void UpdateScrollBar(HWND window, ListBoxState& state) {
  if (state.scrollBar) SetVerticalBar(window, state.items.Count(), VisibleCount(window, state), state.top);
}

// Clamps the wanted top, so callers may pass values out of range: with 10 items and 4 visible, the
// top goes no further than 6.
void ScrollTo(HWND window, ListBoxState& state, int top) {
  int last = std::max(0, state.items.Count() - VisibleCount(window, state));
  top = std::clamp(top, 0, last);
  if (top != state.top) {
    state.top = top;
    InvalidateRect(window, nullptr, TRUE);
  }
  // Runs even when the top stays, since the item count or the window size may have changed.
  UpdateScrollBar(window, state);
}

// Scrolls no further than needed: with 4 visible from 0, item 6 gives top 3, so it becomes the
// last one shown.
void EnsureVisible(HWND window, ListBoxState& state, int index) {
  if (!state.items.Valid(index)) return;
  int visible = VisibleCount(window, state);
  if (index < state.top) {
    ScrollTo(window, state, index);
  } else if (index >= state.top + visible) {
    ScrollTo(window, state, index - visible + 1);
  }
}

// Counts from the top item, so items scrolled off above get negative coordinates. With top 3 and
// height 16, item 5 spans 32 to 48.
RECT ItemRect(HWND window, ListBoxState& state, int index) {
  RECT client;
  GetClientRect(window, &client);
  int height = ItemHeight(window, state);
  int top = (index - state.top) * height;
  return RECT{0, top, client.right, top + height};
}

void DrawItem(HWND window, ListBoxState& state, HDC dc, int index) {
  RECT rect = ItemRect(window, state, index);
  bool selected = index == state.items.Selection();
  // An owner-drawn item is left wholly to the owner, in the DC where Paint has already selected
  // the font. SendMessageA returns after the owner has drawn, so the structure can live on the
  // stack.
  if (OwnerDrawn(window)) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(GetWindowLongPtrA(window, GWLP_ID));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (selected ? ODS_SELECTED : 0) | (selected && state.focused ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = state.items.Data(index);
    if (state.owner != nullptr) SendMessageA(state.owner, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return;
  }
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(!IsWindowEnabled(window) ? COLOR_GRAYTEXT
                               : selected                ? COLOR_HIGHLIGHTTEXT
                                                         : COLOR_WINDOWTEXT));
  const std::string& text = state.items.Text(index);
  TextOutA(dc, rect.left + kTextMargin, rect.top, text.c_str(), static_cast<int>(text.size()));
  if (selected && state.focused) DrawFocusRect(dc, &rect);
}

void Paint(HWND window, ListBoxState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // Covers the whole client area, because WM_ERASEBKGND claims to have erased without doing so.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ old = state.font != nullptr ? SelectObject(dc, state.font) : nullptr;
  // One more than the whole items, for the one partly visible at the bottom edge.
  int last = std::min(state.items.Count(), state.top + VisibleCount(window, state) + 1);
  for (int index = state.top; index < last; ++index) DrawItem(window, state, dc, index);
  // The font leaves the DC before EndPaint gives the DC up.
  if (old != nullptr) SelectObject(dc, old);
  EndPaint(window, &paint);
}

// The item nearest a client y; kNone in an empty list.
int ItemAt(HWND window, ListBoxState& state, int y) {
  if (state.items.Count() == 0) return ListItems::kNone;
  // Division rounds towards zero, so -5 / 16 would still name the top item; any y above the window
  // counts as one item higher instead. A drag past either edge thus reaches items out of view, and
  // UserSelect scrolls to them.
  int index = state.top + (y < 0 ? -1 : y / ItemHeight(window, state));
  return std::clamp(index, 0, state.items.Count() - 1);
}

// A selection the user made: shown, and told to the parent when it changed.
void UserSelect(HWND window, ListBoxState& state, bool inCombo, int index) {
  if (!state.items.Valid(index)) return;
  // Comes before the check for an unchanged selection, so choosing the selected item again still
  // brings it back into view.
  EnsureVisible(window, state, index);
  if (index == state.items.Selection()) return;
  // Stored before the notification, so an owner that asks for LB_GETCURSEL in reply gets the new
  // item.
  state.items.Select(index);
  InvalidateRect(window, nullptr, TRUE);
  if (inCombo || (Style(window) & LBS_NOTIFY) != 0) NotifyOwner(state.owner, window, LBN_SELCHANGE);
}

// Turns a key into a target index and leaves the scrolling and notifying to UserSelect. Targets
// may run past either end, as the last line clamps them.
void Key(HWND window, ListBoxState& state, bool inCombo, UINT key) {
  if (state.items.Count() == 0) return;
  int selection = state.items.Selection();
  int page = VisibleCount(window, state);
  int target;
  switch (key) {
    case VK_UP: target = selection - 1; break;
    case VK_DOWN: target = selection + 1; break;
    // Paging moves one less than a page, so one item stays in common: with 4 visible, VK_NEXT goes
    // from 3 to 6.
    case VK_PRIOR: target = selection - page + 1; break;
    case VK_NEXT: target = selection + page - 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = state.items.Count() - 1; break;
    default: return;
  }
  // With nothing selected there is no place to step from, so each handled key but VK_END starts at
  // the first item.
  if (selection == ListItems::kNone && key != VK_END) target = 0;
  UserSelect(window, state, inCombo, std::clamp(target, 0, state.items.Count() - 1));
}

void Scroll(HWND window, ListBoxState& state, WORD code) {
  int page = VisibleCount(window, state);
  ScrollTo(window, state, ScrollTarget(window, code, state.top, page, state.items.Count()));
}

// The message carries no buffer size, so the buffer must hold the length from LB_GETTEXTLEN plus
// one byte for the terminator. The returned length leaves that byte out.
LRESULT CopyText(const ListItems& items, int index, LPARAM buffer) {
  if (!items.Valid(index) || buffer == 0) return LB_ERR;
  const std::string& text = items.Text(index);
  std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

// A null pointer is read as an empty text rather than followed.
std::string TextParam(LPARAM lParam) { return lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : ""; }

// After items came or went: the scroll position kept in range.
void ItemsChanged(HWND window, ListBoxState& state) {
  // ScrollTo repaints only when the top moves, but changed items need a repaint in any case.
  InvalidateRect(window, nullptr, TRUE);
  // Passing the current top clamps it again: with 4 visible and top 6, going from 10 items to 8
  // moves it to 4.
  ScrollTo(window, state, state.top);
}

// Handles the messages of both classes; inCombo marks the few places where they differ. A window
// without state falls back to default handling.
LRESULT ListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool inCombo) {
  ListBoxState* state = AttachedState<ListBoxState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  ListItems& items = state->items;
  // Many list messages carry an item index here, and the cast turns an all-ones wParam into -1.
  // Other messages ignore it.
  auto index = static_cast<int>(wParam);
  switch (message) {
    case WM_CREATE: {
      // A combo box names itself, since its dropped list is a popup.
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      state->owner = inCombo ? HWND{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(create->lpCreateParams))}
                             : GetParent(window);
      state->scrollBar = (create->style & WS_VSCROLL) != 0;
      // Needs the owner set above, since the owner is the one asked.
      if (OwnerDrawn(window)) Measure(window, *state);
      UpdateScrollBar(window, *state);
      return 0;
    }
    case WM_SETFONT:
      state->font = HFONT{static_cast<uint32_t>(wParam)};
      // A measured height is kept, as the owner is asked only at creation. Otherwise 0 makes
      // ItemHeight measure the new font, which also drops a height from LB_SETITEMHEIGHT.
      if (!OwnerDrawn(window)) state->itemHeight = 0;
      ItemsChanged(window, *state);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(state->font.value);
    case WM_SIZE:
      // A taller window shows more items, so the old top may now lie too far down and is clamped
      // again.
      ScrollTo(window, *state, state->top);
      return 0;
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would take the arrow keys to move between its controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
      // Keeps a click on the dropped list from activating it and taking activation away from the
      // combo box's window.
      return inCombo ? MA_NOACTIVATE : DefWindowProcA(window, message, wParam, lParam);
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, TRUE);
      NotifyOwner(state->owner, window, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      InvalidateRect(window, nullptr, TRUE);
      NotifyOwner(state->owner, window, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A combo box's list leaves the keyboard with the combo box.
      SetFocus(inCombo ? state->owner : window);
      // With the capture, moves and the button release arrive here even outside the window;
      // WM_MOUSEMOVE selects only while it is held.
      SetCapture(window);
      UserSelect(window, *state, inCombo, ItemAt(window, *state, GET_Y_LPARAM(lParam)));
      // Sent after UserSelect, so the owner finds the double-clicked item already selected.
      if (message == WM_LBUTTONDBLCLK && (inCombo || (Style(window) & LBS_NOTIFY) != 0)) {
        NotifyOwner(state->owner, window, LBN_DBLCLK);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window) UserSelect(window, *state, inCombo, ItemAt(window, *state, GET_Y_LPARAM(lParam)));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_MOUSEWHEEL:
      ScrollTo(window, *state, WheelTarget(state->top, wParam));
      return 0;
    case WM_VSCROLL:
      Scroll(window, *state, LOWORD(wParam));
      return 0;
    case WM_KEYDOWN:
      Key(window, *state, inCombo, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR: {
      // A typed letter goes to the next item starting with it.
      int found = items.FindPrefix(items.Selection(), std::string(1, static_cast<char>(wParam)));
      if (found != ListItems::kNone) UserSelect(window, *state, inCombo, found);
      return 0;
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      // LBS_SORT counts only for LB_ADDSTRING; LB_INSERTSTRING uses the index it was given even in
      // a sorted list.
      bool sorted = message == LB_ADDSTRING && (Style(window) & LBS_SORT) != 0;
      int at = items.Insert(message == LB_ADDSTRING ? ListItems::kNone : index, TextParam(lParam), sorted);
      if (at != ListItems::kNone) ItemsChanged(window, *state);
      return at == ListItems::kNone ? LB_ERR : at;
    }
    case LB_DELETESTRING:
      if (!items.Remove(index)) return LB_ERR;
      ItemsChanged(window, *state);
      return items.Count();
    case LB_RESETCONTENT:
      items.Clear();
      state->top = 0;
      ItemsChanged(window, *state);
      return 0;
    case LB_GETCOUNT:
      return items.Count();
    case LB_SETCURSEL:
      // A program's choice does not go through UserSelect, so the owner gets no LBN_SELCHANGE. An
      // invalid index still reaches Select, and the answer is then LB_ERR.
      items.Select(index);
      EnsureVisible(window, *state, items.Selection());
      InvalidateRect(window, nullptr, TRUE);
      return items.Valid(index) ? index : LB_ERR;
    case LB_GETCURSEL:
      return items.Selection();
    case LB_GETTEXT:
      return CopyText(items, index, lParam);
    case LB_GETTEXTLEN:
      return items.Valid(index) ? static_cast<LRESULT>(items.Text(index).size()) : LB_ERR;
    case LB_GETITEMDATA:
      // Item data equal to LB_ERR cannot be told apart from a failure.
      return items.Valid(index) ? static_cast<LRESULT>(items.Data(index)) : LB_ERR;
    case LB_SETITEMDATA:
      if (!items.Valid(index)) return LB_ERR;
      items.SetData(index, static_cast<ULONG_PTR>(lParam));
      return TRUE;
    case LB_FINDSTRING:
      return items.FindPrefix(index, TextParam(lParam));
    case LB_FINDSTRINGEXACT:
      return items.FindExact(index, TextParam(lParam));
    case LB_SELECTSTRING: {
      int found = items.FindPrefix(index, TextParam(lParam));
      // Sent as a message so that selecting, scrolling and repainting stay in the LB_SETCURSEL
      // case.
      if (found != ListItems::kNone) SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      return found;
    }
    case LB_GETTOPINDEX:
      return state->top;
    case LB_SETTOPINDEX:
      if (!items.Valid(index)) return LB_ERR;
      // The item need not end up on top: with 10 items and 4 visible, asking for 8 gives 6.
      ScrollTo(window, *state, index);
      return 0;
    case LB_GETITEMHEIGHT:
      return ItemHeight(window, *state);
    case LB_SETITEMHEIGHT:
      // Zero is refused because itemHeight uses it for "not known yet".
      if (LOWORD(lParam) == 0) return LB_ERR;
      state->itemHeight = LOWORD(lParam);
      ItemsChanged(window, *state);
      return 0;
    case LB_GETITEMRECT:
      // A valid item that is scrolled out of view still gets a rectangle, lying outside the client
      // area.
      if (!items.Valid(index) || lParam == 0) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(window, *state, index);
      return TRUE;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ListMessage(window, message, wParam, lParam, false);
}

LRESULT CALLBACK ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ListMessage(window, message, wParam, lParam, true);
}

}  // namespace platform
