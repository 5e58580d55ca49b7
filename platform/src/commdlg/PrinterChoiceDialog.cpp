/*
 * Builds a small modal dialog in memory and runs it to let the user pick portrait or landscape for
 * the one printer listed. ChoosePrinter writes the template and passes the address of the caller's
 * bool as the dialog's parameter. The dialog procedure keeps that address in DWLP_USER, sets the
 * radio buttons from it, and writes back through it on OK alone, so Cancel leaves the bool
 * unchanged.
 */
#include "commdlg/PrinterChoiceDialog.h"

#include "commdlg/PrinterBlocks.h"
#include "dialogs/TemplateWriter.h"
#include "platform/listcontrols.h"

namespace platform {
namespace {

INT_PTR CALLBACK PrinterChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      bool landscape = *reinterpret_cast<bool*>(lParam);
      SendDlgItemMessageA(dialog, kPrinterNameControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPrinterDevice));
      SendDlgItemMessageA(dialog, kPrinterNameControl, CB_SETCURSEL, 0, 0);
      CheckRadioButton(dialog, kPortraitControl, kLandscapeControl, landscape ? kLandscapeControl : kPortraitControl);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        *reinterpret_cast<bool*>(GetWindowLongPtrA(dialog, DWLP_USER)) =
            IsDlgButtonChecked(dialog, kLandscapeControl) == BST_CHECKED;
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      // Notifications from the combo box and radio buttons also end here, and leave the dialog
      // open.
      return TRUE;
    default:
      return FALSE;
  }
}

void WriteTemplate(TemplateWriter& writer, LPCSTR caption) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_3DLOOK;
  writer.Header(style, 10, 250, 124, caption);
  writer.Item(kChild | BS_GROUPBOX, RECT{7, 4, 243, 54}, 0xFFFF, kButtonAtom, "Printer");
  writer.Item(kChild, RECT{15, 19, 50, 27}, 0xFFFF, kStaticAtom, "&Name:");
  // The 60-unit height includes the dropped list, so the closed box does not cover the line below.
  writer.Item(kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, RECT{52, 17, 235, 77}, kPrinterNameControl,
              kComboBoxAtom, "");
  writer.Item(kChild, RECT{15, 37, 50, 45}, 0xFFFF, kStaticAtom, "Where:");
  writer.Item(kChild, RECT{52, 37, 235, 45}, 0xFFFF, kStaticAtom, kPrinterOutput);
  writer.Item(kChild | BS_GROUPBOX, RECT{7, 58, 120, 98}, 0xFFFF, kButtonAtom, "Orientation");
  // WS_GROUP starts the radio group here, and the one on OK ends it. Landscape must stay between
  // them without that style, or the two buttons would no longer clear each other.
  writer.Item(kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, RECT{15, 70, 112, 80}, kPortraitControl, kButtonAtom,
              "P&ortrait");
  writer.Item(kChild | BS_AUTORADIOBUTTON, RECT{15, 83, 112, 93}, kLandscapeControl, kButtonAtom, "L&andscape");
  writer.Item(kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, RECT{137, 104, 187, 118}, IDOK, kButtonAtom, "OK");
  writer.Item(kChild | WS_TABSTOP | BS_PUSHBUTTON, RECT{193, 104, 243, 118}, IDCANCEL, kButtonAtom, "Cancel");
}

}  // namespace

INT_PTR ChoosePrinter(HWND owner, LPCSTR caption, bool& landscape) {
  TemplateWriter writer;
  WriteTemplate(writer, caption);
  // The call returns after the dialog has closed, so the writer's data and the bool outlive their
  // use.
  return DialogBoxIndirectParamA(nullptr, writer.Data(), owner, PrinterChoiceProc, reinterpret_cast<LPARAM>(&landscape));
}

}  // namespace platform
