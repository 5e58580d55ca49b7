// The dialog class's window procedure: the dialog procedure first, then the
// default behaviour of a dialog.
#include "dialogs/DialogState.h"

namespace platform {
namespace {

// Messages whose answer is the dialog procedure's own result rather than
// DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  // For the colour messages the answer is a brush handle, and for WM_INITDIALOG it is the focus
  // choice.
  return message == WM_INITDIALOG || message == WM_CTLCOLORMSGBOX || message == WM_CTLCOLOREDIT ||
         message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG ||
         message == WM_CTLCOLORSCROLLBAR || message == WM_CTLCOLORSTATIC;
}

// Only push buttons change their look.
void FrameButton(HWND button, bool isDefault) {
  // The button's dialog code tells which look it has now, so BM_SETSTYLE goes out only when the
  // look must change.
  LRESULT code = SendMessageA(button, WM_GETDLGCODE, 0, 0);
  if (code & (isDefault ? DLGC_UNDEFPUSHBUTTON : DLGC_DEFPUSHBUTTON)) {
    SendMessageA(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

// An id of 0 means no default button; an id with no control is passed over.
void SetDefaultButton(HWND dialog, int id, bool isDefault) {
  HWND button = id ? GetDlgItem(dialog, id) : HWND{};
  if (button) FrameButton(button, isDefault);
}

// The dark frame marks the button Enter would press: the focused push button,
// or the default one while the focus is elsewhere.
void FrameDefaultFor(HWND dialog, HWND focus, WORD defaultId) {
  bool onPushButton = (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
  HWND framed = onPushButton ? focus : (defaultId ? GetDlgItem(dialog, defaultId) : HWND{});
  // The other children lose the frame before the chosen button gets it, so two are never framed at
  // once.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (child != framed) FrameButton(child, false);
  }
  if (framed) FrameButton(framed, true);
}

// Focus is not given to a null handle or to a window outside the dialog.
void FocusControl(HWND dialog, HWND control) {
  if (control && IsChild(dialog, control)) SetFocus(control);
}

// The saved control may have been destroyed since, in which case the first tab stop takes the
// focus.
void RestoreFocus(HWND dialog, DialogState* state) {
  HWND control = state && IsWindow(state->savedFocus) ? state->savedFocus : GetNextDlgTabItem(dialog, nullptr, FALSE);
  FocusControl(dialog, control);
}

LRESULT DefaultDialogBehaviour(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogState::Of(dialog);
  switch (message) {
    case DM_GETDEFID:
      // The id is in the low word and DC_HASDEFID in the high word; 0 says there is no default.
      return state && state->defaultId ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) {
        // The old button must lose its frame while defaultId still names it.
        SetDefaultButton(dialog, state->defaultId, false);
        state->defaultId = LOWORD(wParam);
        SetDefaultButton(dialog, state->defaultId, true);
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      // With lParam set, wParam is the control's handle. Otherwise it is a direction from the
      // current focus: zero for the next tab stop, nonzero for the previous.
      HWND target = lParam ? HWND{static_cast<uint32_t>(wParam)}
                           : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      FocusControl(dialog, target);
      // The control may have refused the focus or passed it on; frame and selection change only if
      // it arrived.
      if (!target || GetFocus() != target) return 0;
      if (state) FrameDefaultFor(dialog, target, state->defaultId);
      // A field reached from the keyboard shows all its text chosen, so
      // typing replaces it.
      if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(target, EM_SETSEL, 0, -1);
      return 0;
    }
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing acts as a press of Cancel. A disabled Cancel button blocks it; without such a
      // button the command is still posted, with a null handle.
      if (!cancel || IsWindowEnabled(cancel)) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(cancel.value));
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Kept for RestoreFocus, which runs when the dialog is activated or given the focus again.
        if (state && IsChild(dialog, focus)) state->savedFocus = focus;
      } else {
        RestoreFocus(dialog, state);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog, state);
      return 0;
    case WM_GETFONT:
      return state ? static_cast<LRESULT>(state->font.value) : 0;
    case WM_ERASEBKGND: {
      // The dialog procedure may colour its own background.
      HDC dc{static_cast<uint32_t>(wParam)};
      HBRUSH brush{static_cast<uint32_t>(
          SendMessageA(dialog, WM_CTLCOLORDLG, wParam, static_cast<LPARAM>(dialog.raw())))};
      // With no brush, DefWindowProcA erases the background.
      if (!brush) break;
      RECT area;
      GetClientRect(dialog, &area);
      FillRect(dc, &area, brush);
      return 1;
    }
    case WM_NCDESTROY:
      // Frees what Build attached. The pointer is detached before the delete, so that
      // DialogState::Of cannot return freed memory for messages still to come.
      if (state) {
        if (state->ownsFont) DeleteObject(state->font);
        DialogState::Attach(dialog, nullptr);
        delete state;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(dialog, message, wParam, lParam);
}

}  // namespace
}  // namespace platform

LRESULT CALLBACK DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until Build stores it, so messages sent while the window is being created get the default
  // behaviour.
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  if (proc) {
    // Cleared so that a result left by an earlier message is not returned for this one.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    // The dialog procedure may have destroyed the dialog, and its state with it.
    if (!IsWindow(dialog)) return 0;
    if (platform::AnswersDirectly(message)) {
      // Zero from a colour message means no brush and falls through to the default, but zero from
      // WM_INITDIALOG is a real answer that Build reads.
      if (handled || message == WM_INITDIALOG) return handled;
    } else if (handled) {
      return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    }
  }
  return platform::DefaultDialogBehaviour(dialog, message, wParam, lParam);
}
