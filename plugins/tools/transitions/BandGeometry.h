// The slanted edges that Slats and Wipe push along the rows: the run s of an
// edge across the frame's height and its step c from row to row, from the
// angle folded below 180 degrees; a fold turns the pattern by 180 degrees.
#pragma once

#include <cstdint>

struct BandSlope {
  // angle in degrees; the two factors are those each transition converts with.
  BandSlope(double angle, int32_t height, double runFactor, double stepFactor);

  double angle;  // folded into 0..180
  bool flip;
  double s;   // never positive
  double c;   // signed
  double cc;  // |c|, at least 1
};

// The buffer index of the pixel visited n-th, first to last or, turned, last to first.
inline int64_t VisitIndex(int64_t n, int64_t count, bool flip) { return flip ? count - 1 - n : n; }
