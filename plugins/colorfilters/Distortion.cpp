/*
 * Turns a block's list of source positions into filtered pixels in two passes. The first splits
 * the positions into pixel pairs to find the smallest box that covers them, which is then read
 * once; the second samples that box and mixes the result in by coverage. Both passes walk the
 * points in the same row order and split coordinates with the same function, which keeps the
 * sampler inside the box.
 */
#include "plugins/colorfilters/Distortion.h"

#include <algorithm>
#include <cstring>

#include "plugins/colorfilters/FlipMirror.h"
#include "plugins/colorfilters/SourceRead.h"

namespace {

// One coordinate split into the clamped pixel pair and its 12-bit fraction.
struct Split {
  int64_t first;
  int64_t second;
  uint32_t fraction;
};

// Needs a number, not NaN. For s = 2.75 it gives pixels 2 and 3 with fraction 3072; for s = -1 or
// s = size both pixels are the same edge pixel.
Split SplitCoordinate(double s, int64_t size) {
  // Beyond a pixel past the extent every position samples the same edge.
  s = std::clamp(s, -1.0, double(size));
  const double whole = std::floor(s);
  const auto fraction = static_cast<uint32_t>((s - whole) * 4096.0);
  const auto first = static_cast<int64_t>(whole);
  // A tiny negative s has a floor of -1, and s + 1 can round to exactly 1.0, giving 4096; the
  // limit of 4095 keeps 4096 - fraction above zero.
  return {std::clamp<int64_t>(first, 0, size - 1), std::clamp<int64_t>(first + 1, 0, size - 1),
          std::min<uint32_t>(fraction, 4095)};
}

}  // namespace

void SampleAlphaWeighted(const uint16_t* source, int64_t stride, int64_t boxLeft, int64_t boxTop, int64_t width,
                         int64_t height, double sx, double sy, uint16_t* out) {
  const Split xs = SplitCoordinate(sx, width);
  const Split ys = SplitCoordinate(sy, height);
  // Extent coordinates become offsets into the stored box, so the box must hold all four clamped
  // pixels.
  auto at = [&](int64_t x, int64_t y) { return source + ((y - boxTop) * stride + (x - boxLeft)) * 4; };
  const uint16_t* c00 = at(xs.first, ys.first);
  const uint16_t* c01 = at(xs.second, ys.first);
  const uint16_t* c10 = at(xs.first, ys.second);
  const uint16_t* c11 = at(xs.second, ys.second);
  const uint32_t fx = xs.fraction, fy = ys.fraction;
  const uint32_t p00 = c00[3] * (4096 - fx), p01 = c01[3] * fx, p10 = c10[3] * (4096 - fx), p11 = c11[3] * fx;
  // Each weight is alpha times its bilinear share, cut to 5 bits: an opaque pixel hit exactly
  // gives 65535 * 4096 >> 23 = 31 and the other three 0, so its colour returns unchanged. An alpha
  // below 2048 gives 0 even on an exact hit.
  const uint32_t w00 = ((p00 >> 12) * (4096 - fy)) >> 23;
  const uint32_t w01 = ((p01 >> 12) * (4096 - fy)) >> 23;
  const uint32_t w10 = ((p10 >> 12) * fy) >> 23;
  const uint32_t w11 = ((p11 >> 12) * fy) >> 23;
  const uint32_t total = w00 + w01 + w10 + w11;
  // Alpha is interpolated from the uncut products, so it keeps its precision where the colour
  // weights lose theirs. Each intermediate stays below 2^28.
  const uint32_t alpha = ((((p10 + p11) >> 12) * fy) + (((p00 + p01) >> 12) * (4096 - fy))) >> 12;
  if (total != 0) {
    for (int k = 0; k < 3; ++k) out[k] = static_cast<uint16_t>((c00[k] * w00 + c01[k] * w01 + c10[k] * w10 + c11[k] * w11) / total);
    out[3] = static_cast<uint16_t>(alpha);
    return;
  }
  // Alphas too faint for the 5-bit weights keep their colour by the full
  // products, so the faint edges of ordinary documents are not erased.
  const uint64_t q00 = uint64_t{p00} * (4096 - fy), q01 = uint64_t{p01} * (4096 - fy);
  const uint64_t q10 = uint64_t{p10} * fy, q11 = uint64_t{p11} * fy;
  const uint64_t sum = q00 + q01 + q10 + q11;
  if (alpha == 0 || sum == 0) {
    std::memset(out, 0, 4 * sizeof(uint16_t));
    return;
  }
  for (int k = 0; k < 3; ++k) out[k] = static_cast<uint16_t>((c00[k] * q00 + c01[k] * q01 + c10[k] * q10 + c11[k] * q11) / sum);
  out[3] = static_cast<uint16_t>(alpha);
}

// u = -1 is the left edge and 1 the right, while v = 1 is the top. In a 200 x 200 extent at the
// origin, u = v = 0.5 gives (150, 50). The clamp keeps extreme offsets within 32 bits.
DistortionCentre CentreOf(const RECT& extent, double u, double v) {
  constexpr int32_t kFar = 1 << 30;
  const double w = double(RectWidth(extent));
  const double h = double(RectHeight(extent));
  return {TruncClamped((u + 1) * w * 0.5 + extent.left, -kFar, kFar),
          TruncClamped((1 - v) * h * 0.5 + extent.top, -kFar, kFar)};
}

// points must hold one entry per pixel of the area, row by row; entries that are not finite are
// overwritten in place. An empty area or extent succeeds without a commit.
HRESULT DisplaceFromPoints(IDrawSurface* surface, FilterBlock* block, SourcePoint* points) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const RECT& area = block->area;
  const RECT& extent = block->bounds;
  const int64_t w = RectWidth(area);
  const int64_t h = RectHeight(area);
  const int64_t extentWidth = RectWidth(extent);
  const int64_t extentHeight = RectHeight(extent);
  if (w <= 0 || h <= 0 || extentWidth <= 0 || extentHeight <= 0) return S_OK;
  // A position no number can hold is the pixel's own; the box of what the
  // block reaches, its own pixels included, is all that is read.
  int64_t left = extentWidth - 1, top = extentHeight - 1, right = 0, bottom = 0;
  auto reach = [&](double sx, double sy) {
    const Split xs = SplitCoordinate(sx, extentWidth);
    const Split ys = SplitCoordinate(sy, extentHeight);
    left = std::min(left, xs.first);
    right = std::max(right, xs.second);
    top = std::min(top, ys.first);
    bottom = std::max(bottom, ys.second);
  };
  SourcePoint* point = points;
  for (int64_t y = area.top; y < area.bottom; ++y) {
    for (int64_t x = area.left; x < area.right; ++x, ++point) {
      const double ownX = double(x - extent.left);
      const double ownY = double(y - extent.top);
      if (!std::isfinite(point->x) || !std::isfinite(point->y)) *point = {ownX, ownY};
      reach(point->x, point->y);
      // Partly covered pixels are mixed with their unfiltered selves in the second pass, so those
      // must lie in the box too.
      reach(ownX, ownY);
    }
  }
  // Right and bottom are exclusive, hence the + 1: an extent starting at 100 with columns 3 to 7
  // reached reads 103 to 108, a stride of 5.
  const RECT box = {int32_t(extent.left + left), int32_t(extent.top + top), int32_t(extent.left + right + 1),
                    int32_t(extent.top + bottom + 1)};
  PixelBuffer source;
  const HRESULT read = ReadSource(surface, box, kBlockPixels64, source);
  if (read != S_OK) return ResultWithoutCommit(read);
  const int64_t stride = right - left + 1;
  uint16_t* pixel = BlockPixels(block);
  point = points;
  for (int64_t y = area.top; y < area.bottom; ++y) {
    for (int64_t x = area.left; x < area.right; ++x, ++point, pixel += 4) {
      // On entry the block's fourth channel carries the coverage; it must be taken before the
      // pixel is overwritten.
      const uint16_t coverage = pixel[3];
      uint16_t displaced[4];
      SampleAlphaWeighted(source.data(), stride, left, top, extentWidth, extentHeight, point->x, point->y, displaced);
      if (coverage == 0xFFFF) {
        std::memcpy(pixel, displaced, sizeof displaced);
        continue;
      }
      // As the fill of a shape the displaced sample is mixed in by the coverage.
      const int64_t ox = std::clamp<int64_t>(x - extent.left, 0, extentWidth - 1) - left;
      const int64_t oy = std::clamp<int64_t>(y - extent.top, 0, extentHeight - 1) - top;
      const uint16_t* unfiltered = source.data() + (oy * stride + ox) * 4;
      for (int k = 0; k < 4; ++k) pixel[k] = BlendByCoverage(unfiltered[k], displaced[k], coverage);
    }
  }
  block->mergeCode = kMergeReplace;
  surface->CommitBlock(block, kMergeReplace);
  return S_OK;
}
