// The stand-in printer's blocks. Without a printer (a test can take it
// away) the print calls fail with PDERR_NODEFAULTPRN.
#include "commdlg/PrinterBlocks.h"

#include <atomic>
#include <cstring>

#include "commdlg/CommonDialogError.h"
#include "gdi/PrintJob.h"
#include "platform/common_dialogs.h"
#include "platform/kernel.h"

namespace platform {

namespace {

// SetPrinterInstalled writes this flag and PrinterCallAllowed reads it; being atomic, it may be
// switched from another thread.
std::atomic<bool> printerPresent{true};

// Returns a new block that the receiver must free, or null when memory runs out. It records no
// error itself; AllocateDefaults and StoreChoice do that.
HGLOBAL DefaultDevMode() {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  if (!block) return block;
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
  std::memcpy(mode->dmDeviceName, kPrinterDevice, sizeof kPrinterDevice);
  mode->dmSpecVersion = DM_SPECVERSION;
  mode->dmSize = sizeof(DEVMODEA);
  // dmFields must name each member that readers may rely on. IsLandscapeMode, for one, ignores
  // dmOrientation unless DM_ORIENTATION is set here.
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
  // The array sizes include the terminators. With an 8-byte DEVNAMES the strings take 9, 16 and 6
  // bytes, so the driver starts at 8, the device at 17, the output at 33, and the block needs 39
  // bytes.
  constexpr size_t kSize = sizeof(DEVNAMES) + sizeof kPrinterDriver + sizeof kPrinterDevice + sizeof kPrinterOutput;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kSize);
  if (!block) return block;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  DEVNAMES names{};
  names.wDriverOffset = sizeof(DEVNAMES);
  names.wDeviceOffset = static_cast<WORD>(names.wDriverOffset + sizeof kPrinterDriver);
  names.wOutputOffset = static_cast<WORD>(names.wDeviceOffset + sizeof kPrinterDevice);
  names.wDefault = DN_DEFAULTPRN;
  std::memcpy(bytes, &names, sizeof names);
  std::memcpy(bytes + names.wDriverOffset, kPrinterDriver, sizeof kPrinterDriver);
  std::memcpy(bytes + names.wDeviceOffset, kPrinterDevice, sizeof kPrinterDevice);
  std::memcpy(bytes + names.wOutputOffset, kPrinterOutput, sizeof kPrinterOutput);
  GlobalUnlock(block);
  return block;
}

// All or nothing: if one block fails, the other is freed and both handles end up null, so the
// caller is left with nothing to free.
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

bool IsOurMode(HGLOBAL block) {
  // The size is tested before the block is locked, because a shorter one could end before dmSize
  // or the members read later.
  if (!block || GlobalSize(block) < sizeof(DEVMODEA)) return false;
  const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(block));
  if (mode == nullptr) return false;
  bool ours = mode->dmSize == sizeof(DEVMODEA);
  GlobalUnlock(block);
  return ours;
}

}  // namespace

void SetPrinterInstalled(bool installed) { printerPresent.store(installed); }

bool PrinterCallAllowed(DWORD structSize, DWORD expected) {
  // Clearing the error first keeps an earlier call's code from being taken for this one's.
  SetCommonDialogError(0);
  if (structSize != expected) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return false;
  }
  if (!printerPresent.load()) {
    SetCommonDialogError(PDERR_NODEFAULTPRN);
    return false;
  }
  return true;
}

bool HandOutDefaults(HGLOBAL& devMode, HGLOBAL& devNames) {
  // Both handles must be null, since overwriting a live one would lose the caller's block.
  if (devMode || devNames) {
    SetCommonDialogError(PDERR_RETDEFFAILURE);
    return false;
  }
  return AllocateDefaults(devMode, devNames);
}

bool IsLandscapeMode(HGLOBAL devMode) {
  if (!IsOurMode(devMode)) return false;
  const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode));
  bool landscape = (mode->dmFields & DM_ORIENTATION) != 0 && mode->dmOrientation == DMORIENT_LANDSCAPE;
  GlobalUnlock(devMode);
  return landscape;
}

// A mode block that passes IsOurMode is edited in place, so its other settings, such as the
// copies, survive. A names block is kept whenever there is one.
bool StoreChoice(HGLOBAL& devMode, HGLOBAL& devNames, bool landscape) {
  HGLOBAL mode = IsOurMode(devMode) ? devMode : DefaultDevMode();
  HGLOBAL names = devNames ? devNames : DefaultDevNames();
  if (!mode || !names) {
    // Frees just what was allocated here. The caller's handles are not assigned yet, so on failure
    // they still hold what they held.
    if (mode && mode != devMode) GlobalFree(mode);
    if (names && names != devNames) GlobalFree(names);
    SetCommonDialogError(CDERR_MEMALLOCFAILURE);
    return false;
  }
  auto* written = static_cast<DEVMODEA*>(GlobalLock(mode));
  written->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
  written->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  written->dmPaperSize = DMPAPER_LETTER;
  GlobalUnlock(mode);
  // A replaced mode block is freed only once its successor is complete, and the caller then owns
  // the new one.
  if (devMode && mode != devMode) GlobalFree(devMode);
  devMode = mode;
  devNames = names;
  return true;
}

HDC CreateChosenDc(HGLOBAL devMode) {
  // The block stays locked until CreateDCA returns, because the mode pointer is valid only while
  // the lock is held.
  auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode));
  HDC dc = CreateDCA(kPrinterDriver, kPrinterDevice, nullptr, mode);
  GlobalUnlock(devMode);
  return dc;
}

}  // namespace platform
