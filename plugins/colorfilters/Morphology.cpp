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

void MorphologyPixels(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, MorphologyOp op) {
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
