/*
 * Runs a modal dialog, built from a template in memory, that lists windows by title and gives back
 * the one picked. ChooseWindow passes the address of a local Choice as the init parameter,
 * WindowChoiceProc keeps it in DWLP_USER, and Take stores the result in it before ending the
 * dialog. A row's position in the list box doubles as an index into the caller's vector.
 */
#include "mdi/MdiWindowChoice.h"

#include <algorithm>

#include "controls/ControlCommon.h"
#include "dialogs/TemplateWriter.h"
#include "platform/listcontrols.h"

namespace platform {
namespace {

constexpr WORD kWindowListControl = 100;

struct Choice {
  const std::vector<HWND>* windows;
  HWND active;
  HWND chosen;
};

void Take(HWND dialog, Choice& choice) {
  const LRESULT at = SendDlgItemMessageA(dialog, kWindowListControl, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives a negative value when no row is selected; chosen then stays null, though
  // the dialog still ends with OK.
  if (at >= 0 && static_cast<size_t>(at) < choice.windows->size()) choice.chosen = (*choice.windows)[size_t(at)];
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK WindowChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      // The value read before the switch predates the SetWindowLongPtrA call, so it is replaced
      // here.
      choice = reinterpret_cast<Choice*>(lParam);
      for (HWND window : *choice->windows) {
        const std::string title = ControlText(window);
        SendDlgItemMessageA(dialog, kWindowListControl, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
      }
      const auto active = std::find(choice->windows->begin(), choice->windows->end(), choice->active);
      // An active window that is not in the list selects the first row.
      const WPARAM selected = active == choice->windows->end() ? 0 : WPARAM(active - choice->windows->begin());
      SendDlgItemMessageA(dialog, kWindowListControl, LB_SETCURSEL, selected, 0);
      SetFocus(GetDlgItem(dialog, kWindowListControl));
      // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kWindowListControl && HIWORD(wParam) == LBN_DBLCLK)) {
        Take(dialog, *choice);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void WriteTemplate(TemplateWriter& writer) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_3DLOOK;
  writer.Header(style, 3, 176, 126, "Select Window");
  // LBS_SORT must stay out of this style, because sorted rows would no longer match the vector's
  // indexes.
  writer.Item(kChild | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY,
              RECT{7, 7, 169, 99}, kWindowListControl, kListBoxAtom, "");
  writer.Item(kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, RECT{63, 105, 113, 119}, IDOK, kButtonAtom, "OK");
  writer.Item(kChild | WS_TABSTOP | BS_PUSHBUTTON, RECT{119, 105, 169, 119}, IDCANCEL, kButtonAtom, "Cancel");
}

}  // namespace

HWND ChooseWindow(HWND owner, const std::vector<HWND>& windows, HWND active) {
  TemplateWriter writer;
  WriteTemplate(writer);
  Choice choice{&windows, active, HWND{}};
  DialogBoxIndirectParamA(nullptr, writer.Data(), owner, WindowChoiceProc, reinterpret_cast<LPARAM>(&choice));
  return choice.chosen;
}

}  // namespace platform
