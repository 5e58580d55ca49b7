// PrintDlgA: the printer's defaults, or the dialog choosing the printer and
// the orientation that the returned DC prints in.
#include "commdlg/CommonDialogError.h"
#include "commdlg/PrinterBlocks.h"
#include "commdlg/PrinterChoiceDialog.h"

using namespace platform;

// Either path leaves usable blocks in hDevMode and hDevNames before a DC is made.
BOOL PrintDlgA(PRINTDLGA* print) {
  if (print == nullptr) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!PrinterCallAllowed(print->lStructSize, sizeof(PRINTDLGA))) return FALSE;
  if (print->Flags & PD_RETURNDEFAULT) {
    if (!HandOutDefaults(print->hDevMode, print->hDevNames)) return FALSE;
  } else {
    // The caller's block sets the radio button shown first, and ChoosePrinter changes this
    // variable only on OK.
    bool landscape = IsLandscapeMode(print->hDevMode);
    const char* caption = (print->Flags & PD_PRINTSETUP) ? "Print Setup" : "Print";
    INT_PTR answer = ChoosePrinter(print->hwndOwner, caption, landscape);
    if (answer != IDOK) {
      // Cancel records 0, so a caller that gets FALSE can tell it from a dialog that could not be
      // made.
      SetCommonDialogError(answer == IDCANCEL ? 0 : CDERR_DIALOGFAILURE);
      return FALSE;
    }
    if (!StoreChoice(print->hDevMode, print->hDevNames, landscape)) return FALSE;
  }
  // This comes after StoreChoice, so the DC prints in the orientation just chosen.
  if (print->Flags & PD_RETURNDC) print->hDC = CreateChosenDc(print->hDevMode);
  return TRUE;
}
