/*
 * Gets the defaults through PSD_RETURNDEFAULT, which shows no dialog and needs hDevMode and
 * hDevNames null on entry, as the zeroed structure leaves them.
 */
#include "framework/core/dialogs/DefaultPageSetup.h"

#include "platform/common_dialogs.h"

Status GetDefaultPageSetup(RECT& margins, POINT& paperSize, HGLOBAL& devMode, HGLOBAL& devNames) {
  PAGESETUPDLGA setup{};
  setup.lStructSize = sizeof setup;
  setup.Flags = PSD_RETURNDEFAULT | PSD_NOWARNING | PSD_INTHOUSANDTHSOFINCHES;
  setup.rtMargin = margins;
  if (!PageSetupDlgA(&setup)) return kStatusFailed;
  margins = setup.rtMargin;
  paperSize = setup.ptPaperSize;
  devMode = setup.hDevMode;
  devNames = setup.hDevNames;
  return 0;
}
