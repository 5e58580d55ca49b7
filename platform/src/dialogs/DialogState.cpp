/*
 * Ties a dialog window to its DialogState through a pointer in the window's extra bytes, and
 * registers the class that reserves those bytes. Attach stores the pointer and Of reads it back
 * from the same slot, so both depend on the class having DLGWINDOWEXTRA bytes.
 */
#include "dialogs/DialogState.h"

#include <mutex>

#include "platform/resources.h"

namespace platform {

namespace {
// After the three public slots.
constexpr int kStateSlot = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));
static_assert(kStateSlot + sizeof(LONG_PTR) <= DLGWINDOWEXTRA);
}  // namespace

DialogState* DialogState::Of(HWND dialog) {
  // A class with fewer extra bytes has no such slot, so the size is checked before the read.
  if (!IsWindow(dialog) || GetClassLongPtrA(dialog, GCL_CBWNDEXTRA) < DLGWINDOWEXTRA) return nullptr;
  return reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, kStateSlot));
}

void DialogState::Attach(HWND dialog, DialogState* state) {
  SetWindowLongPtrA(dialog, kStateSlot, reinterpret_cast<LONG_PTR>(state));
}

void RegisterDialogClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA dialogClass{};
    dialogClass.style = CS_GLOBALCLASS | CS_SAVEBITS;
    dialogClass.lpfnWndProc = DefDlgProcA;
    dialogClass.cbWndExtra = DLGWINDOWEXTRA;
    dialogClass.hbrBackground = HBRUSH{static_cast<uint32_t>(COLOR_3DFACE + 1)};
    dialogClass.lpszClassName = WC_DIALOG;
    dialogClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&dialogClass);
  });
}

}  // namespace platform
