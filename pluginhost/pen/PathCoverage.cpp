#include "pluginhost/pen/PathCoverage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/base/Memory.h"
#include "pluginhost/pen/AAPen.h"

namespace {

constexpr int64_t kOne = 1 << 14;
constexpr int64_t kFractionMask = kOne - 1;
constexpr int64_t kHalf = kOne / 2;
constexpr int64_t kBoxMargin = 2 * kOne;
constexpr int64_t kCellMargin = 2;
constexpr int64_t kPenReach = 4 * kOne;
constexpr uint32_t kFull = 65535;
constexpr int kChannels = 4;
constexpr int kCoverage = 3;
// Nothing larger is asked of the heap, whatever the coordinates say.
constexpr uint64_t kMaxBufferBytes = uint64_t{1} << 40;

struct Segment {
  int64_t x0, y0, x1, y1;
};

// The pixel grid the fill works in, its origin at a whole pixel of the box.
// Each pixel ends in its marking word and its coverage; the five-times grid
// is only reduced, so it holds those two alone.
struct Grid {
  uint16_t* pixels;
  int64_t width;
  int64_t height;
  int64_t channels;

  uint16_t* At(int64_t x, int64_t y) const { return pixels + (y * width + x) * channels; }
  uint16_t* MarkAt(int64_t x, int64_t y) const { return At(x, y) + channels - 2; }
  uint16_t* CoverageAt(int64_t x, int64_t y) const { return At(x, y) + channels - 1; }

  // Crossings left of the grid toggle its first column; those right of it
  // change nothing inside.
  void Toggle(int64_t x, int64_t y) const {
    if (y < 0 || y >= height || x >= width) return;
    *MarkAt(std::max<int64_t>(x, 0), y) ^= 1;
  }

  // One step of the marking walk: a toggle for each row centre line it crosses.
  void MarkStep(int64_t px, int64_t py, int64_t x, int64_t y) const {
    const int64_t centre = (py & ~kFractionMask) + kHalf;
    if ((py < centre) != (y < centre)) Toggle(px >> 14, py >> 14);
    if ((y >> 14) != (py >> 14)) {
      const int64_t next = (y & ~kFractionMask) + kHalf;
      if ((py < next) != (y < next)) Toggle(x >> 14, y >> 14);
    }
  }

  void MarkSegment(const Segment& s) const {
    const PixelWalk walk = WholePixelWalk(s.x0, s.y0, s.x1, s.y1);
    int64_t px = s.x0, py = s.y0;
    for (int64_t k = 1; k < walk.n; ++k) {
      const int64_t x = s.x0 + k * walk.stepX, y = s.y0 + k * walk.stepY;
      MarkStep(px, py, x, y);
      px = x;
      py = y;
    }
    MarkStep(px, py, s.x1, s.y1);
  }

  void AddEdge(AAPen& pen, const Segment& s, bool antialias) const {
    pen.BeginSegment(s.x0, s.y0, s.x1, s.y1, antialias, TRUE);
    // Steps farther out than the pen reaches leave nothing on the grid.
    pen.ClipSteps(-kPenReach, -kPenReach, width * kOne + kPenReach, height * kOne + kPenReach);
    while (pen.NextPixel()) {
      const int64_t x = pen.OutX(), y = pen.OutY();
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      uint16_t& c = *CoverageAt(x, y);
      c = static_cast<uint16_t>(std::min<uint32_t>(c + pen.OutCoverage(), kFull));
    }
  }

  // Without branches: a marked pixel flips the state and is filled, and its
  // marking word ends 0. p points at the marking word, the coverage follows.
  static void ScanPixel(uint16_t* p, uint32_t& inside) {
    const uint32_t mark = p[0];
    inside ^= mark & 1;
    const uint32_t fill = (mark != 0) | inside;
    p[0] = 0;
    p[1] = static_cast<uint16_t>(p[1] | (0u - fill));
  }

  HRESULT Scan(const FillProgress& progress) const {
    constexpr int64_t kRun = 4;
    for (int64_t y = 0; y < height; ++y) {
      uint32_t inside = 0;
      const int64_t n = channels;
      uint16_t* p = MarkAt(0, y);
      int64_t x = 0;
      // Marks are few: a run of unmarked pixels only takes the state.
      for (; x + kRun <= width; x += kRun, p += kRun * n) {
        if ((p[0] | p[n] | p[2 * n] | p[3 * n]) == 0) {
          if (inside) p[1] = p[n + 1] = p[2 * n + 1] = p[3 * n + 1] = kFull;
          continue;
        }
        for (int64_t i = 0; i < kRun; ++i) ScanPixel(p + i * n, inside);
      }
      for (; x < width; ++x, p += n) ScanPixel(p, inside);
      if (progress) {
        const HRESULT hr = progress(static_cast<float>(y) / static_cast<float>(height));
        if (FAILED(hr)) return hr;
      }
    }
    return S_OK;
  }
};

uint16_t* AllocatePixels(int64_t width, int64_t height, int64_t channels, uint64_t& bytes) {
  bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(channels) *
          sizeof(uint16_t);
  if (bytes > kMaxBufferBytes) return nullptr;
  void* block = MemAlloc(static_cast<size_t>(bytes));
  if (block) std::memset(block, 0, static_cast<size_t>(bytes));
  return static_cast<uint16_t*>(block);
}

int32_t ToRectValue(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

PathCoverage::~PathCoverage() { MemFree(pixels_); }

void PathCoverage::Adopt(uint16_t* pixels) {
  MemFree(pixels_);
  pixels_ = pixels;
  block.pixels = pixels;
}

bool UsesSupersampling(int64_t boxWidth, int64_t boxHeight, bool antialias) {
  return antialias && (boxWidth < 30 || boxHeight < 30) && (boxWidth > 6 || boxHeight > 6);
}

HRESULT FillPathCoverage(const OutlinePath& path, bool antialias, int32_t cellWidth, int32_t cellHeight,
                         const FillProgress& progress, PathCoverage& out) {
  out.Adopt(nullptr);
  out.block = FilterBlock{};
  out.peakBytes = 0;

  std::vector<Segment> segments;
  segments.reserve(path.CountSegments());
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  uint32_t cursor = 0;
  int32_t x0, y0, x1, y1;
  while (path.NextFlatSegment(cursor, x0, y0, x1, y1) == kStatusOk) {
    segments.push_back({x0, y0, x1, y1});
    minX = std::min<int64_t>({minX, x0, x1});
    maxX = std::max<int64_t>({maxX, x0, x1});
    minY = std::min<int64_t>({minY, y0, y1});
    maxY = std::max<int64_t>({maxY, y0, y1});
  }
  if (segments.empty()) return S_OK;

  const int64_t left = (minX & ~kFractionMask) - kBoxMargin, right = (maxX & ~kFractionMask) + kBoxMargin;
  const int64_t top = (minY & ~kFractionMask) - kBoxMargin, bottom = (maxY & ~kFractionMask) + kBoxMargin;
  const int64_t w = ((right - left) >> 14) + 1, h = ((bottom - top) >> 14) + 1;
  const int64_t boxX = left >> 14, boxY = top >> 14;

  // Only the cell and a margin around it can show; the rest is never allocated.
  const int64_t clipLeft = std::max(boxX, -kCellMargin), clipRight = std::min(boxX + w, cellWidth + kCellMargin);
  const int64_t clipTop = std::max(boxY, -kCellMargin), clipBottom = std::min(boxY + h, cellHeight + kCellMargin);
  if (clipRight <= clipLeft || clipBottom <= clipTop) return S_OK;

  const int64_t scale = UsesSupersampling(w, h, antialias) ? kSupersample : 1;
  Grid grid{nullptr, (clipRight - clipLeft) * scale, (clipBottom - clipTop) * scale, scale == 1 ? kChannels : 2};
  uint64_t bytes = 0;
  grid.pixels = AllocatePixels(grid.width, grid.height, grid.channels, bytes);
  if (!grid.pixels) return E_OUTOFMEMORY;
  out.Adopt(grid.pixels);
  out.peakBytes = bytes;

  const int64_t originX = clipLeft * kOne, originY = clipTop * kOne;
  for (Segment& s : segments) {
    s = {(s.x0 - originX) * scale, (s.y0 - originY) * scale, (s.x1 - originX) * scale, (s.y1 - originY) * scale};
  }
  for (const Segment& s : segments) grid.MarkSegment(s);
  AAPen pen;
  for (const Segment& s : segments) grid.AddEdge(pen, s, antialias);
  const HRESULT scanned = grid.Scan(progress);
  if (FAILED(scanned)) {
    out.Adopt(nullptr);
    return scanned;
  }

  if (scale != 1) {
    const int64_t sw = grid.width / kSupersample, sh = grid.height / kSupersample;
    uint64_t smallBytes = 0;
    uint16_t* reduced = AllocatePixels(sw, sh, kChannels, smallBytes);
    if (!reduced) {
      out.Adopt(nullptr);
      return E_OUTOFMEMORY;
    }
    out.peakBytes = bytes + smallBytes;
    // Summed a whole row of squares at a time, so the large buffer is read in order.
    std::vector<uint32_t> sums(static_cast<size_t>(sw));
    for (int64_t y = 0; y < sh; ++y) {
      std::fill(sums.begin(), sums.end(), 0);
      for (int64_t j = 0; j < kSupersample; ++j) {
        const uint16_t* row = grid.CoverageAt(0, y * kSupersample + j);
        for (int64_t x = 0; x < sw; ++x, row += kSupersample * grid.channels) {
          uint32_t sum = 0;
          for (int64_t i = 0; i < kSupersample; ++i) sum += row[i * grid.channels];
          sums[static_cast<size_t>(x)] += sum;
        }
      }
      uint16_t* target = reduced + y * sw * kChannels + kCoverage;
      for (int64_t x = 0; x < sw; ++x) {
        target[x * kChannels] = static_cast<uint16_t>(sums[size_t(x)] / (kSupersample * kSupersample));
      }
    }
    out.Adopt(reduced);
  }

  out.block.area = {ToRectValue(clipLeft), ToRectValue(clipTop), ToRectValue(clipRight), ToRectValue(clipBottom)};
  out.block.kind = kBlockPixels64;
  out.block.bounds = {ToRectValue(boxX), ToRectValue(boxY), ToRectValue(boxX + w), ToRectValue(boxY + h)};
  out.block.scale = 1.0;
  out.block.mergeCode = kMergeDefault;
  return S_OK;
}
