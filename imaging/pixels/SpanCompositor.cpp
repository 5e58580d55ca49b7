/*
 * Turns a format code, flags and an optional blend into a record of chosen function pointers.
 * Setup must succeed first, since PrepareInversePalette depends on the format it stored. Setup
 * also resets the tree pointer without freeing it, so a record that is set up again needs
 * ReleaseInversePalette beforehand.
 */
#include "imaging/pixels/SpanCompositor.h"

#include "imaging/pixels/BlendOps.h"
#include "imaging/pixels/InversePalette.h"
#include "imaging/pixels/SpanConverters.h"

#include <bit>

// Moves the mask's highest bit to bit 7, or to bit 15 with left16. Mask 0xF800 has its highest bit
// at 15, giving right 8, left 0, left16 8; mask 0x001F gives right 0, left 3, left16 11.
MaskShift MaskShifts(uint32_t mask) {
  if (mask == 0) return {};
  const int highest = 31 - std::countl_zero(mask);
  MaskShift shift;
  shift.right = static_cast<uint32_t>(highest > 7 ? highest - 7 : 0);
  shift.left = static_cast<uint32_t>(highest < 7 ? 7 - highest : 0);
  shift.left16 = shift.left + 8;
  return shift;
}

Status SpanCompositor::Setup(uint32_t pixelFormat, uint32_t setupFlags, const BlendDesc* desc, uint32_t redMask,
                             uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask) {
  *this = SpanCompositor();
  format = pixelFormat;
  flags = setupFlags;
  if (!IsPixelFormat(pixelFormat)) return kStatusFailed;
  if (desc != nullptr) {
    if (desc->mode >= kBlendModeCount) return kStatusFailed;
    blendDesc = *desc;
  }
  const auto code = static_cast<PixelFormat>(pixelFormat);
  if (code == PixelFormat::BitFields16 || code == PixelFormat::BitFields32) {
    masks[kMaskRed] = redMask;
    masks[kMaskGreen] = greenMask;
    masks[kMaskBlue] = blueMask;
    masks[kMaskAlpha] = alphaMask;
    for (int i = 0; i < 4; ++i) shifts[i] = MaskShifts(masks[i]);
  }
  const bool wide = (flags & kSpan64) != 0;
  // The format was checked above, so the lookup cannot return null here.
  const SpanConverters& converters = *FindSpanConverters(code, wide);
  fetch = converters.fetch;
  gatheredFetch = converters.gather;
  store = (flags & kSpanWriteAll) == kSpanWriteAll ? converters.store : converters.maskedStore;
  blend = BlendOperation(blendDesc.mode, wide);
  ditheredStore = wide ? nullptr : converters.ditheredStore;
  return kStatusOk;
}

Status SpanCompositor::PrepareInversePalette(const uint32_t* entries, uint32_t count) {
  // Frees an earlier tree first, so repeated calls do not leak one.
  ReleaseInversePalette();
  const auto code = static_cast<PixelFormat>(format);
  if (code != PixelFormat::Indexed1 && code != PixelFormat::Indexed4 && code != PixelFormat::Indexed8)
    return kStatusOk;
  if (entries != nullptr) {
    // Only the pointer is kept, so the entries must outlive the record's use of them.
    palette = entries;
    paletteCount = count;
  }
  return BuildInversePalette(palette, paletteCount, &inversePalette);
}

void SpanCompositor::ReleaseInversePalette() {
  FreeInversePalette(inversePalette);
  inversePalette = nullptr;
}
