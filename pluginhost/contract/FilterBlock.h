// The pixel block handed between plug-ins and the host's block operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/MergeCode.h"

enum FilterBlockKind : int32_t {
  kBlockPixels32 = 0,  // four 8-bit channels: blue, green, red, alpha
  kBlockPixels64 = 1,  // four 16-bit channels in the same order
};

// Lives only in memory, so the layout is the natural one; the fourth channel
// is alpha in pixel data and coverage in the tools' outline and fill blocks.
struct FilterBlock {
  RECT area = {0, 0, 0, 0};
  int32_t kind = kBlockPixels32;
  // (right - left) x (bottom - top) pixels, rows without padding.
  void* pixels = nullptr;
  // The extent of the whole operation, which geometric filters normalise against.
  RECT bounds = {0, 0, 0, 0};
  double scale = 1.0;
  uint32_t mergeCode = kMergeDefault;
};
static_assert(sizeof(FilterBlock) == 64);
static_assert(offsetof(FilterBlock, kind) == 16);
static_assert(offsetof(FilterBlock, pixels) == 24);
static_assert(offsetof(FilterBlock, bounds) == 32);
static_assert(offsetof(FilterBlock, scale) == 48);
static_assert(offsetof(FilterBlock, mergeCode) == 56);
