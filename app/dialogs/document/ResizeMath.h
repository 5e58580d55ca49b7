// The arithmetic of the Resize dialog: the limits of a page's fields for an
// image of W x H pixels, and the new size a page's mode gives, with the
// other dimension following when the aspect ratio is kept.
#pragma once

#include <cstdint>

constexpr int64_t kLargestSide = 4000;

struct ResizeLimits {
  // Pixels: change-to, increase and decrease, smallest and largest.
  int64_t toWidth[2];
  int64_t toHeight[2];
  int64_t increaseWidth[2];
  int64_t increaseHeight[2];
  int64_t decreaseWidth[2];
  int64_t decreaseHeight[2];
  // Percent.
  double scaleWidth[2];
  double scaleHeight[2];
};

ResizeLimits ComputeResizeLimits(int64_t width, int64_t height, bool keepAspect);

// A page's values, lengths in one unit and percentages.
struct ResizeValues {
  uint32_t mode = 0;  // 0 change to, 1 increase by, 2 decrease by, 3 scale by
  double toWidth = 0;
  double toHeight = 0;
  double increaseWidth = 0;
  double increaseHeight = 0;
  double decreaseWidth = 0;
  double decreaseHeight = 0;
  double scaleWidth = 100;
  double scaleHeight = 100;
};

struct NewSize {
  double width = 0;
  double height = 0;
};

// changed: 0 none, 1 width, 2 height; without the aspect ratio it counts as
// 0. With it, the other dimension's field of the mode is written back.
NewSize ComputeNewSize(double width, double height, bool keepAspect, uint32_t changed, ResizeValues& values);
