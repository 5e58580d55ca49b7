// The stroke rasteriser: walks the host's flattened path pixel by pixel, or
// antialiased through a 3 x 3 window of coverage sums, decides where stamps
// fall and hands each stamp to the surface's outline filter.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "plugins/tools/brushes/BrushCoverage.h"
#include "plugins/tools/brushes/BrushTip.h"

// Rasterises one StrokePath call. Segment walks a piece of the path in fixed point with 14
// fractional bits, Decide applies the Step spacing, and Stamp scales the tip and passes it to the
// surface. The antialiased walk puts a queue between them: coverage gathers in window_, and cells
// that leave it wait in pending_ until Drain. The last stamp position lives in the tip, so spacing
// continues across segments and calls.
class BrushStroke {
 public:
  BrushStroke(BrushTip& tip, IDrawSurface* surface, SIZE size, int32_t step, RECT* dirty)
      : tip_(tip), surface_(surface), size_(size), step_(step), dirty_(dirty) {}

  // Must run before the first Segment, since Stamp fills in only the area and pixels of block_.
  // The margin is a whole tip on each side.
  void SetBounds(const RECT& box) {
    block_.kind = kBlockPixels64;
    block_.bounds = {box.left - size_.cx, box.top - size_.cy, box.right + size_.cx, box.bottom + size_.cy};
    block_.scale = 1.0;
    block_.mergeCode = kMergeDefault;
  }

  void Segment(POINT from, POINT to, bool antialiased);

 private:
  struct Pending {
    int32_t x, y;
    uint32_t coverage;
  };

  void Decide(int32_t x, int32_t y, uint32_t coverage);
  void Stamp(int32_t x, int32_t y, uint32_t strength);
  void Emit(int32_t x, int32_t y, uint16_t coverage) {
    // Nine entries are enough if the queue is drained between moves: a diagonal Shift queues at
    // most six cells, and the three closing shifts of Segment nine.
    if (coverage != 0 && pendingCount_ < 9) pending_[pendingCount_++] = {x, y, coverage};
  }
  void Drain() {
    // Takes the newest cell first, which matters with Step spacing because each accepted stamp
    // affects the next decision.
    while (pendingCount_ > 0) {
      const Pending p = pending_[--pendingCount_];
      Decide(p.x, p.y, p.coverage);
    }
  }
  void Shift(int32_t ax, int32_t ay, int32_t bx, int32_t by);
  void Accumulate(int32_t sx, int32_t sy) {
    const uint16_t* cells = coverage_.Cells(sx, sy);
    for (int n = 0; n < 9; ++n) {
      uint16_t* row = window_[n / 3];
      // Sums saturate at 65535; wrapping would turn a well-covered pixel nearly empty.
      row[n % 3] = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{row[n % 3]} + cells[n], 65535));
    }
  }

  BrushTip& tip_;
  IDrawSurface* surface_;
  SIZE size_;
  int32_t step_;
  RECT* dirty_;
  FilterBlock block_;
  BrushCoverageTable coverage_;
  // Row 0 is the row at y - 1, column 0 the column at x - 1.
  uint16_t window_[3][3] = {};
  Pending pending_[9] = {};
  int pendingCount_ = 0;
  POINT lastEnd_{INT_MAX, INT_MAX};
};

// Two pixels a step in 16-bit lanes, the colour's factors 65535 (which
// keep every word): the high half of the product plus the carry that
// (p + (p >> 16) + 1) >> 16, which is floor(p / 65535) for every product of
// two 16-bit values, adds to it.
void ScaleStamp(uint16_t* stamp, const uint16_t* tip, size_t pixels, uint32_t strength) {
  size_t n = 0;
#if defined(__SSE2__)
  const auto s = static_cast<int16_t>(strength);
  const __m128i factor = _mm_setr_epi16(-1, -1, -1, s, -1, -1, -1, s);
  const __m128i full = _mm_set1_epi16(-1);
  for (; n + 2 <= pixels; n += 2) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tip + n * 4));
    const __m128i low = _mm_mullo_epi16(words, factor);
    const __m128i high = _mm_mulhi_epu16(words, factor);
    // The saturated sum equals 65535 exactly when low + high + 1 carries out of 16 bits. The
    // comparison then yields -1, and subtracting it adds one. For 65535 x 65535, high is 65534 and
    // low is 1, so the result is 65535.
    const __m128i carry = _mm_cmpeq_epi16(_mm_adds_epu16(low, high), full);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stamp + n * 4), _mm_sub_epi16(high, carry));
  }
#endif
  // Handles the odd last pixel, or all of them without SSE2, with the same results.
  for (; n < pixels; ++n) {
    std::memcpy(stamp + n * 4, tip + n * 4, 3 * sizeof(uint16_t));
    stamp[n * 4 + 3] = static_cast<uint16_t>(tip[n * 4 + 3] * strength / 65535);
  }
}

void BrushStroke::Decide(int32_t x, int32_t y, uint32_t coverage) {
  if (step_ > 1) {
    // Spaced stamps are laid at full strength, so coverage only selects pixels here, and those at
    // about half or less are passed over.
    if (coverage <= 32800) return;
    const int64_t ax = std::llabs(int64_t{tip_.lastStampX_} - x);
    const int64_t ay = std::llabs(int64_t{tip_.lastStampY_} - y);
    // Skips points strictly inside a circle of radius step_ around the last stamp. With step 5, an
    // offset of (3, 3) gives 18 < 25 and is skipped, while (3, 4) gives 25 and stamps. The
    // kNoStampYet start is so distant that 64-bit squares are needed.
    if (ax < step_ && ay < step_ && ax * ax + ay * ay < int64_t{step_} * step_) return;
    tip_.lastStampX_ = x;
    tip_.lastStampY_ = y;
    Stamp(x, y, 65535);
    return;
  }
  if (coverage == 0) return;
  Stamp(x, y, coverage);
}

void BrushStroke::Stamp(int32_t x, int32_t y, uint32_t strength) {
  // Half-open area around the point: a width of 5 covers x - 2 to x + 2, a width of 4 covers x - 2
  // to x + 1.
  const RECT area{x - size_.cx / 2, y - size_.cy / 2, x - size_.cx / 2 + size_.cx, y - size_.cy / 2 + size_.cy};
  // An empty rectangle is replaced, not merged, or the initial zeros would pull the origin into
  // the dirty area.
  if (dirty_->right <= dirty_->left || dirty_->bottom <= dirty_->top) {
    *dirty_ = area;
  } else {
    dirty_->left = std::min(dirty_->left, area.left);
    dirty_->top = std::min(dirty_->top, area.top);
    dirty_->right = std::max(dirty_->right, area.right);
    dirty_->bottom = std::max(dirty_->bottom, area.bottom);
  }
  const size_t pixels = static_cast<size_t>(size_.cx) * size_.cy;
  if (strength >= 65535) {
    // The surface is handed a copy, so tip_ stays as generated for later stamps.
    std::memcpy(tip_.stamp_, tip_.tip_, pixels * 8);
  } else {
    ScaleStamp(tip_.stamp_, tip_.tip_, pixels, strength);
  }
  block_.area = area;
  block_.pixels = tip_.stamp_;
  surface_->OutlineArea(&block_);
}

void BrushStroke::Shift(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  // A cell is queued when it leaves the window, its sum for this pass being complete. Moving from
  // x = 10 to 11 queues column 9 and opens column 12 at zero. The x move comes first, so the row
  // move below uses bx, and a corner leaving diagonally is queued once.
  if (bx > ax) {
    for (int r = 0; r < 3; ++r) {
      Emit(ax - 1, ay - 1 + r, window_[r][0]);
      window_[r][0] = window_[r][1];
      window_[r][1] = window_[r][2];
      window_[r][2] = 0;
    }
  } else if (bx < ax) {
    for (int r = 0; r < 3; ++r) {
      Emit(ax + 1, ay - 1 + r, window_[r][2]);
      window_[r][2] = window_[r][1];
      window_[r][1] = window_[r][0];
      window_[r][0] = 0;
    }
  }
  if (by > ay) {
    for (int c = 0; c < 3; ++c) Emit(bx - 1 + c, ay - 1, window_[0][c]);
    std::memcpy(window_[0], window_[1], sizeof window_[0]);
    std::memcpy(window_[1], window_[2], sizeof window_[1]);
    std::memset(window_[2], 0, sizeof window_[2]);
  } else if (by < ay) {
    for (int c = 0; c < 3; ++c) Emit(bx - 1 + c, ay + 1, window_[2][c]);
    std::memcpy(window_[2], window_[1], sizeof window_[2]);
    std::memcpy(window_[1], window_[0], sizeof window_[1]);
    std::memset(window_[0], 0, sizeof window_[0]);
  }
}

void BrushStroke::Segment(POINT from, POINT to, bool antialiased) {
  if (from.x != lastEnd_.x || from.y != lastEnd_.y) std::memset(window_, 0, sizeof window_);
  lastEnd_ = to;
  const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
  // Counts the whole pixels crossed; the next line counts sixteenths of a pixel, the finer step of
  // the antialiased walk.
  const int64_t px = std::llabs(int64_t{to.x >> 14} - (from.x >> 14)), py = std::llabs(int64_t{to.y >> 14} - (from.y >> 14));
  const int64_t qx = std::llabs(int64_t{to.x >> 10} - (from.x >> 10)), qy = std::llabs(int64_t{to.y >> 10} - (from.y >> 10));
  const int64_t ex = antialiased ? qx : px, ey = antialiased ? qy : py;
  int64_t incX, incY, steps, x, y;
  if (ex == 0 && ey == 0) {
    if (dx == 0 && dy == 0) {
      // A click: one stamp at the point, whichever the walk.
      Decide(to.x >> 14, to.y >> 14, 65535);
      return;
    }
    incX = antialiased ? dx / 16 : dx;
    incY = antialiased ? dy / 16 : dy;
    steps = 2;
    x = from.x - dx;
    y = from.y - dy;
  } else {
    const int64_t n = std::max(ex, ey);
    incX = dx / n;
    incY = dy / n;
    // Starting one increment early makes the first step land on from. Three pixels to the right
    // gives n = 3 and five steps: pixels 0, 1, 2, 3, and then to itself, which makes up for what
    // the divisions truncated.
    steps = n + 2;
    x = from.x - incX;
    y = from.y - incY;
  }
  if (!antialiased) {
    for (; steps > 0; --steps) {
      if (steps > 1) {
        x += incX;
        y += incY;
      } else {
        x = to.x;
        y = to.y;
      }
      Decide(static_cast<int32_t>(x >> 14), static_cast<int32_t>(y >> 14), 65535);
    }
    return;
  }
  Drain();
  int32_t cx = static_cast<int32_t>(x >> 14), cy = static_cast<int32_t>(y >> 14);
  for (; steps > 0; --steps) {
    x += incX;
    y += incY;
    const int32_t nx = static_cast<int32_t>(x >> 14), ny = static_cast<int32_t>(y >> 14);
    // An increment stays below two sixteenths of a pixel, so the window never has to move more
    // than one pixel per axis.
    if (nx != cx || ny != cy) {
      Shift(cx, cy, nx, ny);
      cx = nx;
      cy = ny;
    }
    // The top four fractional bits pick the coverage cells, 0 to 15 per axis; half a pixel,
    // 0x2000, gives 8.
    Accumulate(static_cast<int32_t>((x & 0x3FFF) * 16 >> 14), static_cast<int32_t>((y & 0x3FFF) * 16 >> 14));
    Drain();
  }
  // Three moves to the right push out all the columns, so the coverage still in the window is
  // stamped too.
  for (int n = 0; n < 3; ++n) Shift(cx + n, cy, cx + n + 1, cy);
  Drain();
}

HRESULT BrushTip::StrokePath(const ParamValue* params, IDrawSurface* surface, PathHandle* path, RECT* dirty) {
  if (surface == nullptr || path == nullptr || dirty == nullptr) return E_INVALIDARG;
  *dirty = {0, 0, 0, 0};
  IHostServices* services = surface;
  SIZE size{};
  TipSize(params, &size);
  uint32_t cursor = 0;
  POINT from{}, to{};
  bool any = false;
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  while (services->NextPathSegment(path, &cursor, &from, &to) == 0) {
    any = true;
    for (const POINT& p : {from, to}) {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
  }
  if (!any) return S_OK;
  // Converts to whole pixels; the margin of 2 takes in the neighbours that the 3 x 3 window
  // reaches.
  box = {(box.left >> 14) - 2, (box.top >> 14) - 2, (box.right >> 14) + 2, (box.bottom >> 14) + 2};
  // The tip is made at the size the parameters give now, whatever size
  // PrepareTip saw, into buffers of that size.
  if (!EnsureBuffers(size)) return E_OUTOFMEMORY;
  Generate(params, size.cx, size.cy, tip_);
  uint32_t info[3] = {0, 0, 0};
  if (FAILED(surface->GetCanvasInfo(info))) return E_FAIL;
  const int32_t step = params[kBrushStep].type == kParamInt ? params[kBrushStep].i.value : 1;
  BrushStroke stroke(*this, surface, size, step, dirty);
  stroke.SetBounds(box);
  uint32_t total = 1;
  if (FAILED(services->GetPathSegmentCount(path, &total)) || total == 0) total = 1;
  // The bounds pass used up the cursor, so the path is restarted for drawing.
  cursor = 0;
  for (uint32_t index = 0; services->NextPathSegment(path, &cursor, &from, &to) == 0; ++index) {
    stroke.Segment(from, to, info[0] != 0);
    const HRESULT progress = surface->Progress(static_cast<float>(index) / static_cast<float>(total));
    // A negative result stops the stroke; dirty already covers the stamps laid so far.
    if (progress < 0) return progress;
  }
  return S_OK;
}
