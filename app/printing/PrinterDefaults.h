// The printer's own page setup, read once at start-up without showing a
// dialog: until the user changes them in Page Setup, documents print inside
// the margins Page Setup shows.
#pragma once

#include "app/printing/PageSetup.h"

// The default margins become both kinds' and the printer's blocks the
// application's; without a printer nothing changes. False then.
bool TakePrinterDefaults(FramePrinter& printer, PrinterHandles& handles, PageSetupDialog dialog);
