#include "app/dialogs/files/PrintChoice.h"

namespace {

// A device context, no selection, no page numbers.
constexpr DWORD kPrintFlags = 0x10C;
constexpr WORD kFirstPage = 1;
constexpr WORD kLastPage = 10;

}  // namespace

HDC ChoosePrinter(HWND owner, PrinterHandles& handles, PrintDialog dialog) {
  PRINTDLGA print{};
  print.lStructSize = sizeof print;
  print.hwndOwner = owner;
  print.hDevMode = handles.devMode;
  print.hDevNames = handles.devNames;
  print.Flags = kPrintFlags;
  print.nFromPage = kFirstPage;
  print.nToPage = kLastPage;
  print.nMinPage = kFirstPage;
  print.nMaxPage = kLastPage;
  print.nCopies = 1;
  const BOOL chosen = dialog(&print);
  handles.devMode = print.hDevMode;
  handles.devNames = print.hDevNames;
  return chosen ? print.hDC : HDC{};
}
