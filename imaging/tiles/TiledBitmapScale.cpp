// Resampling into another bitmap: nearest-neighbour and bilinear scaling.
// Positions are 32.32 fixed point; weights have 15 fraction bits.
#include <algorithm>
#include <vector>

#include "imaging/pixels/BilinearSample.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"
#include "imaging/tiles/TransformRecord.h"

namespace {

// Resamples the bitmap into another one by walking the target's pixels and computing a source
// position for each. StretchTo derives the steps from the unclipped rectangle and passes them to
// the nearest or the bilinear loop. TransformTo walks the target through an inverted matrix
// instead and treats everything outside the source as zero. In a position the upper 32 bits are
// the source pixel and the lower 32 bits the fraction, which becomes the bilinear weight.
constexpr int64_t kOne = int64_t{1} << 32;

struct StretchGeometry {
  RECT target;
  int64_t ox, oy;
};

// The nearest step keeps the last position just below the last source pixel.
int64_t NearestStep(int64_t sourceSize, int64_t targetSize) {
  if (targetSize > 1) {
    // From 4 to 8 pixels the step is 4 * 2^32 / 7 - 1. Seven steps then end just below 4 * 2^32,
    // so the last target pixel reads source pixel 3; without the - 1, an exact division would end
    // on pixel 4, outside the source.
    return sourceSize * kOne / (targetSize - 1) - 1;
  }
  return (sourceSize - 1) * kOne;
}

// The bilinear step keeps x + 1 and y + 1 inside the source.
int64_t BilinearStep(int64_t sourceSize, int64_t targetSize) {
  int64_t step = targetSize > 1 ? (sourceSize - 1) * kOne / (targetSize - 1) : (sourceSize - 1) * kOne;
  // From 5 to 3 pixels the step is 2 * 2^32 - 1, so the last position lies just below 4 and reads
  // pixels 3 and 4. A one pixel source has step 0, which must not become negative.
  if (step > 0) {
    --step;
  }
  return step;
}

}  // namespace

Status TiledBitmap::StretchTo(TiledBitmap* destination, const RECT* rect, const RECT* clip, int32_t quality) const {
  if (!destination) {
    return kStatusInvalidArgument;
  }
  if (quality != 0 && quality != 1) {
    return kStatusFailed;
  }
  // Without a rectangle the whole destination is the rectangle, so a clip
  // alone still samples the positions the unclipped call would.
  const RECT placed = rect ? *rect : destination->m_bounds;
  RECT target = IntersectRects(destination->m_bounds, placed);
  if (clip) {
    target = IntersectRects(target, *clip);
  }
  if (IsEmptyRect(target) || IsEmptyRect(m_bounds)) {
    return kStatusOk;
  }
  // Steps come from the size of the placed rectangle, not the clipped one, so clipping does not
  // change the scale.
  const int64_t dw = int64_t(placed.right) - placed.left;
  const int64_t dh = int64_t(placed.bottom) - placed.top;
  // Counts the columns cut off on the left. A rectangle placed at -10 on a bitmap starting at 0
  // gives ox = 10, so sampling begins ten steps into the source.
  const int64_t ox = std::max<int64_t>(0, int64_t(target.left) - placed.left);
  const int64_t oy = std::max<int64_t>(0, int64_t(target.top) - placed.top);
  const bool nearest = quality == 0;
  const int64_t stepX = nearest ? NearestStep(m_width, dw) : BilinearStep(m_width, dw);
  const int64_t stepY = nearest ? NearestStep(m_height, dh) : BilinearStep(m_height, dh);

  SpanCompositor from, to;
  if (const Status status = SetupTransfer(from, *destination, to, nullptr); status != kStatusOk) {
    return status;
  }
  const int64_t x0 = ox * stepX;
  const int64_t y0 = oy * stepY;
  if (nearest) {
    StretchNearest(*destination, target, x0, y0, stepX, stepY, from, to);
  } else {
    StretchBilinear(*destination, target, x0, y0, stepX, stepY, from, to);
  }
  return kStatusOk;
}

// The source columns are the same for every target row, so their positions, tile offsets and run
// lengths are worked out once in tables.
void TiledBitmap::StretchNearest(TiledBitmap& destination, const RECT& target, int64_t x0, int64_t y0, int64_t stepX,
                                 int64_t stepY, SpanCompositor& from, SpanCompositor& to) const {
  const int32_t columns = target.right - target.left;
  std::vector<int32_t> sourceX(static_cast<size_t>(columns));
  std::vector<uint32_t> offsets(static_cast<size_t>(columns));
  std::vector<int32_t> runs(static_cast<size_t>(columns));
  for (int32_t c = 0; c < columns; ++c) {
    sourceX[c] = int32_t((x0 + c * stepX) >> 32);
    offsets[c] = uint32_t(sourceX[c] & (m_tileSize - 1));
  }
  // Goes from right to left so that runs[c] tells how many columns from c on read the same source
  // tile, whichever column a run starts at. With 64 pixel tiles, source columns 62, 63, 64, 66
  // give 2, 1, 2, 1. Starting again at 1 after kMaxRun keeps a run within the span buffer.
  for (int32_t c = columns - 1; c >= 0; --c) {
    const bool sameTile = c + 1 < columns && (sourceX[c] >> m_tileShift) == (sourceX[c + 1] >> m_tileShift);
    runs[c] = sameTile && runs[c + 1] < kMaxRun ? runs[c + 1] + 1 : 1;
  }
  RunSpan span;
  for (int32_t r = 0; r < target.bottom - target.top; ++r) {
    const int32_t sy = int32_t((y0 + r * stepY) >> 32);
    const int32_t y = target.top + r;
    for (int32_t c = 0; c < columns;) {
      const int32_t x = target.left + c;
      // A target tile edge can end the run early; the next one then starts inside the table run,
      // where runs[c] is still right.
      const int32_t n = std::min({runs[c], columns - c, ToTileEdge(x, destination.m_tileSize)});
      GatherRun(sourceX[c], sy, n, from, span.bytes, &offsets[c]);
      destination.StoreRun(x, y, n, to, span.bytes);
      c += n;
    }
  }
}

void TiledBitmap::StretchBilinear(TiledBitmap& destination, const RECT& target, int64_t x0, int64_t y0,
                                  int64_t stepX, int64_t stepY, SpanCompositor& from, SpanCompositor& to) const {
  // The far neighbour may lie in the margin of the last tile, never past the table.
  const int32_t readableWidth = m_tilesAcross << m_tileShift;
  const int32_t readableHeight = m_tilesDown << m_tileShift;
  for (int32_t r = 0; r < target.bottom - target.top; ++r) {
    const uint64_t yPos = uint64_t(y0 + r * stepY);
    // Shifting by 17 keeps the top 15 bits of the fraction, so a half, 0x80000000, becomes 16384
    // out of 32768.
    const BilinearWeights wy = BilinearWeights::FromFraction(uint32_t(yPos) >> 17);
    const int32_t y = int32_t(yPos >> 32);
    const int32_t y1 = y + 1 < readableHeight ? y + 1 : y;
    uint32_t p[4] = {};
    int32_t previousX = -1;
    for (int32_t c = 0; c < target.right - target.left; ++c) {
      const uint64_t xPos = uint64_t(x0 + c * stepX);
      const BilinearWeights wx = BilinearWeights::FromFraction((uint32_t(xPos) / 65535) >> 1);
      const int32_t x = int32_t(xPos >> 32);
      // The four neighbours depend only on x within a row, so when enlarging, several target
      // pixels reuse one fetch. Starting previousX at -1 forces the fetch for the first pixel of
      // each row.
      if (x != previousX) {
        const int32_t x1 = x + 1 < readableWidth ? x + 1 : x;
        FetchRun(x, y, 1, from, &p[0]);
        FetchRun(x1, y, 1, from, &p[1]);
        FetchRun(x, y1, 1, from, &p[2]);
        FetchRun(x1, y1, 1, from, &p[3]);
        previousX = x;
      }
      const uint32_t pixel = BilinearSample(p[0], p[1], p[2], p[3], wx, wy);
      destination.StoreRun(target.left + c, target.top + r, 1, to, &pixel);
    }
  }
}

namespace {

// 32.32 fixed point of a double, clamped into 64 bits; positions step by
// wrapping additions, and a position that wraps lands outside the source.
int64_t ToFixed(double value) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  const double scaled = value * double(kOne);
  // Written as a negated comparison so that NaN lands here too; converting NaN to an integer would
  // be undefined behaviour.
  if (!(scaled > -kLimit)) return int64_t(-kLimit);
  if (scaled > kLimit) return int64_t(kLimit);
  return int64_t(scaled);
}

}  // namespace

// Writes every pixel of the destination, including those whose source position lies outside this
// bitmap. Going backwards from target to source leaves no holes, whatever the matrix does.
Status TiledBitmap::TransformTo(TiledBitmap* destination, const POINT* origin,
                                const TransformRecord& transform) const {
  if (!destination) {
    return kStatusInvalidArgument;
  }
  Matrix2D scale;
  scale.SetScale(transform.c * transform.a, transform.b);
  Matrix2D inverse = transform.m * scale;
  // A matrix that cannot be inverted gives no source positions, so this fails before the
  // destination is touched.
  if (!inverse.Invert()) {
    return kStatusFailed;
  }
  SpanCompositor from, to;
  if (const Status status = SetupTransfer(from, *destination, to, nullptr); status != kStatusOk) {
    return status;
  }
  const double ox = origin ? origin->x : 0;
  const double oy = origin ? origin->y : 0;
  const PointD start = inverse.TransformPoint({ox, oy});
  // The matrix columns are the source movement for one target pixel to the right and one down, so
  // positions need only additions. Enlarging to double size has an inverse factor of 0.5, a step
  // of 2^31, and column 3 lands 1.5 source pixels from the row's start.
  const uint64_t columnStepX = uint64_t(ToFixed(inverse.m[0][0])), columnStepY = uint64_t(ToFixed(inverse.m[1][0]));
  const uint64_t rowStepX = uint64_t(ToFixed(inverse.m[0][1])), rowStepY = uint64_t(ToFixed(inverse.m[1][1]));
  // Unsigned, because wrapping is defined for unsigned values, while signed overflow is not.
  uint64_t rowX = uint64_t(ToFixed(start.x)), rowY = uint64_t(ToFixed(start.y));
  for (int32_t r = 0; r < destination->m_height; ++r, rowX += rowStepX, rowY += rowStepY) {
    uint64_t x = rowX, y = rowY;
    for (int32_t c = 0; c < destination->m_width; ++c, x += columnStepX, y += columnStepY) {
      const BilinearWeights wx = BilinearWeights::FromFraction(uint32_t(x) >> 17);
      const BilinearWeights wy = BilinearWeights::FromFraction(uint32_t(y) >> 17);
      // Read as signed so that positions left of the source round down. At -0.25 sx is -1 with a
      // fraction of 0.75, so source column 0 still contributes with three quarters.
      const int64_t sx = int64_t(x) >> 32;
      const int64_t sy = int64_t(y) >> 32;
      // Reset for each pixel, so neighbours outside the source stay 0 and the picture's edges fade
      // to transparent.
      uint32_t p[4] = {};
      const int64_t nx[4] = {sx, sx + 1, sx, sx + 1};
      const int64_t ny[4] = {sy, sy, sy + 1, sy + 1};
      for (int k = 0; k < 4; ++k) {
        // Compared in 64 bits, where sx + 1 cannot overflow even for the largest 32-bit position.
        // The check comes before the narrowing casts, so only real source pixels are fetched.
        if (nx[k] >= 0 && nx[k] < m_width && ny[k] >= 0 && ny[k] < m_height) {
          FetchRun(int32_t(nx[k]), int32_t(ny[k]), 1, from, &p[k]);
        }
      }
      const uint32_t pixel = BilinearSample(p[0], p[1], p[2], p[3], wx, wy);
      destination->StoreRun(c, r, 1, to, &pixel);
    }
  }
  return kStatusOk;
}
