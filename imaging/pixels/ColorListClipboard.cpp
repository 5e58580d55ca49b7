// Palettes on the clipboard: the standard palette format for other programs
// and the private one that keeps alpha.
#include "imaging/pixels/ColorList.h"

#include "platform/clipboard.h"
#include "platform/kernel.h"

namespace {

constexpr UINT kSharedBlockFlags = GMEM_MOVEABLE | GMEM_DDESHARE;

// A block holding the list in one format; null when memory runs out.
HGLOBAL PackedBlock(const ColorList& list, PaletteBlockFormat format) {
  const uint64_t size = ColorList::ClipboardBlockSize(list.Count());
  HGLOBAL block = GlobalAlloc(kSharedBlockFlags, size);
  if (!block) return nullptr;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  const Status status = bytes != nullptr ? list.PackClipboardBlock(format, bytes, size) : kStatusFailed;
  GlobalUnlock(block);
  if (status != kStatusOk) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace

Status ColorList::CopyToClipboard(HWND owner) const {
  HGLOBAL standard = PackedBlock(*this, PaletteBlockFormat::Standard);
  HGLOBAL own = PackedBlock(*this, PaletteBlockFormat::Private);
  if (!standard || !own) {
    if (standard) GlobalFree(standard);
    if (own) GlobalFree(own);
    return kStatusFailed;
  }
  const bool opened = owner && OpenClipboard(owner);
  const UINT privateFormat = opened ? RegisterClipboardFormatA(kPrivatePaletteFormatName) : 0;
  if (privateFormat == 0 || !EmptyClipboard() || !SetClipboardData(CF_PALETTE, standard)) {
    if (opened) CloseClipboard();
    GlobalFree(standard);
    GlobalFree(own);
    return kStatusFailed;
  }
  // From here the standard block is the clipboard's.
  const bool ownSet = SetClipboardData(privateFormat, own) != nullptr;
  CloseClipboard();
  if (!ownSet) {
    GlobalFree(own);
    return kStatusFailed;
  }
  return kStatusOk;
}

bool ColorList::ClipboardHasPalette() {
  if (!OpenClipboard(nullptr)) return false;
  const bool has = IsClipboardFormatAvailable(CF_PALETTE) != FALSE;
  CloseClipboard();
  return has;
}

Status ColorList::PasteFromClipboard() {
  if (!OpenClipboard(nullptr)) return kStatusFailed;
  const UINT privateFormat = RegisterClipboardFormatA(kPrivatePaletteFormatName);
  PaletteBlockFormat format = PaletteBlockFormat::Private;
  HANDLE block = privateFormat != 0 ? GetClipboardData(privateFormat) : nullptr;
  if (!block) {
    format = PaletteBlockFormat::Standard;
    block = GetClipboardData(CF_PALETTE);
  }
  const auto* bytes = block ? static_cast<const uint8_t*>(GlobalLock(block)) : nullptr;
  if (bytes == nullptr) {
    CloseClipboard();
    return kStatusFailed;
  }
  // Another program's block may claim more entries than it holds.
  const Status status = ReadClipboardBlock(format, bytes, GlobalSize(block)) == kStatusOk ? kStatusOk : kStatusFailed;
  GlobalUnlock(block);
  CloseClipboard();
  return status;
}
