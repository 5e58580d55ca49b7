// The arithmetic of every blend operation on one pixel, as plainly as it can
// be written. The compositor's per-mode loops are built from it, and the
// reference spans below are the yardstick its hand-shaped hot loops are
// tested against. 32-bit spans hold one BGRA u32 per pixel, 64-bit spans four
// u16 (blue, green, red, alpha) per pixel; the destination is written in place.
#pragma once

#include "imaging/pixels/BlendDesc.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace blend_pixel {

enum Channel { kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3 };

// Channel scale of one span width; 8-bit division by 255 uses the multiply
// and shift the whole program relies on.
template <typename C>
struct Scale;

template <>
struct Scale<uint8_t> {
  static constexpr int64_t M = 255;
  static constexpr int64_t half = 128;
  static int64_t Div(int64_t x) { return (x * 32897) >> 23; }
};

template <>
struct Scale<uint16_t> {
  static constexpr int64_t M = 65535;
  static constexpr int64_t half = 32768;
  static int64_t Div(int64_t x) { return x / 65535; }
};

template <typename C>
struct Inputs {
  int64_t o;
  int64_t k[4];
};

inline Inputs<uint8_t> InputsOf8(const BlendDesc& desc) {
  return {desc.opacity8, {desc.color8[0], desc.color8[1], desc.color8[2], desc.color8[3]}};
}

inline Inputs<uint16_t> InputsOf16(const BlendDesc& desc) {
  return {desc.opacity16, {desc.color16[0], desc.color16[1], desc.color16[2], desc.color16[3]}};
}

// Steps 1 to 4 of the layer form: the new alpha a and the source weight t;
// false when a is 0 and the pixel stays as it is.
template <typename C>
bool Coverage(int64_t o, int64_t dA, int64_t sA, int64_t& a, int64_t& t) {
  using S = Scale<C>;
  int64_t w = S::Div(sA * o);
  a = (dA - S::Div(dA * w) + w) & S::M;
  if (a == 0) return false;
  t = ((sA * o) / a) & S::M;
  return true;
}

// The per-channel function F of the layer-form modes.
template <typename C>
int64_t LayerFunction(uint32_t mode, int64_t d, int64_t s) {
  using S = Scale<C>;
  constexpr int64_t M = S::M;
  switch (mode) {
    case kBlendDifference: return std::abs(d - s);
    case kBlendLighten: return std::max(d, s);
    case kBlendDarken: return std::min(d, s);
    case kBlendMultiply: return S::Div(s * d);
    case kBlendAdd: return std::min(d + s, M);
    case kBlendSubtract: return std::max(d - s, int64_t{0});
    case kBlendAnd: return d & s;
    case kBlendOr: return d | s;
    case kBlendXor: return d ^ s;
    case kBlendScreen: return M - S::Div((M - s) * (M - d));
    case kBlendOverlay: return d < S::half ? S::Div(2 * d * s) : M - S::Div(2 * (M - d) * (M - s));
    case kBlendHardLight: return s < S::half ? S::Div(2 * s * d) : M - 2 * S::Div((M - s) * (M - d));
    case kBlendSoftLight: return d < 32768 ? S::Div(s * d) : S::Div((M - s) * (M - d));
    default: return s;  // Normal and Normal keeping the destination alpha
  }
}

inline bool IsLayerForm(uint32_t mode, bool wide) {
  switch (mode) {
    case kBlendDifference:
    case kBlendNormal:
    case kBlendLighten:
    case kBlendDarken:
    case kBlendMultiply:
    case kBlendAdd:
    case kBlendSubtract:
    case kBlendAnd:
    case kBlendOr:
    case kBlendXor:
    case kBlendScreen:
    case kBlendOverlay:
    case kBlendHardLight:
    case kBlendNormalKeepAlpha: return true;
    case kBlendSoftLight: return wide;
    default: return false;
  }
}

// Soft light, Dodge and Burn on 32-bit spans write their result directly.
inline int64_t Direct8(uint32_t mode, int64_t d, int64_t s, int64_t t) {
  switch (mode) {
    case kBlendSoftLight:
      if (s < 128) return std::max<int64_t>(0, d - ((((255 - d) * (127 - s) * t) / (s + (255 - t) + 1)) >> 8));
      return std::min<int64_t>(255, d + ((((s - 128) * t * d) / ((255 - t) - s + 384)) >> 8));
    case kBlendDodge: return std::min<int64_t>(255, d + (((d * s * t) / ((255 - t) - s + 256)) >> 8));
    default: return std::max<int64_t>(0, d - ((((255 - d) * (255 - s) * t) / (s + (255 - t) + 1)) >> 8));
  }
}

inline int64_t Direct16(uint32_t mode, int64_t d, int64_t s, int64_t t) {
  constexpr int64_t M = 65535;
  if (mode == kBlendDodge) return std::min<int64_t>(M, d + ((((d * s) / ((M - t) - s + 65536)) * t) >> 16));
  return std::max<int64_t>(0, d - (((((M - d) * (M - s)) / (s + (M - t) + 1)) * t) >> 16));
}

template <typename C>
void BlendPixel(uint32_t mode, const Inputs<C>& in, C* d, const C* s) {
  using S = Scale<C>;
  constexpr int64_t M = S::M;
  constexpr bool wide = sizeof(C) == 2;
  const int64_t o = in.o;
  const int64_t dA = d[kAlpha];
  const int64_t sA = s[kAlpha];
  int64_t a = 0;
  int64_t t = 0;

  if (IsLayerForm(mode, wide)) {
    if (!Coverage<C>(o, dA, sA, a, t)) return;
    for (int c = 0; c < 3; ++c) {
      int64_t f = LayerFunction<C>(mode, d[c], s[c]);
      d[c] = static_cast<C>(S::Div(f * t + d[c] * (M - t)));
    }
    if (mode == kBlendDifference || mode == kBlendNormal) d[kAlpha] = static_cast<C>(a);
    return;
  }

  switch (mode) {
    case kBlendOverOpaque: {
      int64_t w = S::Div(sA * o);
      for (int c = 0; c < 3; ++c) d[c] = static_cast<C>(S::Div(d[c] * (M - w) + s[c] * w));
      d[kAlpha] = static_cast<C>(M);
      break;
    }
    case kBlendPremultipliedOverOpaque:
      // The source already carries its alpha, so it goes in at full weight;
      // a channel above its alpha (not truly premultiplied) saturates.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<C>(std::min<int64_t>(M, S::Div((M - sA) * d[c] + s[c] * M)));
      d[kAlpha] = static_cast<C>(M);
      break;
    case kBlendCrossFade:
      for (int c = 0; c < 4; ++c) d[c] = static_cast<C>(S::Div(s[c] * o + d[c] * (M - o)));
      break;
    case kBlendColorByCoverage:
      if (!Coverage<C>(o, dA, sA, a, t)) return;
      for (int c = 0; c < 4; ++c) d[c] = static_cast<C>(S::Div(in.k[c] * t + d[c] * (M - t)));
      break;
    case kBlendSoftLight:
    case kBlendDodge:
    case kBlendBurn:
      if (!Coverage<C>(o, dA, sA, a, t)) return;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<C>(wide ? Direct16(mode, d[c], s[c], t) : Direct8(mode, d[c], s[c], t));
      break;
    case kBlendCopyColor:
      for (int c = 0; c < 3; ++c) d[c] = s[c];
      break;
    case kBlendCopy:
      for (int c = 0; c < 4; ++c) d[c] = s[c];
      break;
    case kBlendNormalLargerAlpha: {
      int64_t weight;  // W, the source weight before dividing by the new alpha
      int64_t k;
      if (wide) {
        weight = dA <= sA ? o * M : o * sA;
        k = dA <= sA ? o : weight / M;
      } else {
        weight = o * sA;
        k = S::Div(weight);
      }
      a = dA - S::Div(dA * k) + k;
      if (a != 0) {
        // The 8-bit weight can exceed 255 over a nearly transparent
        // destination; it never means more than the whole source.
        t = std::min(weight / a, M);
        for (int c = 0; c < 3; ++c) d[c] = static_cast<C>(S::Div(s[c] * t + d[c] * (M - t)));
      }
      d[kAlpha] = static_cast<C>(std::max(dA, sA));
      break;
    }
    case kBlendColorByAlpha: {
      int64_t w = S::Div(o * sA);
      for (int c = 0; c < 3; ++c) d[c] = static_cast<C>(S::Div(d[c] * (M - w) + in.k[c] * w));
      d[kAlpha] = static_cast<C>(S::Div((M - sA) * dA + in.k[kAlpha] * sA));
      break;
    }
    default:
      break;
  }
}

inline void ReferenceSpan32(const BlendDesc& desc, uint32_t count, uint32_t* dst, const uint32_t* src) {
  const Inputs<uint8_t> in = InputsOf8(desc);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t d[4];
    uint8_t s[4];
    std::memcpy(d, &dst[i], 4);
    std::memcpy(s, &src[i], 4);
    BlendPixel<uint8_t>(desc.mode, in, d, s);
    std::memcpy(&dst[i], d, 4);
  }
}

inline void ReferenceSpan64(const BlendDesc& desc, uint32_t count, uint16_t* dst, const uint16_t* src) {
  const Inputs<uint16_t> in = InputsOf16(desc);
  for (uint32_t i = 0; i < count; ++i) BlendPixel<uint16_t>(desc.mode, in, dst + 4 * i, src + 4 * i);
}

}  // namespace blend_pixel
