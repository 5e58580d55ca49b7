// The start and end frames of the pixel transitions, read whole at four bytes
// per pixel; the transition mixes into one of them and writes it to the
// output cell.
#pragma once

#include <cstdint>

#include "pluginhost/contract/ITransitionHost.h"
#include "plugins/tools/selection/MaskAccess.h"

class FrameBuffers {
 public:
  FrameBuffers(int32_t width, int32_t height) : width_(width), height_(height), start_(width, height, 4), end_(width, height, 4) {}

  // E_OUTOFMEMORY when a buffer is missing, else the first failed read.
  HRESULT Read(ITransitionHost* host, CellHandle start, CellHandle end);
  // Writes one of the buffers over the whole output cell.
  HRESULT Write(ITransitionHost* host, CellHandle out, const uint8_t* pixels) const;

  uint8_t* start() const { return start_.get(); }
  uint8_t* end() const { return end_.get(); }
  int64_t pixelCount() const { return int64_t{width_} * height_; }

 private:
  int32_t width_;
  int32_t height_;
  MaskBuffer start_;
  MaskBuffer end_;
};

// Mixes end pixel q toward start pixel p by the end frame's coverage k
// (0..255), compositing by the two alphas; q receives the result.
void CoverageBlend(const uint8_t* p, uint8_t* q, uint8_t k);

// A stored angle for the geometric transitions in degrees, reduced into
// 0..360; a value that is not finite counts as 0.
double StoredAngle(double degrees);
