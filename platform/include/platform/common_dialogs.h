// The common dialogs: Open and Save As on the POSIX folders, with their hooks
// and child templates, colour, print and page setup, and the error each
// leaves behind.
#pragma once

#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/notify.h"
#include "platform/types.h"

// Why the last common dialog answered FALSE; 0 after a plain cancel.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
// PD_RETURNDEFAULT or PSD_RETURNDEFAULT with handles already set.
constexpr DWORD PDERR_RETDEFFAILURE = 0x1009;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
// The names did not fit lpstrFile; its first two bytes hold the size needed.
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
DWORD CommDlgExtendedError();

// A hook answers like a dialog procedure; its window is the child dialog
// placed below the standard controls, whose parent is the system dialog.
using LPOFNHOOKPROC = UINT_PTR(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
// Without it the confirmed folder becomes the process's current folder.
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
// The typed name is taken as it stands, characters and all.
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;

// The in-memory record, laid out naturally; lStructSize must be its sizeof.
struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;  // the module of lpTemplateName
  LPCSTR lpstrFilter;   // pairs of description and ';'-separated patterns, ending in an empty one
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  // In: the initial name. Out: the path, or with several names the folder
  // followed by each name, each ending in a zero and the list in a second.
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // where the name begins in lpstrFile
  WORD nFileExtension;  // where its extension begins, 0 without one
  LPCSTR lpstrDefExt;   // added to a name typed without an extension
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
static_assert(offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR) == sizeof(OPENFILENAMEA));
using LPOPENFILENAMEA = OPENFILENAMEA*;

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn);

// Ids of the system dialog's controls, which hooks find by id.
constexpr int kFileNameControl = 1152;  // edt1
constexpr int kFileTypeControl = 1136;  // cmb1
constexpr int kLookInControl = 1137;    // cmb2
constexpr int kFileListControl = 1120;  // lst1

// Messages to the system dialog (the hook window's parent). The Get
// messages copy into lParam's buffer of wParam bytes and answer the size
// the whole text needs with its zero, or a negative value on failure.
constexpr UINT CDM_FIRST = WM_USER + 100;
constexpr UINT CDM_GETSPEC = CDM_FIRST + 0;
constexpr UINT CDM_GETFILEPATH = CDM_FIRST + 1;
constexpr UINT CDM_GETFOLDERPATH = CDM_FIRST + 2;
// wParam the control's id, lParam its new text.
constexpr UINT CDM_SETCONTROLTEXT = CDM_FIRST + 4;
// wParam the control's id.
constexpr UINT CDM_HIDECONTROL = CDM_FIRST + 5;
// lParam the extension without its dot.
constexpr UINT CDM_SETDEFEXT = CDM_FIRST + 6;

// WM_NOTIFY to the hook window. A nonzero DWLP_MSGRESULT to CDN_FILEOK
// keeps the dialog open.
constexpr UINT CDN_INITDONE = static_cast<UINT>(-601);
constexpr UINT CDN_SELCHANGE = static_cast<UINT>(-602);
constexpr UINT CDN_FOLDERCHANGE = static_cast<UINT>(-603);
constexpr UINT CDN_FILEOK = static_cast<UINT>(-606);
constexpr UINT CDN_TYPECHANGE = static_cast<UINT>(-607);

struct OFNOTIFYA {
  NMHDR hdr;  // hwndFrom the system dialog
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;
};
static_assert(sizeof(OFNOTIFYA) == 40);
using LPOFNOTIFYA = OFNOTIFYA*;

// The colour dialog: 48 basic colours, 16 custom ones and the red, green
// and blue of the current colour.
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;  // in with CC_RGBINIT, out after OK
  COLORREF* lpCustColors;  // 16 colours, written after OK
  DWORD Flags;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
static_assert(offsetof(CHOOSECOLORA, lpTemplateName) + sizeof(LPCSTR) == sizeof(CHOOSECOLORA));
BOOL ChooseColorA(CHOOSECOLORA* choose);

// Ids of the colour dialog's controls.
constexpr int kColorRedControl = 706;
constexpr int kColorGreenControl = 707;
constexpr int kColorBlueControl = 708;
constexpr int kColorAddControl = 712;

// The one stand-in printer's names: offsets in bytes from the block's start,
// each name terminated.
constexpr WORD DN_DEFAULTPRN = 0x0001;
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
static_assert(sizeof(DEVNAMES) == 8);

// Print and page setup offer what the one stand-in printer does: Letter
// paper, portrait or landscape. The device mode and names come back in
// movable blocks the caller frees; handles given on entry may be written in
// place or replaced, so the caller keeps what comes back.
using LPPRINTHOOKPROC = UINT_PTR(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
constexpr DWORD PD_RETURNDC = 0x00000100;
// The same choice offered as the printer's setup, for later prints.
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
// Nothing is shown: the defaults come back in new handles, null on entry.
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
struct PRINTDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPPRINTHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};
static_assert(offsetof(PRINTDLGA, hSetupTemplate) + sizeof(HGLOBAL) <= sizeof(PRINTDLGA));
// With PD_RETURNDC also a printer DC made from the chosen device mode.
BOOL PrintDlgA(PRINTDLGA* print);

// Ids of the print and page-setup dialogs' controls, which a replacing
// template keeps; those it leaves out are skipped.
constexpr int kPrinterNameControl = 1139;  // cmb4
constexpr int kPaperSizeControl = 1137;    // cmb2
constexpr int kPaperSourceControl = 1138;  // cmb3
constexpr int kPortraitControl = 1056;     // rad1
constexpr int kLandscapeControl = 1057;    // rad2
constexpr int kMarginLeftControl = 1155;   // edt4
constexpr int kMarginTopControl = 1156;    // edt5
constexpr int kMarginRightControl = 1157;  // edt6
constexpr int kMarginBottomControl = 1158;  // edt7
constexpr int kPageSampleControl = 1080;   // rct1
constexpr int kPrinterButtonControl = 1026;  // psh3
constexpr int kHelpButtonControl = 1038;   // pshHelp

constexpr DWORD PSD_MARGINS = 0x00000002;
constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
constexpr DWORD PSD_NOWARNING = 0x00000080;
constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;
// The help button shows, and sends the owner the "commdlg_help" message.
constexpr DWORD PSD_SHOWHELP = 0x00000800;
constexpr DWORD PSD_ENABLEPAGESETUPHOOK = 0x00002000;
// lpPageSetupTemplateName in hInstance replaces the whole dialog.
constexpr DWORD PSD_ENABLEPAGESETUPTEMPLATE = 0x00008000;
constexpr DWORD PSD_ENABLEPAGEPAINTHOOK = 0x00040000;
struct PAGESETUPDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  DWORD Flags;
  POINT ptPaperSize;
  RECT rtMinMargin;
  RECT rtMargin;
  HINSTANCE hInstance;
  LPARAM lCustData;
  // Sees the dialog's messages after the dialog's own WM_INITDIALOG (with
  // this record in lParam) and before the rest; nonzero keeps the dialog's
  // own handling from running.
  LPPRINTHOOKPROC lpfnPageSetupHook;
  // Asked before each part of the sample page is drawn; nonzero draws it
  // instead of the dialog.
  LPPRINTHOOKPROC lpfnPagePaintHook;
  LPCSTR lpPageSetupTemplateName;
  HGLOBAL hPageSetupTemplate;
};
// Fills the paper size (8500 x 11000 thousandths of an inch, or hundredths
// of a millimetre, the sides swapped in landscape), the printer's least
// margins, and the margins (an inch, unless PSD_MARGINS keeps the caller's).
BOOL PageSetupDlgA(PAGESETUPDLGA* setup);

// The paint hook's messages, in the order they come. The first carries the
// paper (LOWORD, DMPAPER_) and its kind (HIWORD, kPaperPortrait or
// kPaperLandscape) in wParam and the dialog's current record in lParam;
// the others the sample's DC and the part's rectangle in its client
// coordinates. A nonzero answer to the first draws no sample at all.
constexpr UINT WM_PSD_PAGESETUPDLG = WM_USER;
constexpr UINT WM_PSD_FULLPAGERECT = WM_USER + 1;
constexpr UINT WM_PSD_MINMARGINRECT = WM_USER + 2;
constexpr UINT WM_PSD_MARGINRECT = WM_USER + 3;
constexpr UINT WM_PSD_GREEKTEXTRECT = WM_USER + 4;
constexpr WORD kPaperLandscape = 0x0003;
constexpr WORD kPaperPortrait = 0x0007;

namespace platform {
// For tests: without the printer the print calls fail with PDERR_NODEFAULTPRN.
void SetPrinterInstalled(bool installed);
}  // namespace platform
