// The one stand-in printer as the print and page-setup calls hand it out:
// its device mode and names in movable blocks, and the checks both calls
// make first.
#pragma once

#include "platform/common_dialogs.h"

namespace platform {

constexpr char kPrinterDriver[] = "winspool";
constexpr char kPrinterDevice[] = "Corvane Printer";
constexpr char kPrinterOutput[] = "FILE:";

// Checks the record's size and that the printer is there, leaving the
// error behind when not.
bool PrinterCallAllowed(DWORD structSize, DWORD expected);

// New default blocks for PD_RETURNDEFAULT and PSD_RETURNDEFAULT, which need
// null handles on entry.
bool HandOutDefaults(HGLOBAL& devMode, HGLOBAL& devNames);

// Whether a caller's device mode asks for landscape; a block that is not
// one of ours reads as portrait.
bool IsLandscapeMode(HGLOBAL devMode);

// Writes the choice into the caller's blocks, or replaces those that are
// missing or not ours. Fails with CDERR_MEMALLOCFAILURE.
bool StoreChoice(HGLOBAL& devMode, HGLOBAL& devNames, bool landscape);

// A printer DC for the chosen device mode.
HDC CreateChosenDc(HGLOBAL devMode);

}  // namespace platform
