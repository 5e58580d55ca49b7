// A small square pen that walks a segment in sixteenth-pixel steps and hands
// out the coverage it leaves on the pixels it passes. Positions are 18.14
// fixed point held in 64 bits, so a fill may scale and move its coordinates
// without overflow; callers at the plug-in boundary pass 32-bit values.
#pragma once

#include <cstdint>

#include "platform/types.h"

class AAPen {
 public:
  static constexpr int32_t kDefaultSize = 65;  // hundredths of a pixel
  static constexpr int32_t kDefaultIntensity = 100;
  static constexpr int64_t kNoPoint = 0x7fffffff;

  // kernel[cell][y][x]: the coverage one step adds to window cell (column +
  // 3 x row) with the pen centre at sixteenth position (x, y) of the centre cell.
  using Kernel = uint16_t[9][16][16];
  // The kernel of the default pen, computed once for the process.
  static const Kernel& DefaultKernel();
  // One entry of the formula, for a square of half-width r sixteenths.
  static uint16_t KernelEntry(int32_t cell, int32_t x, int32_t y, int32_t r, int32_t intensity);
  // Overlap in sixteenths of [16 + sub - r, 16 + sub + r] with window column (or row) c.
  static int32_t Overlap(int32_t c, int32_t sub, int32_t r);

  AAPen();

  // A start that is not the previous segment's end begins a new chain with
  // a cleared window. With flush the whole window is handed out at the end.
  void BeginSegment(int64_t x0, int64_t y0, int64_t x1, int64_t y1, BOOL antialias, BOOL flush);
  // Walks only the antialiased steps whose position lies inside the
  // rectangle (18.14), starting there with a cleared window. A rectangle some
  // pixels larger than the area the caller keeps changes nothing inside that area.
  void ClipSteps(int64_t left, int64_t top, int64_t right, int64_t bottom);
  // 1 with OutX, OutY (pixels) and OutCoverage set; 0 once the segment is done.
  int NextPixel();
  void Reset();

  int64_t OutX() const { return outX_; }
  int64_t OutY() const { return outY_; }
  uint32_t OutCoverage() const { return outCoverage_; }

  // The kernel of a position as one row of the nine cells, padded to 16 so a
  // step's nine saturating additions run as one vector operation.
  struct alignas(32) StepRow {
    uint16_t add[16];
  };
  // For a caller that adds coverage saturating and in no particular order
  // (which gives what NextPixel hands out): the antialiased steps one pixel
  // at a time, run the saturated sum of their kernels there. 0 once they are
  // done, and for a walk without antialiasing, which NextPixel then gives.
  int NextStepRun(int64_t* px, int64_t* py, StepRow* run);
  // After a run that ended at its pixel's edge, on a walk of one sixteenth at
  // a time along an axis: the count of whole pixels that follow, one (dx, dy)
  // apart, each of whose sixteen steps add up to run. 0 otherwise.
  int64_t NextWholePixels(StepRow* run, int64_t* dx, int64_t* dy);

 private:
  using StepTable = StepRow[16][16];
  static const StepTable& DefaultSteps();
  // Running sums of the kernel rows along one axis at a fixed position on the
  // other: along[0][y][k] sums x = 0 .. k - 1, along[1][x][k] sums y = 0 .. k - 1.
  struct StepSums {
    StepRow along[2][16][17];
  };
  static const StepSums& DefaultStepSums();

  // The following steps that stay in the pixel, added into sums.
  void AddStepsInPixel(uint16_t* sums);
  // The same for steps of one sixteenth along an axis, and with withCurrent
  // the current position's step too; false for other steps.
  bool AddAxisRun(uint16_t* sums, bool withCurrent);
  void Push(int64_t x, int64_t y, uint16_t& cell);
  // Hands out the cells leaving the window and shifts it by one pixel.
  void MoveWindow(int64_t px, int64_t py, int64_t qx, int64_t qy);

  // Cells 0 to 8 are the window; the rest only pads the vector.
  alignas(32) uint16_t window_[16] = {};
  const StepTable& steps_;
  const StepSums& sums_;
  BOOL antialias_ = FALSE;
  int64_t stepX_ = 0, stepY_ = 0;
  uint32_t pendingCount_ = 0;
  int64_t pendingX_[9] = {}, pendingY_[9] = {};
  uint32_t pendingCoverage_[9] = {};
  int64_t fullStepX_ = 0, fullStepY_ = 0;
  int64_t stepsLeft_ = 0;
  int64_t x_ = 0, y_ = 0;
  int64_t outX_ = 0, outY_ = 0;
  uint32_t outCoverage_ = 0;
  BOOL flush_ = FALSE;
  int64_t lastX_ = kNoPoint, lastY_ = kNoPoint;
};

// The whole-pixel walk of a segment, which the pen and the fill's marking
// pass share: n steps of (stepX, stepY) from the start, then the end.
struct PixelWalk {
  int64_t n = 0;
  int64_t stepX = 0;
  int64_t stepY = 0;
};
PixelWalk WholePixelWalk(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
