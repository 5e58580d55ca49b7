// The print dialog as the Print and Print Setup commands run it: over the
// printer chosen last, giving back the device context to print on.
#pragma once

#include "platform/common_dialogs.h"
#include "platform/types.h"

// The printer's device mode and names, kept between prints.
struct PrinterHandles {
  HGLOBAL devMode{};
  HGLOBAL devNames{};
};

// A device context on the printer the names and mode describe; null without
// names or when they cannot be read.
HDC CreatePrinterDC(HGLOBAL devMode, HGLOBAL devNames);

using PrintDialog = BOOL (*)(PRINTDLGA* print);

// Whole-document printing of one copy; the handles the dialog gives back are
// kept whatever the answer. The printer's device context, null when the
// user cancelled or the dialog failed.
HDC ChoosePrinter(HWND owner, PrinterHandles& handles, PrintDialog dialog);

// File > Print Setup: the printer and its orientation for the next print
// and page setup; the handles the dialog gives back are kept whatever the
// answer.
void SetUpPrinter(HWND owner, PrinterHandles& handles, PrintDialog dialog);
