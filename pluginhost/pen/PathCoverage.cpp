#include "pluginhost/pen/PathCoverage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "framework/core/base/Memory.h"
#include "pluginhost/pen/AAPen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The five-times grid keeps a pixel's marking word and coverage alone.
constexpr int kFineChannels = 2;
// Where the coverage lies in a five-times pixel read as one 32-bit word.
constexpr int kCoverageShift = std::endian::native == std::endian::little ? 16 : 0;
// Words of four channels the scan tests for marks at once.
constexpr int64_t kScanWords = 8;
// Nothing larger is asked of the heap, whatever the coordinates say.
constexpr uint64_t kMaxBufferBytes = uint64_t{1} << 40;

struct Segment {
  int64_t x0, y0, x1, y1;
};

// The five-times grid reduced to the block, each row as soon as the scan
// leaves it: five rows summed per column, then five columns per pixel.
class Reduction {
 public:
  Reduction(uint16_t* target, int64_t fineWidth)
      : target_(target), width_(fineWidth / kSupersample), columns_(static_cast<size_t>(fineWidth)) {}
  uint32_t* Columns() { return columns_.data(); }
  // Row y's coverage is in the column sums.
  void EndRow(int64_t y);

 private:
  uint16_t* target_;
  int64_t width_;
  std::vector<uint32_t> columns_;
};

// The pixel grid the fill works in, its origin at a whole pixel of the box.
// Each pixel holds a marking word and its coverage. The plain grid is the
// result, its marking words ending 0; the five-times grid is only reduced,
// so it holds those two alone.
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
    // A horizontal segment crosses no row's centre line.
    if (s.y0 == s.y1) return;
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
    // Coverage only ever adds, saturating, so each pixel's run of steps goes
    // straight onto the grid without the pen's window.
    int64_t px = 0, py = 0;
    AAPen::StepRow run;
    while (pen.NextStepRun(&px, &py, &run)) {
      AddRun(px, py, run);
      int64_t dx = 0, dy = 0;
      const int64_t n = pen.NextWholePixels(&run, &dx, &dy);
      if (n > 0) AddRepeatedRun(px + dx, py + dy, dx, dy, n, run);
      px += n * dx;
      py += n * dy;
    }
    while (pen.NextPixel()) {
      const int64_t x = pen.OutX(), y = pen.OutY();
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      uint16_t& c = *CoverageAt(x, y);
      c = static_cast<uint16_t>(std::min<uint32_t>(c + pen.OutCoverage(), kFull));
    }
  }

  // The 3 x 3 pixels around (px, py) that lie on the grid.
  void AddRun(int64_t px, int64_t py, const AAPen::StepRow& run) const {
    if (px >= 1 && py >= 1 && px + 1 < width && py + 1 < height) {
      // Copied first: the grid's stores could otherwise be the run's words.
      uint32_t add[9];
      std::copy(run.add, run.add + 9, add);
      uint16_t* c = CoverageAt(px - 1, py - 1);
      const int64_t down = width * channels;
      for (int64_t j = 0; j < 3; ++j, c += down) {
        for (int64_t i = 0; i < 3; ++i) {
          uint16_t& cell = c[i * channels];
          cell = static_cast<uint16_t>(std::min<uint32_t>(cell + add[3 * j + i], kFull));
        }
      }
      return;
    }
    for (int64_t j = 0; j < 3; ++j) {
      const int64_t y = py - 1 + j;
      for (int64_t i = 0; i < 3; ++i) {
        const int64_t x = px - 1 + i;
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        uint16_t& c = *CoverageAt(x, y);
        c = static_cast<uint16_t>(std::min<uint32_t>(c + run.add[3 * j + i], kFull));
      }
    }
  }

  // The run at n pixels along a row or column from (px, py), a step (dx, dy)
  // apart: each pixel of the three lines it covers takes its sum once.
  void AddRepeatedRun(int64_t px, int64_t py, int64_t dx, int64_t dy, int64_t n, const AAPen::StepRow& run) const {
    const bool alongX = dx != 0;
    const int64_t at = alongX ? px : py;
    const int64_t first = std::min(at, at + (n - 1) * (alongX ? dx : dy)), last = first + n - 1;
    const int64_t length = alongX ? width : height;
    for (int64_t across = 0; across < 3; ++across) {
      const auto cell = [&](int64_t u) -> uint32_t { return run.add[alongX ? 3 * across + u : 3 * u + across]; };
      const auto add = [&](int64_t t, uint32_t sum) {
        if (alongX) {
          AddCoverage(t, py - 1 + across, sum);
        } else {
          AddCoverage(px - 1 + across, t, sum);
        }
      };
      // The two pixels at either end lack a neighbour in the line.
      for (const int64_t t : {first - 1, first, last, last + 1}) {
        if (t > first && t < last) continue;
        if (t == last && last == first) continue;
        uint32_t sum = 0;
        for (int64_t u = 0; u < 3; ++u) {
          const int64_t p = t + 1 - u;
          if (p >= first && p <= last) sum += cell(u);
        }
        add(t, sum);
      }
      // Between them every pixel takes the whole run, where the line is on the grid.
      const int64_t line = alongX ? py - 1 + across : px - 1 + across;
      const uint32_t whole = cell(0) + cell(1) + cell(2);
      const int64_t from = std::max<int64_t>(first + 1, 0), to = std::min<int64_t>(last - 1, length - 1);
      if (whole == 0 || line < 0 || line >= (alongX ? height : width) || from > to) continue;
      uint16_t* c = alongX ? CoverageAt(from, line) : CoverageAt(line, from);
      const int64_t stride = alongX ? channels : width * channels;
      for (int64_t t = from; t <= to; ++t, c += stride) {
        *c = static_cast<uint16_t>(std::min<uint32_t>(*c + whole, kFull));
      }
    }
  }

  // Coverage adds saturating, so the order of the additions does not matter.
  void AddCoverage(int64_t x, int64_t y, uint32_t coverage) const {
    if (coverage == 0 || x < 0 || y < 0 || x >= width || y >= height) return;
    uint16_t& c = *CoverageAt(x, y);
    c = static_cast<uint16_t>(std::min<uint32_t>(c + coverage, kFull));
  }

  // A pixel's final coverage: a marked pixel flips the state and is filled.
  static uint32_t Covered(uint32_t mark, uint32_t coverage, uint32_t& inside) {
    inside ^= mark & 1;
    const uint32_t fill = (mark != 0) | inside;
    return (coverage | (0u - fill)) & kFull;
  }

  // Without branches; the marking word ends 0. p points at the marking word,
  // the coverage follows.
  static void ScanPixel(uint16_t* p, uint32_t& inside) {
    p[1] = static_cast<uint16_t>(Covered(p[0], p[1], inside));
    p[0] = 0;
  }

  // The scan in place, for the plain grid. Marks are few: a word of unmarked
  // pixels only takes the state, and kScanWords such words are tested at once.
  HRESULT Scan(const FillProgress& progress) const {
    uint16_t markLanes[4] = {}, fillLanes[4] = {};
    for (int64_t lane = channels - 2; lane < 4; lane += channels) {
      markLanes[lane] = 0xffff;
      fillLanes[lane + 1] = 0xffff;
    }
    uint64_t markMask = 0, fillMask = 0;
    std::memcpy(&markMask, markLanes, sizeof markMask);
    std::memcpy(&fillMask, fillLanes, sizeof fillMask);
    const int64_t wordPixels = 4 / channels;
    const int64_t rowWords = width / wordPixels;
    for (int64_t y = 0; y < height; ++y) {
      uint32_t inside = 0;
      uint16_t* row = At(0, y);
      int64_t w = 0;
      for (; w + kScanWords <= rowWords; w += kScanWords) {
        if (FillUnmarked(row + 4 * w, markMask, fillMask, inside)) continue;
        for (int64_t k = 0; k < kScanWords; ++k) ScanWord(row + 4 * (w + k), markMask, fillMask, inside);
      }
      for (; w < rowWords; ++w) ScanWord(row + 4 * w, markMask, fillMask, inside);
      for (int64_t x = rowWords * wordPixels; x < width; ++x) ScanPixel(MarkAt(x, y), inside);
      if (progress) {
        const HRESULT hr = progress(static_cast<float>(y) / static_cast<float>(height));
        if (FAILED(hr)) return hr;
      }
    }
    return S_OK;
  }

  // Whether any of Words words has a bit of the mask.
  template <int64_t Words = kScanWords>
  static bool AnyBits(const uint16_t* p, uint64_t mask) {
#if defined(__SSE2__)
    static_assert(Words % 2 == 0, "vectors of two words");
    const __m128i* v = reinterpret_cast<const __m128i*>(p);
    __m128i any = _mm_loadu_si128(v);
    for (int64_t k = 1; k < Words / 2; ++k) any = _mm_or_si128(any, _mm_loadu_si128(v + k));
    const __m128i bits = _mm_and_si128(any, _mm_set1_epi64x(static_cast<long long>(mask)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bits, _mm_setzero_si128())) != 0xffff;
#else
    uint64_t words[Words];
    std::memcpy(words, p, sizeof words);
    uint64_t any = 0;
    for (const uint64_t word : words) any |= word;
    return (any & mask) != 0;
#endif
  }

  // kScanWords words without a mark take the state: filled inside, else
  // left. False, with nothing written, when a mark is among them.
  static bool FillUnmarked(uint16_t* p, uint64_t markMask, uint64_t fillMask, uint32_t inside) {
    if (AnyBits(p, markMask)) return false;
    if (inside) {
      uint64_t words[kScanWords];
      std::memcpy(words, p, sizeof words);
      for (uint64_t& word : words) word |= fillMask;
      std::memcpy(p, words, sizeof words);
    }
    return true;
  }

  void ScanWord(uint16_t* p, uint64_t markMask, uint64_t fillMask, uint32_t& inside) const {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if ((word & markMask) == 0) {
      word |= fillMask & (0 - uint64_t{inside});
      std::memcpy(p, &word, sizeof word);
      return;
    }
    for (int64_t lane = channels - 2; lane < 4; lane += channels) ScanPixel(p + lane, inside);
  }

  // The five-times grid is only reduced: each row's final coverage goes
  // straight into the column sums, and the grid is left as it is. Eight
  // unmarked pixels at a time add their coverage (none when it is all 0), or
  // full inside.
  HRESULT ScanIntoReduction(const FillProgress& progress, Reduction& reduction) const {
    constexpr int64_t kBlockWords = kScanWords / 2;
    constexpr int64_t kBlock = kBlockWords * 4 / kFineChannels;
    uint64_t markMask = 0;
    const uint16_t markLanes[4] = {0xffff, 0, 0xffff, 0};
    std::memcpy(&markMask, markLanes, sizeof markMask);
    for (int64_t y = 0; y < height; ++y) {
      uint32_t inside = 0;
      const uint16_t* row = At(0, y);
      uint32_t* columns = reduction.Columns();
      int64_t x = 0;
      for (; x + kBlock <= width; x += kBlock) {
        const uint16_t* p = row + x * kFineChannels;
        if (!AnyBits<kBlockWords>(p, markMask)) {
          if (inside) {
            for (int64_t i = 0; i < kBlock; ++i) columns[x + i] += kFull;
          } else if (AnyBits<kBlockWords>(p, ~uint64_t{0})) {
            uint32_t pixels[kBlock];
            std::memcpy(pixels, p, sizeof pixels);
            for (int64_t i = 0; i < kBlock; ++i) columns[x + i] += (pixels[i] >> kCoverageShift) & kFull;
          }
          continue;
        }
        for (int64_t i = 0; i < kBlock; ++i) {
          columns[x + i] += Covered(p[kFineChannels * i], p[kFineChannels * i + 1], inside);
        }
      }
      for (; x < width; ++x) columns[x] += Covered(row[kFineChannels * x], row[kFineChannels * x + 1], inside);
      reduction.EndRow(y);
      if (progress) {
        const HRESULT hr = progress(static_cast<float>(y) / static_cast<float>(height));
        if (FAILED(hr)) return hr;
      }
    }
    return S_OK;
  }
};

void Reduction::EndRow(int64_t y) {
  if ((y + 1) % kSupersample != 0) return;
  uint16_t* target = target_ + (y / kSupersample) * width_ * kChannels + kCoverage;
  const uint32_t* column = columns_.data();
  for (int64_t x = 0; x < width_; ++x, column += kSupersample) {
    uint32_t sum = 0;
    for (int64_t i = 0; i < kSupersample; ++i) sum += column[i];
    target[x * kChannels] = static_cast<uint16_t>(sum / (kSupersample * kSupersample));
  }
  std::fill(columns_.begin(), columns_.end(), 0);
}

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
  Grid grid{nullptr, (clipRight - clipLeft) * scale, (clipBottom - clipTop) * scale,
            scale == 1 ? kChannels : kFineChannels};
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
  // The block the five-times grid reduces to is there before the scan.
  uint16_t* reduced = nullptr;
  if (scale != 1) {
    uint64_t smallBytes = 0;
    reduced = AllocatePixels(grid.width / kSupersample, grid.height / kSupersample, kChannels, smallBytes);
    if (!reduced) {
      out.Adopt(nullptr);
      return E_OUTOFMEMORY;
    }
    out.peakBytes = bytes + smallBytes;
  }
  Reduction reduction(reduced, reduced ? grid.width : 0);
  const HRESULT scanned = reduced ? grid.ScanIntoReduction(progress, reduction) : grid.Scan(progress);
  if (FAILED(scanned)) {
    MemFree(reduced);
    out.Adopt(nullptr);
    return scanned;
  }
  if (reduced) out.Adopt(reduced);

  out.block.area = {ToRectValue(clipLeft), ToRectValue(clipTop), ToRectValue(clipRight), ToRectValue(clipBottom)};
  out.block.kind = kBlockPixels64;
  out.block.bounds = {ToRectValue(boxX), ToRectValue(boxY), ToRectValue(boxX + w), ToRectValue(boxY + h)};
  out.block.scale = 1.0;
  out.block.mergeCode = kMergeDefault;
  return S_OK;
}
