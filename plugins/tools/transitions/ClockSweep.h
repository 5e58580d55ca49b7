// The clock hand's arithmetic, in 80-bit long double: which share of the
// start frame each pixel keeps at one moment of the sweep.
#pragma once

#include <cstdint>

struct ClockSweep {
  // Start angle in degrees, fade band in percent of a turn, counter-clockwise.
  ClockSweep(double angle, int32_t fade, bool counterClockwise, float t, int32_t width, int32_t height);

  // 0 takes the end pixel, 255 keeps the start pixel.
  uint8_t StartWeight(int32_t column, int32_t row) const;

  long double start;
  long double fade;
  long double lo;
  long double hi;
  bool counterClockwise;
  int32_t halfWidth;
  int32_t halfHeight;
};
