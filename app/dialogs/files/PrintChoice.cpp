/*
 * Runs the print dialogs over a kept pair of printer handles and creates device contexts from such
 * a pair. ChoosePrinter and SetUpPrinter both go through RunPrintDialog, which lends the handles
 * to the dialog and stores what comes back, so the pair carries the printer from one call to the
 * next. CreatePrinterDC reads the same two memory blocks without showing a dialog.
 */
#include "app/dialogs/files/PrintChoice.h"

#include <cstring>
#include <initializer_list>

#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

// A device context, no selection, no page numbers.
constexpr DWORD kPrintFlags = 0x10C;
constexpr WORD kFirstPage = 1;
constexpr WORD kLastPage = 10;

// Each name starts inside the block and ends there.
bool NamesFit(const char* block, SIZE_T size, std::initializer_list<WORD> offsets) {
  for (WORD offset : offsets) {
    // The range test has to come first: with an offset beyond size, the unsigned size - offset
    // would wrap to a huge search length.
    if (offset >= size || std::memchr(block + offset, 0, size - offset) == nullptr) return false;
  }
  return true;
}

}  // namespace

HDC CreatePrinterDC(HGLOBAL devMode, HGLOBAL devNames) {
  const SIZE_T size = devNames ? GlobalSize(devNames) : 0;
  // A block too small for the DEVNAMES header is not locked, since its offsets could not be read.
  const auto* names = size >= sizeof(DEVNAMES) ? static_cast<const DEVNAMES*>(GlobalLock(devNames)) : nullptr;
  if (!names) return HDC{};
  const auto* text = reinterpret_cast<const char*>(names);
  HDC printer{};
  if (NamesFit(text, size, {names->wDriverOffset, names->wDeviceOffset, names->wOutputOffset})) {
    // A missing or short device mode is passed on as null, and the driver then uses its own
    // defaults.
    const auto* mode = devMode && GlobalSize(devMode) >= sizeof(DEVMODEA)
                           ? static_cast<const DEVMODEA*>(GlobalLock(devMode))
                           : nullptr;
    printer = CreateDCA(text + names->wDriverOffset, text + names->wDeviceOffset, text + names->wOutputOffset, mode);
    if (mode) GlobalUnlock(devMode);
  }
  // Unlocked only now, because the names given to CreateDCA point into this block.
  GlobalUnlock(devNames);
  return printer;
}

namespace {

// The dialog over the printer chosen last; what it hands back is kept
// whatever the answer.
BOOL RunPrintDialog(PRINTDLGA& print, HWND owner, PrinterHandles& handles, DWORD flags, PrintDialog dialog) {
  print.lStructSize = sizeof print;
  print.hwndOwner = owner;
  print.hDevMode = handles.devMode;
  print.hDevNames = handles.devNames;
  print.Flags = flags;
  const BOOL chosen = dialog(&print);
  // The dialog may replace the blocks it was lent, so the old handles must not be used after it
  // returns.
  handles.devMode = print.hDevMode;
  handles.devNames = print.hDevNames;
  return chosen;
}

}  // namespace

HDC ChoosePrinter(HWND owner, PrinterHandles& handles, PrintDialog dialog) {
  PRINTDLGA print{};
  print.nFromPage = kFirstPage;
  print.nToPage = kLastPage;
  print.nMinPage = kFirstPage;
  print.nMaxPage = kLastPage;
  print.nCopies = 1;
  return RunPrintDialog(print, owner, handles, kPrintFlags, dialog) ? print.hDC : HDC{};
}

void SetUpPrinter(HWND owner, PrinterHandles& handles, PrintDialog dialog) {
  PRINTDLGA print{};
  RunPrintDialog(print, owner, handles, PD_PRINTSETUP, dialog);
}
