// The button class: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons, drawn in the classic look.
#include <memory>
#include <string>

#include "controls/ControlCommon.h"
#include "controls/StandardClasses.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "resource/Icon.h"

namespace platform {

namespace {

// One button's state, reached through the window's extra bytes at index 0. Handlers change it, and
// Paint draws from it.
struct ButtonState {
  WPARAM check = BST_UNCHECKED;
  // Whether the button looks pressed. On a mouse release it also decides whether the press counts
  // as a click.
  bool pushed = false;
  bool focused = false;
  // Space held down, or the left button held over the control.
  bool spaceDown = false;
  // Paint selects this font when it is set, and otherwise keeps the DC's own.
  HFONT font{};
  // Not owned: the caller keeps and frees the image.
  HICON icon{};
  HBITMAP bitmap{};
};

constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4;

ButtonState* State(HWND window) { return reinterpret_cast<ButtonState*>(GetWindowLongPtrA(window, 0)); }

// The kinds are numbers, not flags, so compare them with ==. BS_AUTORADIOBUTTON is 9, and a bit
// test would find BS_DEFPUSHBUTTON, 1, inside it.
DWORD Kind(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckKind(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
         kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsRadioKind(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

bool HasGroupStyle(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_GROUP) != 0; }

// Checks this auto radio button and clears the others of its group: the
// siblings from the one marked WS_GROUP up to the next so marked.
void CheckInGroup(HWND window) {
  // Walks back to the group's start. With siblings Portrait (WS_GROUP), Landscape and OK
  // (WS_GROUP), a click on Landscape goes back one step to Portrait, and the loop below stops at
  // OK.
  HWND first = window;
  while (!HasGroupStyle(first)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    // No sibling before this one has WS_GROUP, so the first sibling starts the group.
    if (previous == nullptr) break;
    first = previous;
  }
  for (HWND sibling = first; sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    // The first one usually has WS_GROUP itself, so it must be exempt or the loop would end at
    // once.
    if (sibling != first && HasGroupStyle(sibling)) break;
    // Other kinds between the radio buttons, such as check boxes, keep their state.
    if (sibling == window || Kind(sibling) != BS_AUTORADIOBUTTON) continue;
    SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  SendMessageA(window, BM_SETCHECK, BST_CHECKED, 0);
}

// The automatic kinds change their check before the parent hears of the click, so its handler
// reads the new state. The plain kinds only notify, leaving the change to the parent.
void Click(HWND window) {
  ButtonState* state = State(window);
  switch (Kind(window)) {
    case BS_AUTOCHECKBOX:
      SendMessageA(window, BM_SETCHECK, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked 0, checked 1, indeterminate 2; from 2, (2 + 1) % 3 gives 0 again.
      SendMessageA(window, BM_SETCHECK, (state->check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      CheckInGroup(window);
      break;
    default:
      break;
  }
  // Keep this last. The parent's handler may destroy the window, so neither this function nor its
  // callers touch the state afterwards.
  NotifyParent(window, BN_CLICKED);
}

void SetPushed(HWND window, bool pushed) {
  ButtonState* state = State(window);
  // Mouse moves and key repeats call this over and over; returning early spares a repaint when
  // nothing changed.
  if (state->pushed == pushed) return;
  state->pushed = pushed;
  InvalidateRect(window, nullptr, FALSE);
}

void DrawLabel(HDC dc, HWND window, RECT rect, UINT format) {
  std::string text = ControlText(window);
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // Without DT_NOPREFIX an ampersand in the text underlines the next character instead of being
  // drawn.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE);
}

void DrawCentredIcon(HDC dc, HICON icon, const RECT& area) {
  std::shared_ptr<Icon> image = Icon::Find(icon);
  if (!image) return;
  // The zero width and height, without DI_DEFAULTSIZE, draw the icon at its own size, which is
  // what the centring assumes. A 32-pixel icon in an area from 0 to 75 starts at (75 - 32) / 2 =
  // 21.
  DrawIconEx(dc, (area.left + area.right - image->width) / 2, (area.top + area.bottom - image->height) / 2, icon, 0,
             0, 0, nullptr, DI_NORMAL);
}

void DrawCentredBitmap(HDC dc, HBITMAP bitmap, const RECT& area) {
  BITMAP size{};
  if (!GetObjectA(bitmap, sizeof size, &size)) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc, (area.left + area.right - size.bmWidth) / 2, (area.top + area.bottom - size.bmHeight) / 2, size.bmWidth,
         size.bmHeight, source, 0, 0, SRCCOPY);
  // The caller's bitmap must be out of the memory DC before that DC is deleted.
  SelectObject(source, old);
  DeleteDC(source);
}

void PaintPush(HDC dc, HWND window, const ButtonState& state, RECT client) {
  // The default button gets a one-pixel black frame, and everything else is drawn inside the
  // shrunken rectangle.
  if (Kind(window) == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&client, -1, -1);
  }
  DrawFrameControl(dc, &client, DFC_BUTTON, DFCS_BUTTONPUSH | (state.pushed ? DFCS_PUSHED : 0));
  RECT label = client;
  // Only the label moves while pressed; the focus rectangle is taken from the unshifted client
  // area.
  if (state.pushed) OffsetRect(&label, 1, 1);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  // An image needs both its style bit and a handle. If either is missing, the text is drawn.
  if ((style & BS_ICON) && state.icon) {
    DrawCentredIcon(dc, state.icon, label);
  } else if ((style & BS_BITMAP) && state.bitmap) {
    DrawCentredBitmap(dc, state.bitmap, label);
  } else {
    DrawLabel(dc, window, label, DT_CENTER | DT_VCENTER);
  }
  if (state.focused) {
    RECT focus = client;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

// A round box: the shadow's ring, white inside (face while pushed or
// disabled), and a dot when checked.
void PaintRadioBox(HDC dc, RECT box, const ButtonState& state, bool enabled) {
  HPEN ring = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, ring);
  HGDIOBJ oldBrush =
      SelectObject(dc, GetSysColorBrush(state.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
  if (state.check == BST_CHECKED) {
    // Without a pen the dot has no outline. In the 13-pixel box, an inset of 4 on each side leaves
    // 5 pixels for it.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
  }
  // oldBrush and oldPen hold what the DC had before the first selections, so this undoes the dot's
  // too. The ring pen has to be deselected before it is deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(ring);
}

void PaintCheckBox(HDC dc, RECT box, const ButtonState& state, bool enabled) {
  UINT look = DFCS_BUTTONCHECK;
  if (state.check == BST_CHECKED) look |= DFCS_CHECKED;
  // The third state shows the mark on a face that cannot be changed.
  if (state.check == BST_INDETERMINATE) look |= DFCS_CHECKED | DFCS_INACTIVE;
  if (state.pushed) look |= DFCS_PUSHED;
  if (!enabled) look |= DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, look);
}

void PaintCheck(HDC dc, HWND window, const ButtonState& state, RECT client) {
  // WM_ERASEBKGND erases nothing, so the whole face is filled here, or old text would show
  // through.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  bool leftText = (GetWindowLongA(window, GWL_STYLE) & BS_LEFTTEXT) != 0;
  // In a client area 100 wide, left text puts the box at 87 to 100 and ends the label at 83.
  // Otherwise the box takes 0 to 13 and the label starts at 17.
  int boxLeft = leftText ? client.right - kBoxSize : client.left;
  int boxTop = client.top + (client.bottom - client.top - kBoxSize) / 2;
  RECT box{boxLeft, boxTop, boxLeft + kBoxSize, boxTop + kBoxSize};
  if (IsRadioKind(Kind(window))) {
    PaintRadioBox(dc, box, state, IsWindowEnabled(window) != FALSE);
  } else {
    PaintCheckBox(dc, box, state, IsWindowEnabled(window) != FALSE);
  }
  RECT label = client;
  if (leftText) {
    label.right = box.left - kBoxGap;
  } else {
    label.left = box.right + kBoxGap;
  }
  DrawLabel(dc, window, label, DT_LEFT | DT_VCENTER);
  if (state.focused) {
    std::string text = ControlText(window);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    int top = client.top + (client.bottom - client.top - size.cy) / 2;
    RECT focus{label.left - 1, top - 1, label.left + size.cx + 1, top + size.cy + 1};
    DrawFocusRect(dc, &focus);
  }
}

// Only the frame and the label: the controls the group holds lie under it in
// the parent, and repainting the group must not wipe them.
void PaintGroup(HDC dc, HWND window, RECT client) {
  std::string text = ControlText(window);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  RECT frame = client;
  // Lowering the top by half the text height runs the frame's upper line through the middle of the
  // label: 8 pixels down for text 16 high.
  frame.top += size.cy / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  // The fill cuts a gap in the frame already drawn, so it must come between the edge and the text.
  // It is 4 pixels wider than the text, which is centred in it.
  RECT label{client.left + 8, client.top, client.left + 8 + size.cx + 4, client.top + size.cy};
  FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
  DrawLabel(dc, window, label, DT_CENTER | DT_TOP);
}

void PaintOwnerDrawn(HDC dc, HWND window, const ButtonState& state, RECT client) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetWindowLongPtrA(window, GWLP_ID));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
  item.hwndItem = window;
  item.hDC = dc;
  item.rcItem = client;
  HWND parent = GetParent(window);
  // SendMessageA returns after the parent has drawn, so the item may live on the stack and the DC
  // is still valid.
  if (parent != nullptr) SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  const ButtonState& state = *State(window);
  RECT client;
  GetClientRect(window, &client);
  HGDIOBJ oldFont = state.font != nullptr ? SelectObject(dc, state.font) : nullptr;
  DWORD kind = Kind(window);
  if (kind == BS_GROUPBOX) {
    PaintGroup(dc, window, client);
  } else if (kind == BS_OWNERDRAW) {
    PaintOwnerDrawn(dc, window, state, client);
  } else if (IsCheckKind(kind)) {
    PaintCheck(dc, window, state, client);
  } else {
    PaintPush(dc, window, state, client);
  }
  // The earlier font goes back before EndPaint gives up the DC.
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

bool Inside(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  // While the mouse is captured, coordinates can be negative, so they are read as signed values.
  return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

// Tells the dialog manager how to treat the button: which push button is the default, which
// buttons are radio buttons, and that a group box is mere static decoration.
LRESULT DialogCode(HWND window) {
  DWORD kind = Kind(window);
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadioKind(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonState* state = AttachedState<ButtonState>(window, message);
  // Without attached state the handlers below would have nothing to work on, so the message gets
  // default handling.
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (LRESULT result; CommonMessage(window, message, wParam, lParam, state->font, result)) {
    return result;
  }
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased without touching it, which avoids flicker and leaves the
      // controls inside a group box alone.
      return 1;
    case WM_GETDLGCODE:
      return DialogCode(window);
    case WM_NCHITTEST:
      // Clicks go through a group box to the controls inside it.
      return Kind(window) == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcA(window, message, wParam, lParam);
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      // Cleared before the capture is released, so a later key-up does not click and
      // WM_CAPTURECHANGED can raise the button.
      state->spaceDown = false;
      if (GetCapture() == window) ReleaseCapture();
      SetPushed(window, false);
      return 0;
    case WM_LBUTTONDOWN:
    // A double click's second press counts as an ordinary press, so fast clicking loses none.
    case WM_LBUTTONDBLCLK:
      if (Kind(window) == BS_GROUPBOX) return 0;
      SetFocus(window);
      SetCapture(window);
      SetPushed(window, true);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off the button raises it and dragging back presses it again, as long as it holds
      // the capture.
      if (GetCapture() == window) SetPushed(window, Inside(window, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != window) return 0;
      // Must be worked out first: SetPushed clears the flag, and so does the WM_CAPTURECHANGED
      // that ReleaseCapture causes.
      bool clicked = state->pushed && Inside(window, lParam);
      SetPushed(window, false);
      ReleaseCapture();
      if (clicked) Click(window);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture cancels a mouse press, but a press held by the space bar stays.
      if (!state->spaceDown) SetPushed(window, false);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && Kind(window) != BS_GROUPBOX) {
        state->spaceDown = true;
        SetPushed(window, true);
      }
      return 0;
    case WM_KEYUP:
      // A key-up counts only if the key went down here; a space pressed before the focus arrived
      // does nothing.
      if (wParam == VK_SPACE && state->spaceDown) {
        state->spaceDown = false;
        SetPushed(window, false);
        Click(window);
      }
      return 0;
    case BM_GETCHECK:
      return static_cast<LRESULT>(state->check);
    case BM_SETCHECK: {
      DWORD kind = Kind(window);
      if (!IsCheckKind(kind)) return 0;
      WPARAM check = wParam;
      // Only the three-state kinds can hold the third state: 2 sent to an auto check box is stored
      // as 1. Larger values, such as 5, become 1 for each kind that has a check.
      if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE) check = BST_CHECKED;
      if (check > BST_INDETERMINATE) check = BST_CHECKED;
      if (state->check != check) {
        state->check = check;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    }
    case BM_GETSTATE:
      // The check fills the low two bits and the rest are flags: checked, pushed and focused give
      // 1 + 4 + 8 = 13.
      return static_cast<LRESULT>(state->check) | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(window, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Only the button's kind changes: its image, alignment and other flags stay.
      DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
      DWORD kind = static_cast<DWORD>(wParam) & BS_TYPEMASK;
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~BS_TYPEMASK) | kind));
      if (lParam != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      // Clicks at once without showing the button pressed; a disabled button ignores the message.
      if (IsWindowEnabled(window)) Click(window);
      return 0;
    case BM_GETIMAGE:
      if (wParam == IMAGE_ICON) return static_cast<LRESULT>(state->icon.raw());
      return wParam == IMAGE_BITMAP ? static_cast<LRESULT>(state->bitmap.raw()) : 0;
    case BM_SETIMAGE: {
      LRESULT old = 0;
      if (wParam == IMAGE_ICON) {
        // The previous handle is returned, so the caller can free the image it gave earlier. Icon
        // and bitmap have separate slots, and setting one leaves the other.
        old = static_cast<LRESULT>(state->icon.raw());
        state->icon = HICON{static_cast<uint32_t>(lParam)};
      } else if (wParam == IMAGE_BITMAP) {
        old = static_cast<LRESULT>(state->bitmap.raw());
        state->bitmap = HBITMAP{static_cast<uint32_t>(lParam)};
      } else {
        return 0;
      }
      InvalidateRect(window, nullptr, FALSE);
      return old;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform
