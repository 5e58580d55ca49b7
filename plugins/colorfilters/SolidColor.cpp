/*
 * Paints a block with one flat colour that the surface supplies, the role bit choosing between its
 * outline and fill colour. Apply picks a painter by that colour's alpha: an opaque one overwrites
 * the colour channels, a translucent fill also scales the coverage, and a translucent outline is
 * composited here over the image it first reads. The painters write into the caller's block, which
 * Apply then commits, except when the outline is fully clear or the read yields no pixels.
 */
#include "plugins/colorfilters/SolidColor.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/server/objects/NoSettingsPage.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kSolidColorDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill, 29, kNoSettingsDialog, 0, 0);

void BlendSolidColor(uint16_t* block, const uint16_t* source, const uint16_t c[4], int64_t n) {
  const uint32_t a = c[3];
  for (int64_t p = 0; p < n; ++p, block += 4, source += 4) {
    const uint32_t b = source[3];
    const uint32_t over = b - Div65535(b * a) + a;
    // The colour's share of the combined opacity. Above a clear source pixel, over equals a, so d
    // is kChannelMax and the result is c alone; above an opaque one d is a. With both alphas 0
    // this would divide by zero, which Apply's early return for a clear outline prevents.
    const uint32_t d = a * kChannelMax / over;
    for (int k = 2; k >= 0; --k) block[k] = static_cast<uint16_t>(Div65535(source[k] * (kChannelMax - d) + d * c[k]));
    block[3] = static_cast<uint16_t>(Div65535(block[3] * a));
  }
}

void PaintOpaque(uint16_t* block, const uint16_t c[4], int64_t n) {
  int64_t p = 0;
  // Four pixels a step, then the rest.
  for (; p + 4 <= n; p += 4, block += 16) {
    for (int q = 0; q < 16; q += 4) {
      block[q] = c[0];
      block[q + 1] = c[1];
      block[q + 2] = c[2];
    }
  }
  for (; p < n; ++p, block += 4) {
    block[0] = c[0];
    block[1] = c[1];
    block[2] = c[2];
  }
}

void PaintCovered(uint16_t* block, const uint16_t c[4], int64_t n) {
  for (int64_t p = 0; p < n; ++p, block += 4) {
    // Uncovered pixels keep their colour channels as well as their zero coverage.
    if (block[3] == 0) continue;
    block[0] = c[0];
    block[1] = c[1];
    block[2] = c[2];
    block[3] = static_cast<uint16_t>(Div65535(uint32_t{block[3]} * c[3]));
  }
}

BMPDrawCF::BMPDrawCF(IUnknown* outer) : ColorFilter(outer, kSolidColorDescriptor) {}

PluginPage* BMPDrawCF::MakePage(IHostUI* site) { return MakeNoSettingsPage(site); }

HRESULT BMPDrawCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const int64_t n = BlockPixelCount(block);
  uint16_t* pixels = BlockPixels(block);
  // Set ahead of the early returns, so a block left uncommitted still carries a defined merge
  // code.
  block->mergeCode = kMergeDefault;
  uint16_t c[4] = {};
  if ((role & kColorFilterFill) == 0) {
    surface->GetOutlineColor64(c);
    if (c[3] == 0) return S_OK;
    if (c[3] != kChannelMax) {
      PixelBuffer source;
      const HRESULT read = ReadSource(surface, block->area, kBlockPixels64, source);
      if (read != S_OK) return ResultWithoutCommit(read);
      BlendSolidColor(pixels, source.data(), c, n);
      block->mergeCode = kMergeLargerAlpha;
      surface->CommitBlock(block, block->mergeCode);
      return S_OK;
    }
    PaintOpaque(pixels, c, n);
  } else {
    surface->GetFillColor64(c);
    if (c[3] == kChannelMax) {
      PaintOpaque(pixels, c, n);
    } else {
      PaintCovered(pixels, c, n);
    }
  }
  surface->CommitBlock(block, block->mergeCode);
  return S_OK;
}
