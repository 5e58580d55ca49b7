// Making dialogs from templates, modeless and modal, and ending them.
#include <cmath>

#include "dialogs/DialogState.h"
#include "dialogs/DialogTemplate.h"
#include "platform/resources.h"

namespace platform {
namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

HFONT TemplateFont(const DialogTemplate& parsed) {
  // A negative height asks for the character height without internal leading. 8 points give 8 * 96
  // / 72 = 10.67, so -11.
  int height = -static_cast<int>(std::lround(parsed.fontPoints * static_cast<double>(kScreenDpi) / kPointsPerInch));
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                     parsed.fontFace.c_str());
}

// Rounds to the nearest pixel, halves away from zero: 7 units at 6 / 4 are 10.5, so 11.
LONG Scale(short value, LONG units, LONG parts) {
  return static_cast<LONG>(std::lround(static_cast<double>(value) * units / parts));
}

// Dialog units are quarters of the base width and eighths of the base height. With a base of 6 by
// 13, a 50 by 14 button is 75 by 23 pixels. The size is scaled apart from the position, so equal
// items stay equal wherever they stand.
RECT ItemRect(short x, short y, short cx, short cy, SIZE units) {
  LONG left = Scale(x, units.cx, 4);
  LONG top = Scale(y, units.cy, 8);
  return RECT{left, top, left + Scale(cx, units.cx, 4), top + Scale(cy, units.cy, 8)};
}

// The dialog's outer rectangle: the template gives the client area, placed
// in the parent's client area or, for a popup, the owner's.
RECT DialogRect(const DialogTemplate& parsed, SIZE units, HWND parent) {
  const DLGTEMPLATE& header = parsed.header;
  RECT rect = ItemRect(header.x, header.y, header.cx, header.cy, units);
  // Grows the rectangle outwards around the client area, so left and top may become negative.
  AdjustWindowRectEx(&rect, header.style, FALSE, header.dwExtendedStyle);
  // A child's position is already relative to its parent's client area, as CreateWindowExA
  // expects.
  if ((header.style & WS_CHILD) != 0) return rect;
  // Centring uses only the size; the template's x and y are ignored.
  if ((header.style & DS_CENTER) != 0) {
    LONG width = rect.right - rect.left;
    LONG height = rect.bottom - rect.top;
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    LONG left = area.left + (area.right - area.left - width) / 2;
    LONG top = area.top + (area.bottom - area.top - height) / 2;
    return RECT{left, top, left + width, top + height};
  }
  // A popup is placed in screen coordinates, so the owner's client origin is added; without an
  // owner the offset stays zero.
  POINT origin{0, 0};
  if (parent) ClientToScreen(parent, &origin);
  OffsetRect(&rect, origin.x, origin.y);
  return rect;
}

void CreateItems(HWND dialog, HINSTANCE instance, const DialogTemplate& parsed, DialogState* state) {
  for (const DialogItem& item : parsed.items) {
    const DLGITEMTEMPLATE& header = item.header;
    // The same base units sized the dialog, so items and client area scale alike.
    RECT rect = ItemRect(header.x, header.y, header.cx, header.cy, state->baseUnits);
    // A class nobody registered leaves its item out, the rest of the dialog
    // still works.
    HWND control = CreateWindowExA(header.dwExtendedStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(),
                                   item.text.c_str(), header.style | WS_CHILD, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, dialog,
                                   HMENU{static_cast<uint32_t>(header.id)}, instance, nullptr);
    if (control && state->font) SendMessageA(control, WM_SETFONT, static_cast<WPARAM>(state->font.value), FALSE);
  }
}

// Makes the dialog hidden, fills it, sends WM_INITDIALOG and only then shows it. It owns the state
// until Attach; from there WM_NCDESTROY frees it. Null means that creation failed or that the
// dialog was destroyed during WM_INITDIALOG.
HWND Build(HINSTANCE instance, const DialogTemplate& parsed, HWND parent, DLGPROC proc, LPARAM param, bool modal) {
  RegisterDialogClass();
  auto* state = new DialogState;
  if ((parsed.header.style & DS_SETFONT) != 0) {
    state->font = TemplateFont(parsed);
    // Tells WM_NCDESTROY to delete the font along with the state.
    state->ownsFont = state->font != nullptr;
  }
  // Must follow the font, since both the dialog's size and the items' places are measured in its
  // units.
  state->baseUnits = FontBaseUnits(state->font);
  // Kept hidden until the controls exist and the dialog procedure has set them up.
  DWORD style = parsed.header.style & ~WS_VISIBLE;
  DWORD exStyle = parsed.header.dwExtendedStyle;
  if ((style & DS_CONTROL) != 0) exStyle |= WS_EX_CONTROLPARENT;
  if ((style & DS_MODALFRAME) != 0) exStyle |= WS_EX_DLGMODALFRAME;
  RECT rect = DialogRect(parsed, state->baseUnits, parent);
  // The template's class atom comes first, then its class name, then the standard dialog class.
  LPCSTR className = parsed.classAtom     ? MAKEINTATOM(parsed.classAtom)
                     : parsed.className.empty() ? WC_DIALOG
                                                : parsed.className.c_str();
  HWND dialog = CreateWindowExA(exStyle, className, parsed.caption.c_str(), style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, instance, nullptr);
  // A class of the program's own must reserve DLGWINDOWEXTRA bytes, where the DWLP_ values are
  // stored. The state is not attached yet, so destroying the window does not free it and it is
  // deleted here.
  if (!dialog || GetClassLongPtrA(dialog, GCL_CBWNDEXTRA) < DLGWINDOWEXTRA) {
    if (dialog) DestroyWindow(dialog);
    if (state->ownsFont) DeleteObject(state->font);
    delete state;
    return nullptr;
  }
  // State and procedure are in place before the first messages that need them, such as
  // WM_INITDIALOG.
  DialogState::Attach(dialog, state);
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (state->font) SendMessageA(dialog, WM_SETFONT, static_cast<WPARAM>(state->font.value), FALSE);
  CreateItems(dialog, instance, parsed, state);
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT wantsFocus = SendMessageA(dialog, WM_INITDIALOG, static_cast<WPARAM>(first.value), param);
  if (!IsWindow(dialog)) return nullptr;
  // EndDialog was already called during WM_INITDIALOG: the dialog stays hidden, and RunModal skips
  // its loop and collects the result.
  if (modal && state->ended) return dialog;
  if (modal || (parsed.header.style & WS_VISIBLE) != 0) ShowWindow(dialog, SW_SHOWNORMAL);
  // A nonzero answer asks for the focus on the first tab stop; zero leaves the focus as the dialog
  // procedure set it. TRUE marks wParam as a handle.
  if (wantsFocus && first) SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(first.value), TRUE);
  return dialog;
}

// False when the resource is not found or its template cannot be read.
bool Load(HINSTANCE instance, LPCSTR name, DialogTemplate* parsed) {
  HRSRC found = FindResourceA(instance, name, RT_DIALOG);
  if (!found) return false;
  auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
  return DialogTemplate::Read(data, SizeofResource(instance, found), parsed);
}

INT_PTR RunModal(HINSTANCE instance, const DialogTemplate& parsed, HWND owner, DLGPROC proc, LPARAM param) {
  // A control passed as owner stands for its top-level window, which is the one to disable.
  if (owner) owner = GetAncestor(owner, GA_ROOT);
  // The owner is disabled before the dialog shows, so the dialog takes the
  // activation and keeps it.
  bool disabledOwner = owner && IsWindowEnabled(owner) && !EnableWindow(owner, FALSE);
  HWND dialog = Build(instance, parsed, owner, proc, param, true);
  if (!dialog) {
    if (disabledOwner) EnableWindow(owner, TRUE);
    return -1;
  }
  // WM_NCDESTROY frees this state, so each later use must first check that the dialog is still a
  // window.
  DialogState* state = DialogState::Of(dialog);
  bool quit = false;
  int quitCode = 0;
  MSG msg;
  // The dialog procedure may destroy the dialog instead of ending it.
  while (IsWindow(dialog) && !state->ended) {
    // GetMessageA returns 0 for WM_QUIT, which also ends this loop.
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    // Message filter hooks see the message first, then the dialog's keyboard handling; only what
    // neither takes is dispatched.
    if (CallMsgFilterA(&msg, MSGF_DIALOGBOX) || IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Read before DestroyWindow, which frees the state. A dialog that was destroyed instead of ended
  // gives -1.
  INT_PTR result = IsWindow(dialog) ? state->result : -1;
  // The owner must be enabled before the dialog goes, or Windows would pass the activation to some
  // other window.
  if (disabledOwner) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner) SetActiveWindow(owner);
  // A quit that came during the dialog is for the program's own loop.
  if (quit) PostQuitMessage(quitCode);
  return result;
}

}  // namespace
}  // namespace platform

using platform::DialogTemplate;

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  DialogTemplate parsed;
  if (!platform::Load(instance, name, &parsed)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return platform::Build(instance, parsed, parent, proc, param, false);
}

// The caller's template comes without a length, so 0 is passed as its size.
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM param) {
  DialogTemplate parsed;
  if (!DialogTemplate::Read(reinterpret_cast<const BYTE*>(dialogTemplate), 0, &parsed)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::Build(instance, parsed, parent, proc, param, false);
}

// Returns -1 both when the template cannot be loaded and when the dialog cannot be made; only the
// first sets the last error here.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  DialogTemplate parsed;
  if (!platform::Load(instance, name, &parsed)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return platform::RunModal(instance, parsed, owner, proc, param);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
  DialogTemplate parsed;
  if (!DialogTemplate::Read(reinterpret_cast<const BYTE*>(dialogTemplate), 0, &parsed)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  return platform::RunModal(instance, parsed, owner, proc, param);
}

// Only marks the dialog as ended, stores the result and hides it. RunModal destroys it once its
// loop sees the mark; a modeless dialog stays hidden until something destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  platform::DialogState* state = platform::DialogState::Of(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  ShowWindow(dialog, SW_HIDE);
  // Wakes a modal loop that waits for its next message.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}
