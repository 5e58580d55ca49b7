/*
 * Works out the ranges of the resize fields and the size that a set of field values gives, without
 * keeping state. Both functions use the ratio width / height to tie the two dimensions together
 * and cut derived pixel values to whole numbers. ComputeNewSize also writes the dependent field
 * back into its values argument, so the caller can show it.
 */
#include "app/dialogs/document/ResizeMath.h"

#include <algorithm>
#include <cmath>

namespace {

double Whole(double value) { return std::trunc(value); }

int64_t AtLeastZero(int64_t value) { return value < 0 ? 0 : value; }

}  // namespace

ResizeLimits ComputeResizeLimits(int64_t width, int64_t height, bool keepAspect) {
  // Sides below 1 count as 1, which keeps the divisions below away from zero.
  const int64_t w = width < 1 ? 1 : width;
  const int64_t h = height < 1 ? 1 : height;
  const double ratio = static_cast<double>(w) / static_cast<double>(h);
  // The smallest percentage leaves one pixel but is never under 1: a width of 50 gives 2 percent,
  // while 1000 gives 0.1, raised to 1.
  const double smallestWidth = std::max(1.0 / static_cast<double>(w), 0.01) * 100;
  const double smallestHeight = std::max(1.0 / static_cast<double>(h), 0.01) * 100;
  ResizeLimits limits{};
  if (!keepAspect) {
    // Each side has its own range. An increase stops at 4000 pixels, or at 0 if the side is
    // already larger, and a decrease leaves one pixel. A width of 800 may scale to 400000 / 800 =
    // 500 percent.
    limits = ResizeLimits{{1, kLargestSide},
                          {1, kLargestSide},
                          {0, AtLeastZero(kLargestSide - w)},
                          {0, AtLeastZero(kLargestSide - h)},
                          {0, w - 1},
                          {0, h - 1},
                          {smallestWidth, 400000.0 / static_cast<double>(w)},
                          {smallestHeight, 400000.0 / static_cast<double>(h)}};
    return limits;
  }
  const auto whole = [](double value) { return static_cast<int64_t>(value); };
  const double smallest = std::max(smallestWidth, smallestHeight);
  const double largest = std::min(4000.0 / static_cast<double>(w), 4000.0 / static_cast<double>(h)) * 100;
  // Each range is cut so that the other side stays within its own. For 800 x 400 the width may
  // reach 4000 but the height 2000, and the decreases stop at 798 and 399.
  limits = ResizeLimits{
      {1, std::min(kLargestSide, whole(kLargestSide * ratio))},
      {1, std::min(kLargestSide, whole(kLargestSide / ratio))},
      {0, AtLeastZero(std::min(kLargestSide - w, whole(static_cast<double>(kLargestSide - h) * ratio)))},
      {0, AtLeastZero(std::min(kLargestSide - h, whole(static_cast<double>(kLargestSide - w) / ratio)))},
      {0, std::min(w - 1, whole(static_cast<double>(h - 1) * ratio))},
      {0, std::min(h - 1, whole(static_cast<double>(w - 1) / ratio))},
      {smallest, largest},
      {smallest, largest}};
  return limits;
}

NewSize ComputeNewSize(double width, double height, bool keepAspect, uint32_t changed, ResizeValues& values) {
  const double ratio = height > 0 ? width / height : 1.0;
  // Clearing this switches off every branch below that adjusts the other dimension.
  if (!keepAspect) changed = 0;
  NewSize size;
  switch (values.mode) {
    case 0:
      size = {values.toWidth, values.toHeight};
      // With a ratio of 2, a width of 301 gives a height of 150.5, cut to 150.
      if (changed == 1) values.toHeight = size.height = Whole(size.width / ratio);
      if (changed == 2) values.toWidth = size.width = Whole(size.height * ratio);
      break;
    case 1:
      size = {width + values.increaseWidth, height + values.increaseHeight};
      if (changed == 1) {
        // The new size keeps the ratio, and the increase is derived from it: 800 x 400 widened by
        // 100 gives 900 x 450, so the height increase becomes 50.
        size.height = Whole(size.width / ratio);
        values.increaseHeight = size.height - height;
      } else if (changed == 2) {
        size.width = Whole(size.height * ratio);
        values.increaseWidth = size.width - width;
      }
      break;
    case 2:
      size = {width - values.decreaseWidth, height - values.decreaseHeight};
      if (changed == 1) {
        size.height = Whole(size.width / ratio);
        // The difference is reversed here because a decrease is stored as a positive number.
        values.decreaseHeight = height - size.height;
      } else if (changed == 2) {
        size.width = Whole(size.height * ratio);
        values.decreaseWidth = width - size.width;
      }
      break;
    default:
      size = {values.scaleWidth * width * 0.01, values.scaleHeight * height * 0.01};
      if (changed == 1) {
        size.height = Whole(size.width / ratio);
        // Equal percentages keep the ratio, so the leading one is copied.
        values.scaleHeight = values.scaleWidth;
      } else if (changed == 2) {
        size.width = Whole(size.height * ratio);
        values.scaleWidth = values.scaleHeight;
      }
      break;
  }
  return size;
}
