// PageSetupDlgA: the printer's defaults, or the dialog choosing the
// orientation and the margins, in the layer's own layout or a caller's
// template that replaces it. The standard controls are found by id; those
// a template leaves out are skipped.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "commdlg/CommonDialogError.h"
#include "commdlg/PageSample.h"
#include "commdlg/PrinterBlocks.h"
#include "commdlg/PrinterChoiceDialog.h"
#include "dialogs/TemplateWriter.h"
#include "gdi/PrintJob.h"
#include "platform/kernel.h"
#include "platform/listcontrols.h"
#include "platform/resources.h"

namespace platform {
namespace {

// Units per inch also tell the unit apart: code given one of these two values compares it to
// choose decimals, scale and captions.
constexpr LONG kThousandthsPerInch = 1000;
constexpr LONG kHundredthsMmPerInch = 2540;
// The margin fields, in the order of RECT's sides.
constexpr std::array<int, 4> kMarginControls = {kMarginLeftControl, kMarginTopControl, kMarginRightControl,
                                                kMarginBottomControl};

// The flag alone decides; without it the record is taken to be in thousandths of an inch.
LONG PerInch(const PAGESETUPDLGA& setup) {
  return (setup.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) != 0 ? kHundredthsMmPerInch : kThousandthsPerInch;
}

// Lets the margins be walked by index. The order must stay that of kMarginControls and
// `marginRead`, and the index must be below 4. The result points into `rect`, so it is good only
// as long as that is.
LONG& Side(RECT& rect, size_t index) {
  std::array<LONG*, 4> sides = {&rect.left, &rect.top, &rect.right, &rect.bottom};
  return *sides[index];
}

// The paper and the printer's least margins in the record's units, and the
// default margins unless the caller gave its own.
void FillMeasures(PAGESETUPDLGA& setup, bool landscape) {
  LONG perInch = PerInch(setup);
  // Multiplied before dividing, or the integer division would drop the fraction. At 600 dots to
  // the inch, 150 dots would be 150 * 1000 / 600 = 250 thousandths, but 0 if divided first.
  POINT paper{PrinterPage::kPhysicalWidth * perInch / PrinterPage::kDpi,
              PrinterPage::kPhysicalHeight * perInch / PrinterPage::kDpi};
  setup.ptPaperSize = landscape ? POINT{paper.y, paper.x} : paper;
  LONG least = PrinterPage::kOffset * perInch / PrinterPage::kDpi;
  setup.rtMinMargin = RECT{least, least, least, least};
  // One inch on each side: 1000 or 2540, depending on the unit.
  if ((setup.Flags & PSD_MARGINS) == 0) setup.rtMargin = RECT{perInch, perInch, perInch, perInch};
  // Names the unit for a caller that set neither unit flag.
  if (perInch == kThousandthsPerInch) setup.Flags |= PSD_INTHOUSANDTHSOFINCHES;
}

// One run of the dialog. It lives on RunPageSetup's stack while the modal dialog is open, and
// `openDialogs` only points to it. Choices gather in `current`; Confirm copies them to `caller`,
// so cancelling leaves the caller's measures alone.
struct PageSetupDialog {
  PAGESETUPDLGA* caller;
  PAGESETUPDLGA current;  // the choices so far, with blocks of its own
  bool landscape = false;
  // Whether each field's text last parsed as a number. They start true because a field the
  // template leaves out never reports a change and must not block OK.
  std::array<bool, 4> marginRead = {true, true, true, true};
  // True while FillControls sets the fields, whose change notices ReadMargin then ignores.
  bool filling = false;
  // The sample control's own procedure, null when the template has no such control.
  WNDPROC sampleProc = nullptr;
  // Stays 0 on a plain cancel, which is how the caller tells that from a failure.
  DWORD error = 0;
};

// Kept apart from the window's own slots, which the caller's hook may use.
thread_local std::unordered_map<HWND, PageSetupDialog*> openDialogs;

// Null before WM_INITDIALOG has stored the entry and after WM_DESTROY has removed it.
PageSetupDialog* StateOf(HWND dialog) {
  auto found = openDialogs.find(dialog);
  return found == openDialogs.end() ? nullptr : found->second;
}

// Inches to the thousandth, millimetres to the hundredth, without trailing
// zeros, so a margin shown and read back is the same number.
std::string FormatMeasure(LONG value, LONG perInch) {
  bool metric = perInch == kHundredthsMmPerInch;
  char text[32];
  // The decimal point is always printed, so stripping zeros cannot eat into a whole number: 10000
  // thousandths go "10.000", "10.", "10", and 2540 hundredths of a millimetre go "25.40", "25.4".
  std::snprintf(text, sizeof text, metric ? "%.2f" : "%.3f", value / (metric ? 100.0 : 1000.0));
  std::string shown = text;
  shown.erase(shown.find_last_not_of('0') + 1);
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

// Turns a field's text into the record's units, the reverse of FormatMeasure. On failure `value`
// is left untouched.
bool ParseMeasure(const char* text, LONG perInch, LONG& value) {
  char* end = nullptr;
  double number = std::strtod(text, &end);
  while (end != nullptr && *end == ' ') ++end;
  // An empty field leaves `end` at the start, and anything after the number other than blanks
  // fails too. strtod also accepts "inf" and "nan", which the finite test turns away.
  if (end == text || end == nullptr || *end != '\0' || !std::isfinite(number) || number < 0) return false;
  double units = number * (perInch == kHundredthsMmPerInch ? 100.0 : 1000.0);
  // Keeps the result well inside LONG before the conversion; the limit is 1000 inches or 10
  // metres.
  if (units > 1e6) return false;
  // Rounded, not cut: 0.29 * 100 comes out a hair under 29 in binary and would otherwise become
  // 28.
  value = static_cast<LONG>(std::lround(units));
  return true;
}

void InvalidateSample(HWND dialog) {
  if (HWND sample = GetDlgItem(dialog, kPageSampleControl)) InvalidateRect(sample, nullptr, TRUE);
}

// Stands in for the sample control's procedure from FillControls until WM_DESTROY.
LRESULT CALLBACK SampleProc(HWND sample, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(sample);
  // Used without a null test, so the entry must exist for as long as this procedure is installed.
  // PageSetupProc stores it before FillControls installs this, and puts the old procedure back
  // before erasing it.
  PageSetupDialog& state = *StateOf(dialog);
  // Claims the erasing as done, because PaintPageSample fills the whole client area itself;
  // erasing first would only flicker.
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return CallWindowProcA(state.sampleProc, sample, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(sample, &paint);
  RECT client;
  GetClientRect(sample, &client);
  PaintPageSample(dialog, dc, client, state.current, state.landscape);
  EndPaint(sample, &paint);
  return 0;
}

// Shared by the radio buttons and the printer dialog. Paper size and mode block are brought up to
// date before the sample is invalidated, since the paint hook is shown `current` and should find
// them in agreement.
void SetOrientation(HWND dialog, PageSetupDialog& state, bool landscape) {
  state.landscape = landscape;
  FillMeasures(state.current, landscape);
  StoreChoice(state.current.hDevMode, state.current.hDevNames, landscape);
  CheckRadioButton(dialog, kPortraitControl, kLandscapeControl, landscape ? kLandscapeControl : kPortraitControl);
  InvalidateSample(dialog);
}

void FillControls(HWND dialog, PageSetupDialog& state) {
  state.filling = true;
  // Each list gets a single entry, selected at once. Nothing reads the lists back, so Confirm does
  // not depend on them.
  SendDlgItemMessageA(dialog, kPaperSizeControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Letter"));
  SendDlgItemMessageA(dialog, kPaperSizeControl, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageA(dialog, kPaperSourceControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Automatically Select"));
  SendDlgItemMessageA(dialog, kPaperSourceControl, CB_SETCURSEL, 0, 0);
  CheckRadioButton(dialog, kPortraitControl, kLandscapeControl, state.landscape ? kLandscapeControl : kPortraitControl);
  for (size_t side = 0; side < kMarginControls.size(); ++side) {
    std::string shown = FormatMeasure(Side(state.current.rtMargin, side), PerInch(state.current));
    SetDlgItemTextA(dialog, kMarginControls[side], shown.c_str());
  }
  // The layout written by WriteTemplate has no help button, so this concerns one that comes with a
  // caller's template.
  if (HWND help = GetDlgItem(dialog, kHelpButtonControl); help && (state.current.Flags & PSD_SHOWHELP) == 0) {
    ShowWindow(help, SW_HIDE);
  }
  // Last of the steps, so the first paint through SampleProc finds the record complete.
  if (HWND sample = GetDlgItem(dialog, kPageSampleControl)) {
    state.sampleProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(sample, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SampleProc)));
  }
  state.filling = false;
}

void ReadMargin(HWND dialog, PageSetupDialog& state, size_t side) {
  // Setting a field's text sends EN_CHANGE as typing does. Reading it back then would be needless
  // work on values that came from the record.
  if (state.filling) return;
  char text[64] = {};
  GetDlgItemTextA(dialog, kMarginControls[side], text, sizeof text);
  LONG value = 0;
  state.marginRead[side] = ParseMeasure(text, PerInch(state.current), value);
  // A half-typed number keeps the last good margin in the record and the sample; the false flag
  // makes WrongMargin stop OK.
  if (!state.marginRead[side]) return;
  Side(state.current.rtMargin, side) = value;
  InvalidateSample(dialog);
}

// The first margin that cannot be: unreadable, inside the printer's least
// margin, or overlapping the one across the page. -1 when all are right.
int WrongMargin(const PageSetupDialog& state) {
  const PAGESETUPDLGA& setup = state.current;
  RECT margins = setup.rtMargin;
  RECT least = setup.rtMinMargin;
  // Each side is tested alone first, left, top, right, bottom, so the answer is an index into
  // kMarginControls.
  for (size_t side = 0; side < kMarginControls.size(); ++side) {
    if (!state.marginRead[side] || Side(margins, side) < Side(least, side)) return static_cast<int>(side);
  }
  // Equality counts as overlap, as it leaves no room for text: on paper 8500 wide, 4250 and 4250
  // are refused, and the left field is named.
  if (setup.rtMargin.left + setup.rtMargin.right >= setup.ptPaperSize.x) return 0;
  if (setup.rtMargin.top + setup.rtMargin.bottom >= setup.ptPaperSize.y) return 1;
  return -1;
}

void Confirm(HWND dialog, PageSetupDialog& state) {
  // A wrong margin keeps the dialog open, with the field's text selected so that typing replaces
  // it.
  if (int wrong = WrongMargin(state); wrong >= 0) {
    MessageBoxA(dialog,
                "The margins overlap or fall outside the printable area of the page.\n\n"
                "Please enter a correct margin measurement.",
                "Page Setup", MB_OK | MB_ICONEXCLAMATION);
    if (HWND field = GetDlgItem(dialog, kMarginControls[static_cast<size_t>(wrong)])) {
      SetFocus(field);
      SendMessageA(field, EM_SETSEL, 0, -1);
    }
    return;
  }
  PAGESETUPDLGA& caller = *state.caller;
  // The step that can fail comes first, so on failure the caller's measures and flags are still
  // the old ones.
  if (!StoreChoice(caller.hDevMode, caller.hDevNames, state.landscape)) {
    state.error = CDERR_MEMALLOCFAILURE;
    EndDialog(dialog, FALSE);
    return;
  }
  caller.ptPaperSize = state.current.ptPaperSize;
  caller.rtMinMargin = state.current.rtMinMargin;
  caller.rtMargin = state.current.rtMargin;
  // Carries back the unit flag FillMeasures may have added.
  caller.Flags = state.current.Flags;
  EndDialog(dialog, TRUE);
}

// Acts on control notices. Buttons are matched by id first, so only what remains is checked for
// being a change in a margin field.
void Command(HWND dialog, PageSetupDialog& state, WORD id, WORD code) {
  if (id == kPortraitControl || id == kLandscapeControl) {
    // Buttons can send other notices as well, such as for focus, and only a click should change
    // the page.
    if (code == BN_CLICKED) SetOrientation(dialog, state, id == kLandscapeControl);
  } else if (id == kPrinterButtonControl) {
    // A copy is handed over, so the dialog's own orientation changes only through SetOrientation,
    // and only after IDOK.
    bool landscape = state.landscape;
    if (ChoosePrinter(dialog, "Printer", landscape) == IDOK) SetOrientation(dialog, state, landscape);
  } else if (id == kHelpButtonControl) {
    // Help is left to the owner window, which registers the same message name and gets the dialog
    // and the caller's record.
    SendMessageA(state.caller->hwndOwner, RegisterWindowMessageA("commdlg_help"), WPARAM{dialog.raw()},
                 reinterpret_cast<LPARAM>(state.caller));
  } else if (id == IDOK) {
    Confirm(dialog, state);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, FALSE);
  } else if (code == EN_CHANGE) {
    for (size_t side = 0; side < kMarginControls.size(); ++side) {
      if (kMarginControls[side] == id) ReadMargin(dialog, state, side);
    }
  }
}

// Reads flag and hook from the caller's record, not from `current`. 0 means there is no hook or it
// did not handle the message.
INT_PTR AskHook(const PageSetupDialog& state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const PAGESETUPDLGA& setup = *state.caller;
  if ((setup.Flags & PSD_ENABLEPAGESETUPHOOK) == 0 || setup.lpfnPageSetupHook == nullptr) return 0;
  return static_cast<INT_PTR>(setup.lpfnPageSetupHook(dialog, message, wParam, lParam));
}

// Looks up the run's state, lets the caller's hook see the message first, then handles it here.
// WM_INITDIALOG is the exception: the controls are filled before the hook is asked, so the hook
// can change what they show.
INT_PTR CALLBACK PageSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* state = reinterpret_cast<PageSetupDialog*>(lParam);
    openDialogs[dialog] = state;
    FillControls(dialog, *state);
    // TRUE lets the system set the first focus; with the hook flag set, the hook's answer decides
    // that. The hook gets the caller's record as lParam, not the internal state.
    if ((state->caller->Flags & PSD_ENABLEPAGESETUPHOOK) == 0) return TRUE;
    return AskHook(*state, dialog, message, wParam, reinterpret_cast<LPARAM>(state->caller));
  }
  PageSetupDialog* state = StateOf(dialog);
  // Some messages, such as the one setting the font, arrive before WM_INITDIALOG.
  if (state == nullptr) return FALSE;
  INT_PTR hooked = AskHook(*state, dialog, message, wParam, lParam);
  // Runs whatever the hook answered, since a skipped clean-up would leave the map pointing at a
  // stack object that is gone. The sample is still alive here, because child windows are destroyed
  // after their parent gets this message.
  if (message == WM_DESTROY) {
    if (HWND sample = GetDlgItem(dialog, kPageSampleControl); sample && state->sampleProc) {
      SetWindowLongPtrA(sample, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state->sampleProc));
    }
    openDialogs.erase(dialog);
    return FALSE;
  }
  // A non-zero answer from the hook keeps the message from Command.
  if (hooked != 0) return hooked;
  if (message != WM_COMMAND) return FALSE;
  Command(dialog, *state, LOWORD(wParam), HIWORD(wParam));
  return TRUE;
}

// Builds the layout used when the caller brings no template. The order of the items is also the
// tab order, and a label's & key moves to the field after it, so each label must stay right before
// its field.
void WriteTemplate(TemplateWriter& writer, LONG perInch) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kField = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
  constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_3DLOOK;
  // The 21 is the number of Item calls below and must change with them.
  writer.Header(style, 21, 276, 218, "Page Setup");
  writer.Item(kChild, RECT{88, 6, 188, 90}, kPageSampleControl, kStaticAtom, "");
  writer.Item(kChild | BS_GROUPBOX, RECT{7, 94, 269, 136}, 0xFFFF, kButtonAtom, "Paper");
  writer.Item(kChild, RECT{15, 108, 50, 116}, 0xFFFF, kStaticAtom, "Si&ze:");
  // A drop-down list's height includes the opened list, hence 60 units here although the closed
  // box is far lower.
  writer.Item(kList, RECT{52, 106, 261, 166}, kPaperSizeControl, kComboBoxAtom, "");
  writer.Item(kChild, RECT{15, 122, 50, 130}, 0xFFFF, kStaticAtom, "&Source:");
  writer.Item(kList, RECT{52, 120, 261, 180}, kPaperSourceControl, kComboBoxAtom, "");
  writer.Item(kChild | BS_GROUPBOX, RECT{7, 140, 77, 190}, 0xFFFF, kButtonAtom, "Orientation");
  // WS_GROUP starts the radio group and the one on the left margin field ends it, so the arrow
  // keys move between these two buttons only.
  writer.Item(kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, RECT{14, 154, 72, 164}, kPortraitControl,
              kButtonAtom, "P&ortrait");
  writer.Item(kChild | BS_AUTORADIOBUTTON, RECT{14, 170, 72, 180}, kLandscapeControl, kButtonAtom, "L&andscape");
  // The caption follows the same unit that FormatMeasure and ParseMeasure use for the fields.
  writer.Item(kChild | BS_GROUPBOX, RECT{83, 140, 269, 190}, 0xFFFF, kButtonAtom,
              perInch == kHundredthsMmPerInch ? "Margins (millimeters)" : "Margins (inches)");
  writer.Item(kChild, RECT{90, 156, 118, 164}, 0xFFFF, kStaticAtom, "&Left:");
  writer.Item(kField | WS_GROUP, RECT{120, 154, 160, 166}, kMarginLeftControl, kEditAtom, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild, RECT{172, 156, 212, 164}, 0xFFFF, kStaticAtom, "&Right:");
  writer.Item(kField, RECT{214, 154, 254, 166}, kMarginRightControl, kEditAtom, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild, RECT{90, 172, 118, 180}, 0xFFFF, kStaticAtom, "&Top:");
  writer.Item(kField, RECT{120, 170, 160, 182}, kMarginTopControl, kEditAtom, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild, RECT{172, 172, 212, 180}, 0xFFFF, kStaticAtom, "&Bottom:");
  writer.Item(kField, RECT{214, 170, 254, 182}, kMarginBottomControl, kEditAtom, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, RECT{107, 198, 157, 212}, IDOK, kButtonAtom, "OK");
  writer.Item(kChild | WS_TABSTOP | BS_PUSHBUTTON, RECT{163, 198, 213, 212}, IDCANCEL, kButtonAtom, "Cancel");
  writer.Item(kChild | WS_TABSTOP | BS_PUSHBUTTON, RECT{219, 198, 269, 212}, kPrinterButtonControl, kButtonAtom,
              "&Printer...");
}

BOOL RunPageSetup(PAGESETUPDLGA& setup) {
  LPCDLGTEMPLATEA replacement = nullptr;
  if ((setup.Flags & PSD_ENABLEPAGESETUPTEMPLATE) != 0) {
    // The template is looked up before any block is made, so this failure has nothing to free.
    HRSRC found = FindResourceA(setup.hInstance, setup.lpPageSetupTemplateName, RT_DIALOG);
    replacement = found ? static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(setup.hInstance, found))) : nullptr;
    if (replacement == nullptr) {
      SetCommonDialogError(CDERR_FINDRESFAILURE);
      return FALSE;
    }
  }
  PageSetupDialog state{&setup, setup};
  state.landscape = IsLandscapeMode(setup.hDevMode);
  FillMeasures(state.current, state.landscape);
  // The copied handles still belong to the caller. Cleared here, they make StoreChoice work on
  // blocks of the dialog's own, which are freed below, and the caller's blocks stay unchanged
  // until OK.
  state.current.hDevMode = state.current.hDevNames = HGLOBAL{};
  if (!StoreChoice(state.current.hDevMode, state.current.hDevNames, state.landscape)) return FALSE;
  TemplateWriter writer;
  if (replacement == nullptr) WriteTemplate(writer, PerInch(setup));
  // `writer` and `state` must both outlive this call, which returns only when the dialog has
  // closed.
  INT_PTR result = DialogBoxIndirectParamA(replacement ? setup.hInstance : nullptr,
                                           replacement ? replacement : writer.Data(), setup.hwndOwner, PageSetupProc,
                                           reinterpret_cast<LPARAM>(&state));
  GlobalFree(state.current.hDevMode);
  GlobalFree(state.current.hDevNames);
  // A negative result means the dialog never ran; EndDialog here gives only TRUE or FALSE.
  if (result < 0) state.error = CDERR_DIALOGFAILURE;
  SetCommonDialogError(result == TRUE ? 0 : state.error);
  return result == TRUE ? TRUE : FALSE;
}

}  // namespace
}  // namespace platform

using namespace platform;

// Null is ruled out before the size field is read. With PSD_RETURNDEFAULT no dialog opens: the
// blocks and the portrait measures go straight into the caller's record.
BOOL PageSetupDlgA(PAGESETUPDLGA* setup) {
  if (setup == nullptr) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!PrinterCallAllowed(setup->lStructSize, sizeof(PAGESETUPDLGA))) return FALSE;
  if ((setup->Flags & PSD_RETURNDEFAULT) == 0) return RunPageSetup(*setup);
  if (!HandOutDefaults(setup->hDevMode, setup->hDevNames)) return FALSE;
  FillMeasures(*setup, false);
  return TRUE;
}
