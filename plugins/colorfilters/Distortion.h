// What the seven displacement filters share: every block pixel takes the
// colour found at a source position its filter's mapping gives, sampled
// bilinearly with alpha-weighted colour from the extent (the bounds).
#pragma once

#include <cmath>
#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"
#include "plugins/colorfilters/PixelBuffer.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"

// Source positions are in extent coordinates: (0, 0) is the bounds' corner.
struct SourcePoint {
  double x;
  double y;
};

// Four samples at (sx, sy) of a source of width x height pixels whose pixel
// (boxLeft, boxTop) of the extent is stored first, rows of stride pixels.
// Positions beyond the extent take its edge pixels.
void SampleAlphaWeighted(const uint16_t* source, int64_t stride, int64_t boxLeft, int64_t boxTop, int64_t width,
                         int64_t height, double sx, double sy, uint16_t* out);

// The centre of the extent from offsets u and v (nominally -1..1).
struct DistortionCentre {
  int64_t x;
  int64_t y;
};
DistortionCentre CentreOf(const RECT& extent, double u, double v);

// Runs the displacement over the block: map(x, y) gives the source position
// of document pixel (x, y). Every covered pixel is mixed from the unfiltered
// pixel toward its displaced sample by the coverage, and the block is
// committed with 1000. Only the part of the extent the positions reach is read.
template <typename Map>
HRESULT DisplaceBlock(IDrawSurface* surface, FilterBlock* block, Map map);

// The part of DisplaceBlock that does not depend on the mapping.
HRESULT DisplaceFromPoints(IDrawSurface* surface, FilterBlock* block, SourcePoint* points);

template <typename Map>
HRESULT DisplaceBlock(IDrawSurface* surface, FilterBlock* block, Map map) {
  const RECT& area = block->area;
  const int64_t w = RectWidth(area);
  const int64_t h = RectHeight(area);
  PixelBuffer points;
  if (!points.Allocate(w > 0 ? w : 0, h > 0 ? h : 0, sizeof(SourcePoint))) return E_OUTOFMEMORY;
  auto* point = reinterpret_cast<SourcePoint*>(points.bytes());
  for (int64_t y = area.top; y < area.bottom; ++y) {
    for (int64_t x = area.left; x < area.right; ++x) *point++ = map(x, y);
  }
  return DisplaceFromPoints(surface, block, reinterpret_cast<SourcePoint*>(points.bytes()));
}
