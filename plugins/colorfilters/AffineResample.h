// The cell seen through an affine transform, into one block: every block
// pixel is carried back into the source and sampled bilinearly, colour
// weighted by alpha, with a fill mode for what lies outside.
#pragma once

#include <cstdint>

#include "framework/core/base/Matrix2D.h"
#include "pluginhost/contract/IDrawSurface.h"

// The fill-mode pane's values.
enum FillMode : int32_t {
  kFillTransparent = 0,
  kFillLeaveOriginal = 1,
  kFillCustomColor = 2,
  kFillBackground = 3,
  kFillWrapAround = 4,
  kFillTiled = 5,
};

// Rewrites every pixel of the block's area from the source under the forward
// transform. S_OK; E_FAIL for a transform without a usable inverse or one
// that carries the block's pixels beyond the fixed-point walk (nothing read
// or written); E_OUTOFMEMORY; or a failed read (the block unchanged).
// S_FALSE when the source lies wholly off the image: nothing to change.
HRESULT AffineResample(IDrawSurface* surface, FilterBlock* block, const Matrix2D& forward, int32_t mode,
                       const uint16_t fill[4]);
// The plain definition AffineResample keeps to: every pixel through the
// general corner walk and SampleBilinear.
HRESULT AffineResamplePlain(IDrawSurface* surface, FilterBlock* block, const Matrix2D& forward, int32_t mode,
                            const uint16_t fill[4]);

// One destination pixel from its four corners (x, y), (x + 1, y), (x, y + 1),
// (x + 1, y + 1) and the 15-bit fractions of the position.
void SampleBilinear(const uint16_t* c00, const uint16_t* c10, const uint16_t* c01, const uint16_t* c11, uint32_t fx,
                    uint32_t fy, uint16_t* out);
// SampleBilinear with its three divisions as exact multiply-shifts.
void SampleBilinearFast(const uint16_t* c00, const uint16_t* c10, const uint16_t* c01, const uint16_t* c11,
                        uint32_t fx, uint32_t fy, uint16_t* out);
