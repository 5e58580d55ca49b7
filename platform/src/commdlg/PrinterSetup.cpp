// What the print and page-setup calls hand out for the one stand-in
// printer: its device mode and names in movable blocks, its Letter page
// and margins. Without a printer (a test can take it away) they fail with
// PDERR_NODEFAULTPRN.
#include <atomic>
#include <cstring>

#include "commdlg/CommonDialogError.h"
#include "gdi/PrintJob.h"
#include "platform/common_dialogs.h"
#include "platform/kernel.h"

namespace platform {

namespace {

constexpr char kDriver[] = "winspool";
constexpr char kDevice[] = "Corvane Printer";
constexpr char kOutput[] = "FILE:";
// Units per inch for the two measuring systems of the page setup: an inch is 25.4 mm, hence 2540
// hundredths of a millimetre.
constexpr LONG kThousandthsPerInch = 1000;
constexpr LONG kHundredthsMmPerInch = 2540;
constexpr LONG kDefaultMarginInches = 1;

// HandOutDefaults reads this for both calls, so clearing it makes page setup and print fail alike.
std::atomic<bool> printerPresent{true};

// GMEM_ZEROINIT leaves the members not set below at zero. The block is unlocked again before it is
// returned, and the receiver frees it.
HGLOBAL DefaultDevMode() {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  if (!block) return block;
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
  std::memcpy(mode->dmDeviceName, kDevice, sizeof kDevice);
  mode->dmSpecVersion = DM_SPECVERSION;
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
  mode->dmOrientation = DMORIENT_PORTRAIT;
  mode->dmPaperSize = DMPAPER_LETTER;
  mode->dmCopies = 1;
  mode->dmPrintQuality = PrinterPage::kDpi;
  mode->dmYResolution = PrinterPage::kDpi;
  GlobalUnlock(block);
  return block;
}

// Offsets count bytes from the block's start; every name ends in a terminator.
HGLOBAL DefaultDevNames() {
  // Room for the header and three terminated strings, packed without gaps. Each offset below is
  // the previous one plus that string's size, so the order of the sum and of the offsets must
  // agree.
  constexpr size_t kSize = sizeof(DEVNAMES) + sizeof kDriver + sizeof kDevice + sizeof kOutput;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kSize);
  if (!block) return block;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  DEVNAMES names{};
  names.wDriverOffset = sizeof(DEVNAMES);
  names.wDeviceOffset = static_cast<WORD>(names.wDriverOffset + sizeof kDriver);
  names.wOutputOffset = static_cast<WORD>(names.wDeviceOffset + sizeof kDevice);
  names.wDefault = DN_DEFAULTPRN;
  // The header is built in a local and copied in whole; the strings then go to the offsets it
  // records.
  std::memcpy(bytes, &names, sizeof names);
  std::memcpy(bytes + names.wDriverOffset, kDriver, sizeof kDriver);
  std::memcpy(bytes + names.wDeviceOffset, kDevice, sizeof kDevice);
  std::memcpy(bytes + names.wOutputOffset, kOutput, sizeof kOutput);
  GlobalUnlock(block);
  return block;
}

// Both allocations are tried before either is tested, so the cleanup has to cope with any mix of
// null and valid handles.
bool AllocateDefaults(HGLOBAL& devMode, HGLOBAL& devNames) {
  devMode = DefaultDevMode();
  devNames = DefaultDevNames();
  if (devMode && devNames) return true;
  if (devMode) GlobalFree(devMode);
  if (devNames) GlobalFree(devNames);
  devMode = devNames = HGLOBAL{};
  SetCommonDialogError(CDERR_MEMALLOCFAILURE);
  return false;
}

// What both calls do first: the checks they share, then the default handles.
bool HandOutDefaults(DWORD structSize, DWORD expected, bool returnDefault, HGLOBAL& devMode, HGLOBAL& devNames) {
  SetCommonDialogError(0);
  if (structSize != expected) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return false;
  }
  if (!printerPresent.load()) {
    SetCommonDialogError(PDERR_NODEFAULTPRN);
    return false;
  }
  // There is no dialog behind these calls: a request without the return-default flag ends here
  // with CDERR_INITIALIZATION.
  if (!returnDefault) {
    SetCommonDialogError(CDERR_INITIALIZATION);
    return false;
  }
  // This test follows the others, so a wrong size or an absent printer is reported in preference
  // to handles that are not null.
  if (devMode || devNames) {
    SetCommonDialogError(PDERR_RETDEFFAILURE);
    return false;
  }
  return AllocateDefaults(devMode, devNames);
}

}  // namespace

void SetPrinterInstalled(bool installed) { printerPresent.store(installed); }

}  // namespace platform

using namespace platform;

// Fills the record with the default blocks, the paper size and the margins, all lengths in the
// unit the flags ask for.
BOOL PageSetupDlgA(PAGESETUPDLGA* setup) {
  if (setup == nullptr || !HandOutDefaults(setup->lStructSize, sizeof(PAGESETUPDLGA),
                                           (setup->Flags & PSD_RETURNDEFAULT) != 0, setup->hDevMode, setup->hDevNames))
    return FALSE;
  bool metric = (setup->Flags & PSD_INHUNDREDTHSOFMILLIMETERS) != 0;
  LONG perInch = metric ? kHundredthsMmPerInch : kThousandthsPerInch;
  // Device pixels become units by multiplying before dividing; integer division by the dpi first
  // would drop the fraction of an inch.
  setup->ptPaperSize = POINT{PrinterPage::kPhysicalWidth * perInch / PrinterPage::kDpi,
                             PrinterPage::kPhysicalHeight * perInch / PrinterPage::kDpi};
  // The page's unprintable offset serves as the least margin on all four sides.
  LONG least = PrinterPage::kOffset * perInch / PrinterPage::kDpi;
  setup->rtMinMargin = RECT{least, least, least, least};
  // With PSD_MARGINS the caller's own margins stay as passed. Otherwise each side gets one inch,
  // 1000 or 2540 units.
  if ((setup->Flags & PSD_MARGINS) == 0) {
    LONG margin = kDefaultMarginInches * perInch;
    setup->rtMargin = RECT{margin, margin, margin, margin};
  }
  // Tells a caller that named no unit which one the numbers are in.
  if (!metric) setup->Flags |= PSD_INTHOUSANDTHSOFINCHES;
  return TRUE;
}

BOOL PrintDlgA(PRINTDLGA* print) {
  if (print == nullptr || !HandOutDefaults(print->lStructSize, sizeof(PRINTDLGA),
                                           (print->Flags & PD_RETURNDEFAULT) != 0, print->hDevMode, print->hDevNames))
    return FALSE;
  if (print->Flags & PD_RETURNDC) {
    // HandOutDefaults has just filled hDevMode, so the DC is made from the portrait Letter
    // defaults.
    auto* mode = static_cast<const DEVMODEA*>(GlobalLock(print->hDevMode));
    print->hDC = CreateDCA(kDriver, kDevice, nullptr, mode);
    GlobalUnlock(print->hDevMode);
  }
  return TRUE;
}
