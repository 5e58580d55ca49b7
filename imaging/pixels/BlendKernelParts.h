// The blend operations' vector loops are built in parts, each a group of
// modes at one span width for every Highway target, so that no one object
// takes long to compile and the parts compile side by side. Each part file in
// kernels/ names its entry, its width and its group, and includes
// kernels/BlendKernelPart.inc; BlendKernels.cpp sends each mode to its part.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/pixels/BlendKernels.h"
#include "imaging/pixels/BlendMode.h"

// The groups: the layer modes in three, then the modes outside the layer
// form with the name of their operation.
#define CORV_BLEND_LAYERS_A(X) \
  X(kBlendDifference) X(kBlendNormal) X(kBlendLighten) X(kBlendDarken) X(kBlendMultiply) X(kBlendAdd)
#define CORV_BLEND_LAYERS_B(X) \
  X(kBlendSubtract) X(kBlendAnd) X(kBlendOr) X(kBlendXor) X(kBlendScreen) X(kBlendOverlay)
#define CORV_BLEND_LAYERS_C(X) \
  X(kBlendHardLight) X(kBlendSoftLight) X(kBlendDodge) X(kBlendBurn) X(kBlendNormalKeepAlpha)
#define CORV_BLEND_PLAIN(X)                                                                            \
  X(kBlendOverOpaque, OverOpaque) X(kBlendCrossFade, CrossFade) X(kBlendCopyColor, CopyColor)         \
  X(kBlendColorByAlpha, ColorByAlpha) X(kBlendPremultipliedOverOpaque, PremultipliedOver)             \
  X(kBlendColorByCoverage, ColorByCoverage) X(kBlendNormalLargerAlpha, NormalLargerAlpha)

// The switch cases of a part, by width and form.
#define CORV_BLEND_LAYER32_CASE(id) \
  case id: return Loop<Layer32<id>>(dst, src, in.o, 255, n);
#define CORV_BLEND_LAYER64_CASE(id) \
  case id: return Loop<Layer64<id>>(dst, src, in.o, 65535, 2 * n);
#define CORV_BLEND_PLAIN32_CASE(id, Op) \
  case id: return PlainLoop<Op##32>(dst, src, in, hn::Set(D32(), 0xFF000000u), n);
#define CORV_BLEND_PLAIN64_CASE(id, Op) \
  case id: return PlainLoop<Op##64>(dst, src, in, Layer64<kBlendNormal>::AlphaMask(), 2 * n);

namespace blend_kernels {

// n pixels of dst blended with src by the part's loop for the mode, which
// must be one of the part's group.
using PartEntry = void (*)(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);
void LayersA32(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);
void LayersB32(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);
void LayersC32(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);
void Plain32(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);
void LayersA64(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);
void LayersB64(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);
void LayersC64(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);
void Plain64(uint32_t mode, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);

}  // namespace blend_kernels
