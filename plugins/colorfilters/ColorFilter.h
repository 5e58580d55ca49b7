// What every colour filter class of this family shares on top of the
// server's base: its own array of values, sized by its descriptor.
#pragma once

#include <array>
#include <cstddef>

#include "plugins/server/objects/ColorFilterBase.h"

template <size_t Count>
class ColorFilter : public ColorFilterBase {
 protected:
  ColorFilter(IUnknown* outer, const ColorFilterDescriptor& descriptor)
      : ColorFilterBase(outer, descriptor, values_.data()) {}

  std::array<ParamValue, Count> values_;
};

// A descriptor whose bitmap stands for every category, as all colour filters have it.
constexpr ColorFilterDescriptor ColorFilterRow(uint32_t categories, uint32_t nameId, uint32_t dialogId,
                                               uint32_t bitmapId, int32_t paramCount) {
  return {categories, 3, nameId, dialogId, bitmapId, bitmapId, bitmapId, paramCount};
}

// The merge codes the colour filters commit with, beside the default 1002.
constexpr uint32_t kMergeReplace = 1000;
constexpr uint32_t kMergeKeepAlpha = 1001;
constexpr uint32_t kMergeColorOnly = 1003;
constexpr uint32_t kMergeLargerAlpha = 1004;
constexpr uint32_t kMergeOverIgnoringSelection = 1015;

// The shared page of the filters without settings.
constexpr uint32_t kNoSettingsDialog = 151;
