/*
 * Turns stored parameters into usable numbers and manages a tip's two pixel buffers, one for the
 * generated mask and one for the scaled stamp. The buffers share one size and exist as a pair or
 * not at all. The free functions also supply the rotated bounds and the density thinning used by
 * the brush shapes.
 */
#include "plugins/tools/brushes/BrushTip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/base/Memory.h"

BrushTip::~BrushTip() { FreeBuffers(); }

void BrushTip::FreeBuffers() {
  MemFree(tip_);
  MemFree(stamp_);
  tip_ = stamp_ = nullptr;
  allocated_ = {0, 0};
}

int32_t BrushDimension(const ParamValue& value) {
  const int32_t n = value.type == kParamInt ? value.i.value : 1;
  return std::clamp(n, 1, kBrushMaxSize);
}

double BrushFraction(const ParamValue& value) {
  // The finite test is needed because NaN would pass through clamp. For density, the 0 returned
  // here clears the whole mask of any tip larger than one pixel.
  if (value.type != kParamDouble || !std::isfinite(value.d.value)) return 0.0;
  return std::clamp(value.d.value, 0.0, 1.0);
}

double BrushRotation(const ParamValue& value) {
  if (value.type != kParamDouble || !std::isfinite(value.d.value)) return 0.0;
  return value.d.value;
}

void BrushTip::TipSize(const ParamValue* params, SIZE* size) {
  size->cx = BrushDimension(params[kBrushWidth]);
  size->cy = BrushDimension(params[kBrushHeight]);
}

void BrushTip::StoreSize(ParamValue* params, const SIZE* size) {
  const int32_t values[2] = {std::clamp<int32_t>(size->cx, 1, kBrushMaxSize),
                             std::clamp<int32_t>(size->cy, 1, kBrushMaxSize)};
  for (int n = 0; n < 2; ++n) {
    // Relies on width and height being parameters 0 and 1. A wrongly typed entry is rebuilt with
    // its range; an int entry keeps the range it has.
    if (params[n].type != kParamInt) {
      params[n].SetType(kParamInt);
      params[n].i = {values[n], 1, kBrushMaxSize};
    } else {
      params[n].i.value = values[n];
    }
  }
}

bool BrushTip::EnsureBuffers(SIZE size) {
  if (tip_ && stamp_ && size.cx == allocated_.cx && size.cy == allocated_.cy) return true;
  FreeBuffers();
  // Four 16-bit words per pixel: 20 x 10 takes 1600 bytes.
  const size_t bytes = static_cast<size_t>(size.cx) * size.cy * 8;
  tip_ = static_cast<uint16_t*>(MemAlloc(bytes));
  stamp_ = static_cast<uint16_t*>(MemAlloc(bytes));
  if (!tip_ || !stamp_) {
    FreeBuffers();
    return false;
  }
  std::memset(tip_, 0, bytes);
  std::memset(stamp_, 0, bytes);
  allocated_ = size;
  return true;
}

HRESULT BrushTip::Prepare(const ParamValue* params) {
  FreeBuffers();
  SIZE size{};
  TipSize(params, &size);
  return EnsureBuffers(size) ? S_OK : E_OUTOFMEMORY;
}

void RotatedTipSize(SIZE* size, double degrees) {
  const double a = degrees * 0.017453294444444444;
  const double w = size->cx, h = size->cy;
  // Fractions are cut off: 40 x 20 at 30 degrees spans 44.6 x 37.3 and becomes 44 x 37.
  size->cx = static_cast<LONG>(std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a)));
  size->cy = static_cast<LONG>(std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)));
}

void ApplyDensityDropout(uint16_t* pixels, const SIZE* size, double density) {
  if (density >= 1.0) return;
  if (size->cx <= 1 && size->cy <= 1) return;
  uint32_t state = 0xA1B2C3D4u;
  const int64_t count = int64_t{size->cx} * size->cy;
  for (int64_t n = 0; n < count; ++n) {
    // A number is drawn for every pixel, even an empty one, so the pattern depends only on size
    // and density and repeats on each call.
    state = state * 214013u + 2531011u;
    const int32_t draw = static_cast<int32_t>((state >> 16) & 0x7FFF);
    // At density 0.5, draws from 16384 upwards clear the pixel.
    if (draw * (1.0 / 32767) >= density) pixels[n * 4 + 3] = 0;
  }
}
