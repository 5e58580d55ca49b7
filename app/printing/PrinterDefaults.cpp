/*
 * Asks the page setup function for its defaults, in thousandths of an inch, and writes to the
 * caller's objects only once that call has succeeded.
 */
#include "app/printing/PrinterDefaults.h"

bool TakePrinterDefaults(FramePrinter& printer, PrinterHandles& handles, PageSetupDialog dialog) {
  PAGESETUPDLGA setup{};
  setup.lStructSize = sizeof setup;
  setup.Flags = PSD_RETURNDEFAULT | PSD_INTHOUSANDTHSOFINCHES | PSD_NOWARNING;
  if (!dialog(&setup)) return false;
  printer.margins = MarginsOf(setup.rtMargin);
  handles.devMode = setup.hDevMode;
  handles.devNames = setup.hDevNames;
  return true;
}
