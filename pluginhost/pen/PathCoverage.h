// The coverage of a closed path's inside: an even-odd fill decided at pixel
// centres with edges softened by the pen, small shapes at five times the
// resolution. The surface hands the result on to the fill filter.
#pragma once

#include <cstdint>
#include <functional>

#include "imaging/document/OutlinePath.h"
#include "platform/errors.h"
#include "platform/types.h"
#include "pluginhost/contract/FilterBlock.h"

// A kind-1 block of the covered pixels, coverage in the fourth channel.
// area is the shape's box (plus its margin) clipped to the cell and 2 pixels
// around it; bounds stay the whole box.
class PathCoverage {
 public:
  PathCoverage() = default;
  ~PathCoverage();
  PathCoverage(const PathCoverage&) = delete;
  PathCoverage& operator=(const PathCoverage&) = delete;

  // Takes over a buffer of MemAlloc.
  void Adopt(uint16_t* pixels);
  bool IsEmpty() const { return pixels_ == nullptr; }
  uint16_t* Pixels() const { return pixels_; }

  FilterBlock block;
  // The largest amount of pixel memory held at once while computing it.
  uint64_t peakBytes = 0;

 private:
  uint16_t* pixels_ = nullptr;
};

constexpr int32_t kSupersample = 5;
// Small shapes (below 30 pixels one way, above 6 one way) are computed at five times.
bool UsesSupersampling(int64_t boxWidth, int64_t boxHeight, bool antialias);

// Reports the fraction of rows done; a failure ends the fill with its result.
using FillProgress = std::function<HRESULT(float)>;

// S_OK with an empty result when the path covers nothing near the cell of
// cellWidth x cellHeight; E_OUTOFMEMORY when a buffer cannot be had.
HRESULT FillPathCoverage(const OutlinePath& path, bool antialias, int32_t cellWidth, int32_t cellHeight,
                         const FillProgress& progress, PathCoverage& out);
