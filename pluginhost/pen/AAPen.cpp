/*
 * Turns line segments into pixels with coverage, by stamping a square kernel at steps along the
 * segment and summing the stamps with saturation. BeginSegment sets the walk up, and ClipSteps may
 * shorten it before results are drawn. NextPixel collects stamps in a 3 x 3 window that follows
 * the walk and hands out cells as they leave it; NextStepRun and NextWholePixels return sums per
 * pixel instead and leave the window alone. All three advance the same position and count of steps
 * left.
 */
#include "pluginhost/pen/AAPen.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t kFractionBits = 14;
constexpr int32_t kSixteenthShift = 10;
constexpr int64_t kSixteenthMask = 0xf;
constexpr uint32_t kFull = 65535;

// The shift rounds down for negative positions too, so Pixel and Sixteenth agree left of zero: -1
// lies in pixel -1 at sixteenth 15, and 24576 in pixel 1 at sixteenth 8.
int64_t Pixel(int64_t v) { return v >> kFractionBits; }
int32_t Sixteenth(int64_t v) { return static_cast<int32_t>((v >> kSixteenthShift) & kSixteenthMask); }

// window += add for 16 lanes, each saturating at 65535.
void AddSaturating(uint16_t* window, const uint16_t* add) {
#if defined(__SSE2__)
  for (int half = 0; half < 16; half += 8) {
    auto* w = reinterpret_cast<__m128i*>(window + half);
    _mm_store_si128(w, _mm_adds_epu16(_mm_load_si128(w), _mm_load_si128(reinterpret_cast<const __m128i*>(add + half))));
  }
#else
  for (int cell = 0; cell < 16; ++cell) {
    const uint32_t sum = uint32_t{window[cell]} + add[cell];
    window[cell] = static_cast<uint16_t>(sum > kFull ? kFull : sum);
  }
#endif
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [first, last] to the steps j whose position base + j * step lies in [lo, hi].
void ClipAxis(int64_t base, int64_t step, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  if (step == 0) {
    if (base < lo || base > hi) last = first - 1;
    return;
  }
  // With a negative step the walk enters at hi and leaves at lo, so the bounds swap: base 100,
  // step -30 and the range 0 to 50 give steps 2 to 3, at positions 40 and 10.
  int64_t from = step > 0 ? CeilDiv(lo - base, step) : CeilDiv(hi - base, step);
  int64_t to = step > 0 ? FloorDiv(hi - base, step) : FloorDiv(lo - base, step);
  first = std::max(first, from);
  last = std::min(last, to);
}

}  // namespace

// Window coordinates start at the outer edge of cell 0, so the centre cell covers 16 to 32. With r
// = 10 and sub = 0 the pen spans 6 to 26: cells 0 and 1 get 10 each, and cell 2 clamps from a
// negative width to 0.
int32_t AAPen::Overlap(int32_t c, int32_t sub, int32_t r) {
  const int32_t lo = std::max(16 + sub - r, 16 * c);
  const int32_t hi = std::min(16 + sub + r, 16 * c + 16);
  return std::max(0, hi - lo);
}

uint16_t AAPen::KernelEntry(int32_t cell, int32_t x, int32_t y, int32_t r, int32_t intensity) {
  const int32_t ox = Overlap(cell % 3, x, r);
  const int32_t oy = Overlap(cell / 3, y, r);
  // Full overlap, 16 x 16, scales to 65535 and at intensity 100 to 4095, so one step gives a pixel
  // about a sixteenth of full coverage. An overlap of 10 x 10 gives 25599 and then 1599.
  return static_cast<uint16_t>(((ox * oy * 65535) >> 8) * intensity / 1600);
}

const AAPen::Kernel& AAPen::DefaultKernel() {
  static const struct Table {
    Kernel k;
    Table() {
      const int32_t r = (kDefaultSize * 16) / 100;
      for (int32_t cell = 0; cell < 9; ++cell)
        for (int32_t y = 0; y < 16; ++y)
          for (int32_t x = 0; x < 16; ++x) k[cell][y][x] = KernelEntry(cell, x, y, r, kDefaultIntensity);
    }
  } table;
  return table.k;
}

const AAPen::StepTable& AAPen::DefaultSteps() {
  static const struct Table {
    StepTable rows = {};
    Table() {
      const Kernel& k = DefaultKernel();
      for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
          for (int32_t cell = 0; cell < 9; ++cell) rows[y][x].add[cell] = k[cell][y][x];
    }
  } table;
  return table.rows;
}

PixelWalk WholePixelWalk(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  PixelWalk walk;
  // Counts the pixel borders crossed on the longer axis. The divisions below truncate, so n steps
  // can stop short of the end: 0 to 50000 crosses 3 borders, the step is 16666 and three of them
  // reach 49998.
  walk.n = std::max(std::llabs(Pixel(x1) - Pixel(x0)), std::llabs(Pixel(y1) - Pixel(y0)));
  if (walk.n > 0) {
    walk.stepX = (x1 - x0) / walk.n;
    walk.stepY = (y1 - y0) / walk.n;
  }
  return walk;
}

const AAPen::StepSums& AAPen::DefaultStepSums() {
  static const struct Table {
    StepSums sums = {};
    Table() {
      const StepTable& steps = DefaultSteps();
      for (int32_t fixed = 0; fixed < 16; ++fixed) {
        for (int32_t k = 0; k < 16; ++k) {
          for (int32_t cell = 0; cell < 16; ++cell) {
            // At most 16 entries of 4095: no sum leaves 16 bits.
            sums.along[0][fixed][k + 1].add[cell] =
                static_cast<uint16_t>(sums.along[0][fixed][k].add[cell] + steps[fixed][k].add[cell]);
            sums.along[1][fixed][k + 1].add[cell] =
                static_cast<uint16_t>(sums.along[1][fixed][k].add[cell] + steps[k][fixed].add[cell]);
          }
        }
      }
    }
  } table;
  return table.sums;
}

AAPen::AAPen() : steps_(DefaultSteps()), sums_(DefaultStepSums()) {}

void AAPen::Reset() {
  lastX_ = kNoPoint;
  lastY_ = kNoPoint;
  std::fill(std::begin(window_), std::end(window_), 0);
}

void AAPen::BeginSegment(int64_t x0, int64_t y0, int64_t x1, int64_t y1, BOOL antialias, BOOL flush) {
  if (x0 != lastX_ || y0 != lastY_) std::fill(std::begin(window_), std::end(window_), 0);
  flush_ = flush;
  lastX_ = x1;
  lastY_ = y1;
  x_ = x0;
  y_ = y0;
  const int64_t dx = x1 - x0, dy = y1 - y0;
  outCoverage_ = kFull;
  antialias_ = antialias;
  int64_t n;
  if (antialias) {
    // One step per sixteenth crossed on the longer axis keeps each step under two sixteenths, so a
    // step never skips a pixel, which MoveWindow relies on.
    n = std::max(std::llabs((x1 >> kSixteenthShift) - (x0 >> kSixteenthShift)),
                 std::llabs((y1 >> kSixteenthShift) - (y0 >> kSixteenthShift)));
  } else {
    n = WholePixelWalk(x0, y0, x1, y1).n;
  }
  if (n > 0) {
    // Started one step back, so that the first step lands on the start point.
    stepX_ = dx / n;
    stepY_ = dy / n;
    fullStepX_ = stepX_;
    fullStepY_ = stepY_;
    x_ -= stepX_;
    y_ -= stepY_;
    stepsLeft_ = n + 1;
    return;
  }
  if (dx != 0 || dy != 0) {
    stepsLeft_ = 2;
    x_ -= dx;
    y_ -= dy;
    fullStepX_ = dx;
    fullStepY_ = dy;
  } else {
    // A zero-length segment has no direction to step in; it gives its one pixel at full coverage
    // through NextPixel's branch without antialiasing, and NextStepRun returns 0 for it.
    antialias_ = FALSE;
    stepsLeft_ = 1;
    fullStepX_ = 0;
    fullStepY_ = 0;
  }
  stepX_ = fullStepX_ / 16;
  stepY_ = fullStepY_ / 16;
}

void AAPen::ClipSteps(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (!antialias_ || stepsLeft_ <= 0) return;
  int64_t first = 1, last = stepsLeft_;
  ClipAxis(x_, stepX_, left, right, first, last);
  ClipAxis(y_, stepY_, top, bottom, first, last);
  if (first > last) first = last = stepsLeft_ + 1;
  // The position stops one step short of the first kept one, as BeginSegment left it. Keeping
  // steps 5 to 9 of 20 moves it on by 4 steps and leaves 5.
  x_ += (first - 1) * stepX_;
  y_ += (first - 1) * stepY_;
  stepsLeft_ = last - first + 1;
  std::fill(std::begin(window_), std::end(window_), 0);
}

void AAPen::Push(int64_t x, int64_t y, uint16_t& cell) {
  // Empty cells are dropped, so the caller gets no pixels of zero coverage. A diagonal move pushes
  // up to 6 cells and the final flush up to 9, which the pending arrays just hold.
  if (cell != 0) {
    pendingX_[pendingCount_] = x;
    pendingY_[pendingCount_] = y;
    pendingCoverage_[pendingCount_] = cell;
    ++pendingCount_;
  }
  cell = 0;
}

void AAPen::MoveWindow(int64_t px, int64_t py, int64_t qx, int64_t qy) {
  uint16_t* w = window_;
  if (qx == px + 1) {
    for (int k = 0; k < 3; ++k) {
      Push(px - 1, py - 1 + k, w[3 * k]);
      w[3 * k] = w[3 * k + 1];
      w[3 * k + 1] = w[3 * k + 2];
      w[3 * k + 2] = 0;
    }
  } else if (qx == px - 1) {
    for (int k = 0; k < 3; ++k) {
      Push(px + 1, py - 1 + k, w[3 * k + 2]);
      w[3 * k + 2] = w[3 * k + 1];
      w[3 * k + 1] = w[3 * k];
      w[3 * k] = 0;
    }
  }
  // The vertical shift works with qx, the column the window has reached after the sideways shift,
  // so a diagonal step pushes the corner cell only once.
  if (qy == py + 1) {
    for (int i = 0; i < 3; ++i) {
      Push(qx - 1 + i, py - 1, w[i]);
      w[i] = w[i + 3];
      w[i + 3] = w[i + 6];
      w[i + 6] = 0;
    }
  } else if (qy == py - 1) {
    for (int i = 0; i < 3; ++i) {
      Push(qx - 1 + i, py + 1, w[i + 6]);
      w[i + 6] = w[i + 3];
      w[i + 3] = w[i];
      w[i] = 0;
    }
  }
}

int AAPen::NextPixel() {
  if (!antialias_) {
    if (stepsLeft_ <= 0) return 0;
    if (stepsLeft_ > 1) {
      x_ += fullStepX_;
      y_ += fullStepY_;
      outX_ = Pixel(x_);
      outY_ = Pixel(y_);
    } else {
      outX_ = Pixel(lastX_);
      outY_ = Pixel(lastY_);
    }
    --stepsLeft_;
    return 1;
  }
  for (;;) {
    if (pendingCount_ > 0) {
      --pendingCount_;
      outX_ = pendingX_[pendingCount_];
      outY_ = pendingY_[pendingCount_];
      outCoverage_ = pendingCoverage_[pendingCount_];
      return 1;
    }
    if (stepsLeft_ < 0) return 0;
    if (stepsLeft_ == 0) {
      if (flush_) {
        // Three moves to the right push out the left, centre and right columns in turn, which
        // empties the window.
        const int64_t cx = Pixel(x_), cy = Pixel(y_);
        for (int64_t k = 0; k < 3; ++k) MoveWindow(cx + k, cy, cx + k + 1, cy);
      }
      stepsLeft_ = -1;
      continue;
    }
    AddStepsInPixel(window_);
    if (stepsLeft_ == 0) continue;
    // The next step enters another pixel.
    const int64_t px = Pixel(x_), py = Pixel(y_);
    x_ += stepX_;
    y_ += stepY_;
    --stepsLeft_;
    MoveWindow(px, py, Pixel(x_), Pixel(y_));
    AddSaturating(window_, steps_[Sixteenth(y_)][Sixteenth(x_)].add);
  }
}

int AAPen::NextStepRun(int64_t* px, int64_t* py, StepRow* run) {
  if (!antialias_ || stepsLeft_ <= 0) return 0;
  x_ += stepX_;
  y_ += stepY_;
  --stepsLeft_;
  *px = Pixel(x_);
  *py = Pixel(y_);
  *run = StepRow{};
  if (AddAxisRun(run->add, true)) return 1;
  *run = steps_[Sixteenth(y_)][Sixteenth(x_)];
  AddStepsInPixel(run->add);
  return 1;
}

int64_t AAPen::NextWholePixels(StepRow* run, int64_t* dx, int64_t* dy) {
  constexpr int64_t kSixteenth = int64_t{1} << kSixteenthShift;
  const bool alongX = stepY_ == 0 && (stepX_ == kSixteenth || stepX_ == -kSixteenth);
  const bool alongY = stepX_ == 0 && (stepY_ == kSixteenth || stepY_ == -kSixteenth);
  if (!antialias_ || (!alongX && !alongY)) return 0;
  const int64_t step = alongX ? stepX_ : stepY_;
  // Whole pixels can only be counted from a pixel's last sixteenth in the direction of travel, 15
  // going up and 0 going down, where the next step enters a new pixel.
  if ((alongX ? Sixteenth(x_) : Sixteenth(y_)) != (step > 0 ? 15 : 0)) return 0;
  const int64_t n = stepsLeft_ / 16;
  if (n <= 0) return 0;
  const StepRow* along = sums_.along[alongX ? 0 : 1][alongX ? Sixteenth(y_) : Sixteenth(x_)];
  *run = along[16];
  (alongX ? x_ : y_) += n * 16 * step;
  stepsLeft_ -= n * 16;
  *dx = alongX ? (step > 0 ? 1 : -1) : 0;
  *dy = alongX ? 0 : (step > 0 ? 1 : -1);
  return n;
}

// Most steps stay in their pixel; they only add, with the window and the
// position held in registers.
// A step of exactly one sixteenth along one axis visits the sixteenths of
// its pixel in order, so their additions are one difference of running sums;
// saturating additions of values that are never negative may be summed first.
bool AAPen::AddAxisRun(uint16_t* sums, bool withCurrent) {
  constexpr int64_t kSixteenth = int64_t{1} << kSixteenthShift;
  const bool alongX = stepY_ == 0 && (stepX_ == kSixteenth || stepX_ == -kSixteenth);
  const bool alongY = stepX_ == 0 && (stepY_ == kSixteenth || stepY_ == -kSixteenth);
  if (!alongX && !alongY) return false;
  const int64_t step = alongX ? stepX_ : stepY_;
  const int32_t at = alongX ? Sixteenth(x_) : Sixteenth(y_);
  const int64_t k = std::min<int64_t>(stepsLeft_, step > 0 ? 15 - at : at);
  if (k <= 0 && !withCurrent) return true;
  const StepRow* along = sums_.along[alongX ? 0 : 1][alongX ? Sixteenth(y_) : Sixteenth(x_)];
  // The kernels of sixteenths from to to - 1 are added. At sixteenth 3 with 20 steps left, a
  // positive step gives k = 12 and sixteenths 4 to 15, a negative one k = 3 and sixteenths 0 to 2;
  // withCurrent extends either range by sixteenth 3.
  const int64_t from = step > 0 ? at + !withCurrent : at - k, to = step > 0 ? at + k + 1 : at + withCurrent;
  alignas(32) uint16_t run[16];
  for (int cell = 0; cell < 16; ++cell) {
    run[cell] = static_cast<uint16_t>(along[to].add[cell] - along[from].add[cell]);
  }
  AddSaturating(sums, run);
  (alongX ? x_ : y_) += k * step;
  stepsLeft_ -= k;
  return true;
}

void AAPen::AddStepsInPixel(uint16_t* sums) {
  if (AddAxisRun(sums, false)) return;
  const int64_t px = Pixel(x_), py = Pixel(y_);
  const int64_t sx = stepX_, sy = stepY_;
  int64_t x = x_, y = y_, left = stepsLeft_;
#if defined(__SSE2__)
  __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(sums));
  __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(sums + 8));
  // The next position is tested before it is taken, so the loop stops still inside the pixel; any
  // steps left over then mean that the next one enters another pixel, as NextPixel assumes.
  while (left > 0 && Pixel(x + sx) == px && Pixel(y + sy) == py) {
    x += sx;
    y += sy;
    --left;
    const uint16_t* add = steps_[Sixteenth(y)][Sixteenth(x)].add;
    low = _mm_adds_epu16(low, _mm_load_si128(reinterpret_cast<const __m128i*>(add)));
    high = _mm_adds_epu16(high, _mm_load_si128(reinterpret_cast<const __m128i*>(add + 8)));
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(sums), low);
  _mm_store_si128(reinterpret_cast<__m128i*>(sums + 8), high);
#else
  while (left > 0 && Pixel(x + sx) == px && Pixel(y + sy) == py) {
    x += sx;
    y += sy;
    --left;
    AddSaturating(sums, steps_[Sixteenth(y)][Sixteenth(x)].add);
  }
#endif
  x_ = x;
  y_ = y;
  stepsLeft_ = left;
}
