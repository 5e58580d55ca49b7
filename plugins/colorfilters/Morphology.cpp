#include "plugins/colorfilters/Morphology.h"

#include <algorithm>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/NeighbourRead.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/server/objects/NoSettingsPage.h"

const ColorFilterDescriptor kDilateDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryEffect, 82, kNoSettingsDialog, 147, 0);
const ColorFilterDescriptor kErodeDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryEffect, 83, kNoSettingsDialog, 148, 0);

namespace {

// One block row by the fast path: each colour channel of a covered pixel
// takes the extreme of its cross; the alpha and uncovered pixels stay.
template <MorphologyOp Op>
__attribute__((target_clones("avx2", "default"))) void MorphologyRow(uint16_t* __restrict pixel,
                                                                      const uint16_t* __restrict centre,
                                                                      int64_t stride, int64_t width) {
  const uint16_t* __restrict above = centre - stride;
  const uint16_t* __restrict below = centre + stride;
  auto pick = [](uint16_t a, uint16_t b) { return Op == MorphologyOp::kDilate ? (a > b ? a : b) : (a < b ? a : b); };
  for (int64_t i = 0; i < width * 4; i += 4) {
    const bool covered = pixel[i + 3] != 0;
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
      const uint16_t v =
          pick(pick(pick(centre[i + k], above[i + k]), pick(centre[i + k - 4], centre[i + k + 4])), below[i + k]);
      pixel[i + k] = covered ? v : pixel[i + k];
    }
  }
}

}  // namespace

void MorphologyPixels(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, MorphologyOp op) {
  const int64_t stride = (width + 2) * 4;
  for (int64_t y = 0; y < height; ++y) {
    uint16_t* row = block + y * width * 4;
    const uint16_t* centre = source + (y + 1) * stride + 4;
    if (op == MorphologyOp::kDilate) {
      MorphologyRow<MorphologyOp::kDilate>(row, centre, stride, width);
    } else {
      MorphologyRow<MorphologyOp::kErode>(row, centre, stride, width);
    }
  }
}

void MorphologyPixelsPlain(uint16_t* block, int64_t width, int64_t height, const uint16_t* source,
                           MorphologyOp op) {
  ForEachCoveredWithMargin(block, width, height, source,
                           [&](uint16_t* pixel, const uint16_t* centre, int64_t stride) {
                             const uint16_t* above = centre - stride;
                             const uint16_t* below = centre + stride;
                             for (int k = 2; k >= 0; --k) {
                               const auto values = {centre[k], above[k], centre[k - 4], centre[k + 4], below[k]};
                               pixel[k] = op == MorphologyOp::kDilate ? std::max(values) : std::min(values);
                             }
                           });
}

template <MorphologyOp Op>
PluginPage* MorphologyFilter<Op>::MakePage(IHostUI* site) {
  return MakeNoSettingsPage(site);
}

template <MorphologyOp Op>
HRESULT MorphologyFilter<Op>::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  return FilterFromSource(surface, block, GrownRect(block->area, 1), kMergeColorOnly, [&](const uint16_t* source) {
    MorphologyPixels(BlockPixels(block), RectWidth(block->area), RectHeight(block->area), source, Op);
  });
}

template class MorphologyFilter<MorphologyOp::kDilate>;
template class MorphologyFilter<MorphologyOp::kErode>;
