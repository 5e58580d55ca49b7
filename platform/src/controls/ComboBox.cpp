// The combo box class: a selection field (an edit control, or for a
// drop-down list the chosen item drawn in place) over a list that is always
// shown (simple) or drops down as a popup, with the CBN_ notifications.
#include <algorithm>
#include <climits>
#include <string>

#include "controls/ControlCommon.h"
#include "controls/StandardClasses.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/listcontrols.h"

namespace platform {

namespace {

// Control ids given to the child windows at creation. WM_COMMAND tells its senders apart by window
// handle, not by these.
constexpr int kListId = 1000;
constexpr int kEditId = 1001;
// From the control's edge to the text of the selection field.
constexpr int kFieldInset = 3;
constexpr int kButtonInset = 2;
// The WS_BORDER lines above and below the rows. Drop takes them off before dividing by the item
// height and adds them back afterwards, so the popup shows whole rows.
constexpr int kListBorders = 2;

// How CloseUp treats the list's selection. kChosen keeps it and reports a change, kCancelled puts
// back selectionAtDrop, and kByProgram leaves it as it is and sends neither CBN_SELENDOK nor
// CBN_SELENDCANCEL.
enum class Ending { kChosen, kCancelled, kByProgram };

// What one control remembers between messages. Items, their data and the current selection are not
// copied here: they live in the list window and are asked for each time. A null edit marks a
// drop-down list, and many functions branch on that instead of on the style.
struct ComboState {
  HWND list{};
  HWND edit{};
  HFONT font{};
  // The height asked for: selection field and dropped list together.
  int droppedHeight = 0;
  // Item height plus the inset above and below, set by FitField. For a control that drops down it
  // is also the window's whole height.
  int fieldHeight = 0;
  bool dropped = false;
  // Affects just the drawing of the button. Whether the list is open is decided by dropped.
  bool buttonHeld = false;
  // Kept so that CBN_SETFOCUS is not repeated when the edit field regains focus from inside the
  // control, and so that Paint knows when to highlight.
  bool focused = false;
  // The selection CloseUp restores on cancel and compares with on choice. ListNotice moves it
  // along when the list itself reports a change.
  int selectionAtDrop = CB_ERR;
  // Set while the control puts text into its own edit field.
  bool settingText = false;
};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// The three kinds share two bits: simple is 1, drop-down 2 and drop-down list 3, so
// CBS_DROPDOWNLIST serves as the mask. A style with neither bit set counts as simple.
DWORD Kind(HWND window) {
  DWORD kind = Style(window) & CBS_DROPDOWNLIST;
  return kind == 0 ? CBS_SIMPLE : kind;
}

LRESULT ToList(const ComboState& state, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(state.list, message, wParam, lParam);
}

// LB_ERR and CB_ERR are both -1, so callers can compare the result with CB_ERR when nothing is
// selected.
int Selection(const ComboState& state) { return static_cast<int>(ToList(state, LB_GETCURSEL)); }

std::string ItemText(const ComboState& state, int index) {
  return ItemTextOf(state.list, LB_GETTEXTLEN, LB_GETTEXT, index);
}

// With an edit field this is whatever was typed, which need not match an item. WM_GETTEXT and
// WM_GETTEXTLENGTH both go through here, so they agree.
std::string Text(const ComboState& state) {
  return state.edit != nullptr ? ControlText(state.edit) : ItemText(state, Selection(state));
}

// IsChild covers the edit field and the list of a simple control. A dropped list is a popup
// without a parent and does not count as inside.
bool FocusInside(HWND window) {
  HWND focus = GetFocus();
  return focus == window || (focus != nullptr && IsChild(window, focus));
}

// With a client width of 100, a scroll bar width of 16 and a field height of 22, the button is
// {82, 2, 98, 20}, and the text of TextRect ends at 81.
RECT ButtonRect(HWND window, const ComboState& state) {
  RECT client;
  GetClientRect(window, &client);
  int width = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{client.right - kButtonInset - width, kButtonInset, client.right - kButtonInset,
              state.fieldHeight - kButtonInset};
}

// Where the edit field or the drawn selection goes.
RECT TextRect(HWND window, const ComboState& state) {
  RECT client;
  GetClientRect(window, &client);
  int right = Kind(window) == CBS_SIMPLE ? client.right - kFieldInset : ButtonRect(window, state).left - 1;
  return RECT{kFieldInset, kFieldInset, right, state.fieldHeight - kFieldInset};
}

// Places the child windows under the current fieldHeight. A popup list is left alone because Drop
// positions it anew each time it opens.
void Layout(HWND window, const ComboState& state) {
  RECT client;
  GetClientRect(window, &client);
  if (state.edit != nullptr) {
    RECT text = TextRect(window, state);
    MoveWindow(state.edit, text.left, text.top, text.right - text.left, text.bottom - text.top, TRUE);
  }
  if (Kind(window) == CBS_SIMPLE) {
    // A simple control may be shorter than its field. The clamp then gives the list no height
    // instead of a negative one.
    MoveWindow(state.list, 0, state.fieldHeight, client.right, std::max(0, client.bottom - state.fieldHeight),
               TRUE);
  }
}

// The field follows the height of the list's items; a control that drops
// down is as tall as its field.
void FitField(HWND window, ComboState& state) {
  // An item height of 16 gives a field of 22. This must be stored before SetWindowPos below:
  // WM_WINDOWPOSCHANGING compares the new height with fieldHeight and would take any other value
  // for a new dropped height.
  state.fieldHeight = static_cast<int>(ToList(state, LB_GETITEMHEIGHT)) + 2 * kFieldInset;
  if (Kind(window) != CBS_SIMPLE) {
    RECT rect;
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, state.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Needed even though WM_SIZE also calls it: a simple control is not resized here, and a window
  // that already has the right height gets no size message.
  Layout(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

// SetWindowTextA makes the edit field send its notices before it returns. The flag lets EditNotice
// drop them, so the parent hears CBN_EDITUPDATE and CBN_EDITCHANGE just for the user's typing.
void SetEditText(ComboState& state, const std::string& text) {
  state.settingText = true;
  SetWindowTextA(state.edit, text.c_str());
  state.settingText = false;
}

// The field shows the list's selection.
void ShowSelection(HWND window, ComboState& state) {
  if (state.edit != nullptr) {
    SetEditText(state, ItemText(state, Selection(state)));
    // From 0 to -1 selects the whole text, so the next typed character replaces it.
    SendMessageA(state.edit, EM_SETSEL, 0, -1);
  }
  InvalidateRect(window, nullptr, TRUE);
}

void Drop(HWND window, ComboState& state) {
  if (state.dropped || Kind(window) == CBS_SIMPLE) return;
  // Sent before the selection and count are read, so a parent may fill the list in answer to it
  // and have the popup sized for the new items.
  NotifyParent(window, CBN_DROPDOWN);
  state.selectionAtDrop = Selection(state);
  RECT rect;
  GetWindowRect(window, &rect);
  int itemHeight = static_cast<int>(ToList(state, LB_GETITEMHEIGHT));
  // With a dropped height of 120, a field of 22 and items of 16, (120 - 22 - 2) / 16 gives room
  // for 6 rows. Ten items then make a popup 98 high, three items one of 50, and an empty list
  // still shows one blank row.
  int room = std::max(1, (state.droppedHeight - state.fieldHeight - kListBorders) / itemHeight);
  int rows = std::clamp(static_cast<int>(ToList(state, LB_GETCOUNT)), 1, room);
  int height = rows * itemHeight + kListBorders;
  // Above the field when the screen has no room below it.
  int top = rect.bottom + height > GetSystemMetrics(SM_CYSCREEN) && rect.top >= height ? rect.top - height : rect.bottom;
  // Shown without activation, so the keyboard focus stays with the field and keys keep reaching
  // this control.
  SetWindowPos(state.list, HWND_TOPMOST, rect.left, top, rect.right - rect.left, height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (state.selectionAtDrop != CB_ERR) ToList(state, LB_SETTOPINDEX, static_cast<WPARAM>(state.selectionAtDrop));
  state.dropped = true;
  // From here on mouse messages come to this window wherever the pointer is, which is how a click
  // elsewhere can close the list. ButtonDown, ButtonUp and WM_MOUSEMOVE convert the points into
  // the list's coordinates.
  SetCapture(window);
  InvalidateRect(window, nullptr, TRUE);
}

// Does nothing when the list is closed, so callers need not check first. The parent hears how it
// ended, then CBN_CLOSEUP, and CBN_SELCHANGE last.
void CloseUp(HWND window, ComboState& state, Ending ending) {
  if (!state.dropped) return;
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
  // with dropped still set that would cancel a choice being accepted.
  state.dropped = false;
  state.buttonHeld = false;
  ShowWindow(state.list, SW_HIDE);
  if (GetCapture() == window) ReleaseCapture();
  // If nothing was selected at the drop, this passes -1, which clears the list's selection.
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the parent is not told of a change.
  if (ending == Ending::kCancelled) ToList(state, LB_SETCURSEL, static_cast<WPARAM>(state.selectionAtDrop));
  if (ending != Ending::kByProgram) NotifyParent(window, ending == Ending::kChosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyParent(window, CBN_CLOSEUP);
  // Tracking with the mouse from item 2 to item 5 leaves 2 in selectionAtDrop, so the change is
  // reported here. After an arrow key ListNotice has already reported it and moved
  // selectionAtDrop, so the two are equal and no second notice goes out.
  if (ending == Ending::kChosen && Selection(state) != state.selectionAtDrop) {
    ShowSelection(window, state);
    NotifyParent(window, CBN_SELCHANGE);
  }
  InvalidateRect(window, nullptr, TRUE);
}

// Draws the frame, the button and, for a drop-down list, the selected item. An edit field or a
// simple control's list is a window of its own and paints itself.
void Paint(HWND window, ComboState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  bool enabled = IsWindowEnabled(window) != FALSE;
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT field{0, 0, client.right, state.fieldHeight};
  // BF_ADJUST shrinks field to the inside of the edge, so the fill that follows does not paint
  // over it.
  DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &field, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  if (Kind(window) == CBS_DROPDOWNLIST) {
    RECT text = TextRect(window, state);
    // While the list is down the highlight belongs to the row in the list, so the field is drawn
    // plain.
    bool highlighted = state.focused && !state.dropped;
    int selection = Selection(state);
    if ((Style(window) & CBS_OWNERDRAWFIXED) != 0) {
      DRAWITEMSTRUCT item{};
      item.CtlType = ODT_COMBOBOX;
      item.CtlID = static_cast<UINT>(GetWindowLongPtrA(window, GWLP_ID));
      // With no selection this is -1 as an unsigned value and itemData is 0. The owner is still
      // asked to draw, and has to recognise that there is no item.
      item.itemID = static_cast<UINT>(selection);
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState =
          ODS_COMBOBOXEDIT | (highlighted ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      // The combo box, not its list, so the owner can send CB_ messages to the handle it receives.
      item.hwndItem = window;
      item.hDC = dc;
      item.rcItem = text;
      item.itemData = selection == CB_ERR ? 0 : static_cast<ULONG_PTR>(ToList(state, LB_GETITEMDATA, item.itemID));
      HWND parent = GetParent(window);
      if (parent != nullptr) SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    } else {
      ControlDc fontDc(window, state.font, dc);
      if (highlighted) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      std::string shown = ItemText(state, selection);
      RECT label = text;
      label.left += 2;
      DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      if (highlighted) DrawFocusRect(dc, &text);
    }
  }
  if (Kind(window) != CBS_SIMPLE) {
    RECT button = ButtonRect(window, state);
    DrawFrameControl(dc, &button, DFC_SCROLL,
                     DFCS_SCROLLDOWN | (state.buttonHeld ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  }
  EndPaint(window, &paint);
}

// A point of the combo box's client area in the dropped list's.
POINT InList(HWND window, const ComboState& state, LPARAM lParam) {
  // These macros keep the sign, which matters under capture: a point left of or above the control
  // is negative, as it is for a list dropped above its field.
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  MapWindowPoints(window, state.list, &point, 1);
  return point;
}

// The client area leaves out the list's scroll bar and border, so a point on those is not taken
// for an item.
bool InsideClient(HWND window, POINT point) {
  RECT client;
  GetClientRect(window, &client);
  return PtInRect(&client, point) != FALSE;
}

// The item under a point of the dropped list becomes its selection.
void Track(const ComboState& state, POINT point) {
  int itemHeight = static_cast<int>(ToList(state, LB_GETITEMHEIGHT));
  // With item 4 on top, 16 pixel rows and y at 35, this gives 4 + 2 = item 6. Blank space below
  // the last item yields an index past the end, which the next test ignores.
  int index = static_cast<int>(ToList(state, LB_GETTOPINDEX)) + point.y / itemHeight;
  if (index < ToList(state, LB_GETCOUNT) && index != Selection(state)) {
    ToList(state, LB_SETCURSEL, static_cast<WPARAM>(index));
  }
}

// With the list open, a press on an item selects it, one on the list's frame goes to its scroll
// bar, and one anywhere else cancels, the drop button included. With it closed, a drop-down list
// opens from any point, a drop-down with an edit field just from its button.
void ButtonDown(HWND window, ComboState& state, LPARAM lParam) {
  if (state.dropped) {
    POINT point = InList(window, state, lParam);
    if (InsideClient(state.list, point)) {
      Track(state, point);
      return;
    }
    RECT listRect;
    GetWindowRect(state.list, &listRect);
    // The list's window rectangle is in screen coordinates, and non-client mouse messages carry
    // screen coordinates too, so one conversion serves both.
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &screen);
    if (PtInRect(&listRect, screen)) {
      // The list's scroll bar, which the capture would otherwise keep from it.
      SendMessageA(state.list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
      return;
    }
    CloseUp(window, state, Ending::kCancelled);
    return;
  }
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (Kind(window) == CBS_SIMPLE) return;
  RECT button = ButtonRect(window, state);
  if (Kind(window) == CBS_DROPDOWN && !PtInRect(&button, point)) return;
  // Taken before dropping, so the parent gets CBN_SETFOCUS ahead of CBN_DROPDOWN.
  if (!FocusInside(window)) SetFocus(window);
  Drop(window, state);
  // Drop has merely marked the window for repainting, so the later WM_PAINT already sees the
  // button as pushed.
  state.buttonHeld = true;
}

// Makes both ways of choosing work: press, drag to an item and let go, or click to open and click
// again on an item. Letting go on the list's scroll bar leaves it open as well.
void ButtonUp(HWND window, ComboState& state, LPARAM lParam) {
  if (!state.dropped) return;
  if (InsideClient(state.list, InList(window, state, lParam))) {
    CloseUp(window, state, Ending::kChosen);
    return;
  }
  // Let go over the field: the list stays down for a click in it.
  state.buttonHeld = false;
  InvalidateRect(window, nullptr, TRUE);
}

// Closing by F4 or Alt with an arrow accepts the selection, unlike Escape.
void Toggle(HWND window, ComboState& state) {
  if (state.dropped) {
    CloseUp(window, state, Ending::kChosen);
  } else {
    Drop(window, state);
  }
}

// Receives keys sent to this window and those ComboEditProc passes on. Enter and Escape have no
// effect on a closed list because CloseUp returns at once.
void Key(HWND window, ComboState& state, UINT key) {
  switch (key) {
    case VK_F4:
      Toggle(window, state);
      return;
    case VK_RETURN:
      CloseUp(window, state, Ending::kChosen);
      return;
    case VK_ESCAPE:
      CloseUp(window, state, Ending::kCancelled);
      return;
    case VK_HOME:
    case VK_END:
      // In a control with an edit field these keys move the caret in the text, not the list's
      // selection.
      if (state.edit != nullptr) return;
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      break;
    default:
      return;
  }
  // The list moves its selection and tells us (LBN_SELCHANGE).
  ToList(state, WM_KEYDOWN, key);
}

void ListNotice(HWND window, ComboState& state, WORD code) {
  if (code == LBN_SELCHANGE) {
    // Makes the new item the one to return to. Escape after an arrow key therefore keeps the item
    // reached by key and undoes just later mouse tracking.
    if (state.dropped) state.selectionAtDrop = Selection(state);
    ShowSelection(window, state);
    NotifyParent(window, CBN_SELCHANGE);
  } else if (code == LBN_DBLCLK) {
    NotifyParent(window, CBN_DBLCLK);
  }
}

void EditNotice(HWND window, ComboState& state, WORD code) {
  switch (code) {
    case EN_CHANGE:
      if (!state.settingText) NotifyParent(window, CBN_EDITCHANGE);
      return;
    case EN_UPDATE:
      if (!state.settingText) NotifyParent(window, CBN_EDITUPDATE);
      return;
    case EN_SETFOCUS:
      SendMessageA(state.edit, EM_SETSEL, 0, -1);
      // Focus that comes back from within the control is not news to the parent.
      if (state.focused) return;
      state.focused = true;
      NotifyParent(window, CBN_SETFOCUS);
      return;
    case EN_KILLFOCUS:
      // Focus that moved to this window or another child has not left the control, so the list
      // stays open and the parent is not told.
      if (FocusInside(window)) return;
      state.focused = false;
      CloseUp(window, state, Ending::kCancelled);
      NotifyParent(window, CBN_KILLFOCUS);
      return;
    default:
      return;
  }
}

// The owner's answers for the list's items, as if this control asked.
LRESULT Relay(HWND window, UINT message, LPARAM lParam) {
  HWND parent = GetParent(window);
  if (parent == nullptr) return FALSE;
  auto id = static_cast<UINT>(GetWindowLongPtrA(window, GWLP_ID));
  // Both structures are changed in place and passed on by pointer, so the height the owner writes
  // into itemHeight reaches the list that asked.
  if (message == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measure->CtlType = ODT_COMBOBOX;
    measure->CtlID = id;
    return SendMessageA(parent, message, id, lParam);
  }
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  item->CtlType = ODT_COMBOBOX;
  item->CtlID = id;
  item->hwndItem = window;
  return SendMessageA(parent, message, id, lParam);
}

// The edit field leaves the keys that move through the list to its combo box.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(edit);
  // Enter and Escape are passed on just while the list is down. Otherwise they stay with the edit
  // field.
  bool dropped = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_F4 ||
          (dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE))) {
        return SendMessageA(combo, message, wParam, lParam);
      }
      break;
    case WM_SYSKEYDOWN:
      // Alt with an arrow arrives as a system key, and the combo box opens or closes its list on
      // it.
      if (wParam == VK_UP || wParam == VK_DOWN) return SendMessageA(combo, message, wParam, lParam);
      break;
    case WM_GETDLGCODE:
      // The combo box adds DLGC_WANTALLKEYS for Enter and Escape while its list is down. Without
      // its answer a dialog would act on those keys before the edit field saw them.
      return EditProc(edit, message, wParam, lParam) | SendMessageA(combo, message, wParam, lParam);
    default:
      break;
  }
  return EditProc(edit, message, wParam, lParam);
}

void Create(HWND window, ComboState& state, const CREATESTRUCTA& create) {
  // Read from the creation data because WM_NCCREATE has already taken WS_VSCROLL off the window
  // itself, and the list still needs it.
  DWORD style = create.style;
  DWORD kind = Kind(window);
  DWORD listStyle = WS_BORDER | (style & WS_VSCROLL) | ((style & CBS_SORT) != 0 ? LBS_SORT : 0) |
                    ((style & CBS_OWNERDRAWFIXED) != 0 ? LBS_OWNERDRAWFIXED : 0);
  // The list gets this control's handle as its creation parameter, since a popup has no parent or
  // owner to lead back to it.
  auto* self = reinterpret_cast<void*>(static_cast<uintptr_t>(window.value));
  if (kind == CBS_SIMPLE) {
    state.list = CreateWindowExA(0, "ComboLBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0, 0, create.cx, create.cy,
                                 window, HMENU(static_cast<uint32_t>(kListId)), create.hInstance, self);
  } else {
    // Owned by nobody, so that it lives exactly as long as this control: an
    // owner window would take it down first, items and all.
    state.list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", WS_POPUP | listStyle, 0, 0,
                                 create.cx, create.cy, nullptr, nullptr, create.hInstance, self);
  }
  if (kind != CBS_DROPDOWNLIST) {
    // Created without a size, as FitField at the end lays it out. The window's initial text
    // becomes the edit field's text.
    state.edit = CreateWindowExA(0, "Edit", create.lpszName != nullptr ? create.lpszName : "",
                                 WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) != 0 ? ES_AUTOHSCROLL : 0), 0, 0,
                                 0, 0, window, HMENU(static_cast<uint32_t>(kEditId)), create.hInstance, nullptr);
    SetWindowLongPtrA(state.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
  }
  // The height asked for covers field and list together. FitField then shrinks a control that
  // drops down to its field, so the full value has to be kept here.
  state.droppedHeight = create.cy;
  FitField(window, state);
}

}  // namespace

// Attaches a ComboState to each window and works in stages: WM_NCCREATE adjusts the style,
// WM_CREATE builds the child windows, and the cases in the switch rely on the list being there.
// User input runs through ButtonDown, Key and Track to the list. Its changes come back as
// WM_COMMAND or are picked up by CloseUp, which turn them into CBN_ notices. Most CB_ messages are
// plain translations into LB_ messages.
LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState* state = AttachedState<ComboState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCCREATE) {
    // The scroll bars asked for are the list's, never the field's.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(Style(window) & ~(WS_VSCROLL | WS_HSCROLL)));
    return DefWindowProcA(window, message, wParam, lParam);
  }
  if (message == WM_CREATE) {
    Create(window, *state, *reinterpret_cast<CREATESTRUCTA*>(lParam));
    return 0;
  }
  // The list asks for its item height while it is being made.
  if (message == WM_MEASUREITEM || message == WM_DRAWITEM) return Relay(window, message, lParam);
  // Messages that arrive before Create has made the list get default handling, since everything
  // below may send to it.
  if (state->list == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      // A dropped list is a popup, not a child that goes with us.
      if (Kind(window) != CBS_SIMPLE) DestroyWindow(state->list);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      // A height set from outside means field and list together. Asking for 200 with a field of 22
      // stores 200 and leaves the window 22 high. A height equal to the field, as FitField sets,
      // passes without touching droppedHeight.
      if ((position->flags & SWP_NOSIZE) == 0 && Kind(window) != CBS_SIMPLE && position->cy != state->fieldHeight) {
        state->droppedHeight = position->cy;
        position->cy = state->fieldHeight;
      }
      return 0;
    }
    case WM_SIZE:
      Layout(window, *state);
      return 0;
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_ERASEBKGND:
      // Paint covers the whole client area, so erasing first would merely flicker.
      return 1;
    case WM_SETFONT:
      state->font = HFONT{static_cast<uint32_t>(wParam)};
      if (state->edit != nullptr) SendMessageA(state->edit, WM_SETFONT, wParam, FALSE);
      ToList(*state, WM_SETFONT, wParam, FALSE);
      // Comes after the list has received the font, because the field's height is taken from the
      // list's item height.
      FitField(window, *state);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(state->font.value);
    case WM_ENABLE:
      if (state->edit != nullptr) EnableWindow(state->edit, wParam != 0 ? TRUE : FALSE);
      EnableWindow(state->list, wParam != 0 ? TRUE : FALSE);
      if (wParam == 0) CloseUp(window, *state, Ending::kCancelled);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      std::string text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (state->edit != nullptr) {
        SetEditText(*state, text);
        return TRUE;
      }
      // A drop-down list can only show one of its items.
      int found = static_cast<int>(ToList(*state, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(text.c_str())));
      // A text that matches no item leaves the selection as it was.
      if (found == CB_ERR) return CB_ERR;
      ToList(*state, LB_SETCURSEL, static_cast<WPARAM>(found));
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETTEXT:
      // The buffer size is capped before the cast, so a very large wParam cannot turn into a
      // negative int.
      return CopyTextOut(Text(*state), reinterpret_cast<LPSTR>(lParam),
                         static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Text(*state).size());
    case WM_GETDLGCODE: {
      // While the list is down, Enter and Escape close it instead of the dialog.
      auto* msg = reinterpret_cast<const MSG*>(lParam);
      bool closing = state->dropped && msg != nullptr && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (closing ? DLGC_WANTALLKEYS : 0);
    }
    case WM_SETFOCUS:
      if (state->edit != nullptr) {
        // The edit field answers with EN_SETFOCUS, and EditNotice sends CBN_SETFOCUS from there.
        SetFocus(state->edit);
        return 0;
      }
      state->focused = true;
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (state->edit != nullptr) return 0;
      state->focused = false;
      CloseUp(window, *state, Ending::kCancelled);
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ButtonDown(window, *state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (state->dropped) {
        POINT point = InList(window, *state, lParam);
        // Follows the pointer whether or not a button is down. Outside the items the last one
        // tracked stays selected.
        if (InsideClient(state->list, point)) Track(*state, point);
      }
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(window, *state, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so clicks outside would no longer arrive here and the
      // list could stay open.
      if (state->dropped) CloseUp(window, *state, Ending::kCancelled);
      return 0;
    case WM_MOUSEWHEEL:
      if (state->dropped) {
        ToList(*state, message, wParam, lParam);
      } else {
        // Closed, each notch steps the choice.
        for (int notch = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA; notch != 0; notch += notch > 0 ? -1 : 1) {
          // A delta of 240 is two notches and sends VK_UP twice, while -120 sends VK_DOWN once.
          // Less than a full notch does nothing. Going through the list's key handling brings the
          // usual LBN_SELCHANGE.
          ToList(*state, WM_KEYDOWN, notch > 0 ? VK_UP : VK_DOWN);
        }
      }
      return 0;
    case WM_KEYDOWN:
      Key(window, *state, static_cast<UINT>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        Toggle(window, *state);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_CHAR:
      // Typed characters let the list look for an item. With an edit field they belong to the
      // text.
      if (state->edit == nullptr) ToList(*state, message, wParam, lParam);
      return 0;
    case WM_COMMAND: {
      HWND from{static_cast<uint32_t>(lParam)};
      if (from == state->edit) EditNotice(window, *state, HIWORD(wParam));
      if (from == state->list) ListNotice(window, *state, HIWORD(wParam));
      return 0;
    }
    case CB_ADDSTRING:
      // The list's error results equal the CB_ ones, so its answers are returned unchanged here
      // and below.
      return ToList(*state, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
      return ToList(*state, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
      InvalidateRect(window, nullptr, TRUE);
      return ToList(*state, LB_DELETESTRING, wParam);
    case CB_RESETCONTENT:
      ToList(*state, LB_RESETCONTENT);
      if (state->edit != nullptr) SetEditText(*state, "");
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case CB_GETCOUNT:
      return ToList(*state, LB_GETCOUNT);
    case CB_GETCURSEL:
      return Selection(*state);
    case CB_SETCURSEL: {
      LRESULT result = ToList(*state, LB_SETCURSEL, wParam);
      // The field follows, but no CBN_SELCHANGE is sent: that notice is for the user's choices.
      ShowSelection(window, *state);
      return result;
    }
    case CB_GETLBTEXT:
      return ToList(*state, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ToList(*state, LB_GETTEXTLEN, wParam);
    case CB_GETITEMDATA:
      return ToList(*state, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
      return ToList(*state, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
      return ToList(*state, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return ToList(*state, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      LRESULT found = ToList(*state, LB_FINDSTRING, wParam, lParam);
      // Sent to this window instead of the list, so that the field is updated as well.
      if (found != CB_ERR) SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
      return found;
    }
    case CB_SHOWDROPDOWN:
      if (wParam != 0) {
        Drop(window, *state);
      } else {
        CloseUp(window, *state, Ending::kByProgram);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      if (lParam == 0) return CB_ERR;
      auto* rect = reinterpret_cast<RECT*>(lParam);
      GetWindowRect(window, rect);
      // Reports the height asked for, whether or not the list is open and however many rows Drop
      // would show.
      if (Kind(window) != CBS_SIMPLE) rect->bottom = rect->top + state->droppedHeight;
      return TRUE;
    }
    case CB_GETITEMHEIGHT:
      // An index of -1 asks for the selection field: a field of 22 gives 22 - 6 = 16.
      return static_cast<int>(wParam) == -1 ? state->fieldHeight - 2 * kFieldInset : ToList(*state, LB_GETITEMHEIGHT);
    case CB_SETITEMHEIGHT: {
      // Zero is refused because Drop and Track divide by the item height.
      if (LOWORD(lParam) == 0) return CB_ERR;
      ToList(*state, LB_SETITEMHEIGHT, 0, lParam);
      FitField(window, *state);
      return 0;
    }
    case CB_LIMITTEXT:
      if (state->edit != nullptr) SendMessageA(state->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      return state->edit != nullptr ? SendMessageA(state->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      if (state->edit == nullptr) return CB_ERR;
      // Start and end are packed as 16-bit words. Going through short turns 0xFFFF back into -1,
      // so a start of 0 with an end of -1 still selects everything.
      SendMessageA(state->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<short>(HIWORD(lParam)));
      return TRUE;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
