// Reaching a dialog's controls by id.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/DialogState.h"

// Looks at direct children only, in z-order, so the first of several controls sharing an id is the
// one found. The functions below that take an id reach their control through this walk.
HWND GetDlgItem(HWND dialog, int id) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND control) { return static_cast<int>(GetWindowLongPtrA(control, GWL_ID)); }

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // Without the control the caller still gets a terminated empty string, provided the buffer has
    // room for one character.
    if (text && size > 0) text[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(control, text, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The longest result, -2147483648, takes 11 characters and a terminator, so 16 bytes hold either
  // format.
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that each early return below reports failure; the returned 0 alone can't be
  // told from a real 0.
  if (translated) *translated = FALSE;
  char text[64];
  if (GetDlgItemTextA(dialog, id, text, sizeof text) == 0) return 0;
  const char* at = text;
  while (*at == ' ') ++at;
  bool negative = *at == '-';
  if (negative && !isSigned) return 0;
  if (negative) ++at;
  // strtoull would itself skip blanks and accept a sign, so a digit is required here; --5 and +5
  // are both refused.
  if (*at < '0' || *at > '9') return 0;
  char* end;
  errno = 0;
  unsigned long long magnitude = std::strtoull(at, &end, 10);
  while (*end == ' ') ++end;
  if (*end != '\0' || errno == ERANGE) return 0;
  long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  // The signed range reaches one further below zero: -2147483648 passes while 2147483648 fails.
  bool inRange = isSigned ? (magnitude <= static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0))
                          : magnitude <= UINT_MAX;
  if (!inRange) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessageA(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int checked) {
  // An id in the range with no control is passed over, and a checked id outside the range leaves
  // every button in it unchecked.
  for (int id = first; id <= last; ++id) {
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
