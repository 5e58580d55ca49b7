// The vector building blocks of the blend operations for one Highway target,
// included once a target by each part that builds loops of them (see
// BlendKernelParts.h). Each mirrors the arithmetic of its operation in
// BlendPixel.h step by step, in integer lanes, with the quotient of the
// source weight taken in floating point (see the notes at Quotient8 and
// Quotient16).
#if defined(IMAGING_PIXELS_BLEND_KERNELS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef IMAGING_PIXELS_BLEND_KERNELS_INL_H_
#undef IMAGING_PIXELS_BLEND_KERNELS_INL_H_
#else
#define IMAGING_PIXELS_BLEND_KERNELS_INL_H_
#endif

#include <hwy/highway.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "imaging/pixels/BlendKernels.h"
#include "imaging/pixels/BlendMode.h"
#include "imaging/pixels/BlendPixel.h"

HWY_BEFORE_NAMESPACE();
namespace blend_kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// The fallback of one lane is the per-pixel reference itself, which the
// vector loops are built to match.
HWY_INLINE void ReferenceRun(uint32_t mode, bool wide, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n) {
  BlendDesc desc;
  desc.mode = mode;
  if (wide) {
    desc.opacity16 = static_cast<uint16_t>(in.o);
    for (int c = 0; c < 4; ++c) desc.color16[c] = static_cast<uint16_t>(in.k[c]);
    blend_pixel::ReferenceSpan64(desc, static_cast<uint32_t>(n), reinterpret_cast<uint16_t*>(dst),
                                 reinterpret_cast<const uint16_t*>(src));
  } else {
    desc.opacity8 = static_cast<uint8_t>(in.o);
    for (int c = 0; c < 4; ++c) desc.color8[c] = static_cast<uint8_t>(in.k[c]);
    blend_pixel::ReferenceSpan32(desc, static_cast<uint32_t>(n), reinterpret_cast<uint32_t*>(dst),
                                 reinterpret_cast<const uint32_t*>(src));
  }
}
#else

using D32 = hn::ScalableTag<uint32_t>;
using D16 = hn::Repartition<uint16_t, D32>;
using DI32 = hn::RebindToSigned<D32>;
using DF32 = hn::RebindToFloat<D32>;
using V32 = hn::Vec<D32>;
using V16 = hn::Vec<D16>;
using VI32 = hn::Vec<DI32>;

// Values below 2^16 in 32-bit lanes leave the lanes' high halves 0, so their
// products and quotients by 255 may be taken in the cheaper 16-bit lanes.
HWY_INLINE V16 U16(V32 v) { return hn::BitCast(D16(), v); }
HWY_INLINE V32 U32(V16 v) { return hn::BitCast(D32(), v); }

// floor(x / 255) for every 16-bit x: (x * 32897) >> 23, as Scale<uint8_t>::Div.
HWY_INLINE V16 Div255(V16 x) { return hn::ShiftRight<7>(hn::MulHigh(x, hn::Set(D16(), 0x8081))); }

// floor(x / 65535) for x up to 65535^2 + 65535, as the 16-bit loops take it.
HWY_INLINE V32 Div65535(V32 x) {
  return hn::ShiftRight<16>(hn::Add(hn::Add(x, hn::Set(D32(), 1)), hn::ShiftRight<16>(x)));
}

// The source weight's quotient at 8 bits: numerators below 2^16 and divisors
// of 1 to 255 are exact in single precision, so the truncated quotient is the
// integer one (proved for every pair by the tests).
HWY_INLINE V32 Quotient8(V32 n, V32 a) {
  const DI32 di;
  const DF32 df;
  const auto q = hn::Div(hn::ConvertTo(df, hn::BitCast(di, n)), hn::ConvertTo(df, hn::BitCast(di, a)));
  return hn::BitCast(D32(), hn::ConvertTo(di, q));
}

// At 16 bits numerators reach 2^32 and quotients stay below 2^17: the
// single-precision estimate is within one of the quotient, and the remainder,
// exact in wrapping 32-bit arithmetic, moves it onto floor(n / a).
HWY_INLINE V32 Quotient16(V32 n, V32 a) {
  const D32 du;
  const DI32 di;
  const DF32 df;
  // n as a float to within 2^-23 of itself: its upper 31 bits through the
  // signed conversion, doubled, and its last bit added.
  const auto nf = hn::MulAdd(hn::ConvertTo(df, hn::BitCast(di, hn::ShiftRight<1>(n))), hn::Set(df, 2.0f),
                             hn::ConvertTo(df, hn::BitCast(di, hn::And(n, hn::Set(du, 1)))));
  const auto q0 = hn::BitCast(du, hn::ConvertTo(di, hn::Div(nf, hn::ConvertTo(df, hn::BitCast(di, a)))));
  const auto r = hn::BitCast(di, hn::Sub(n, hn::Mul(q0, a)));
  const auto up = hn::VecFromMask(di, r > hn::BitCast(di, hn::Sub(a, hn::Set(du, 1))));  // -1 where one more
  const auto down = hn::VecFromMask(di, hn::Lt(r, hn::Zero(di)));        // -1 where one less
  return hn::BitCast(du, hn::Add(hn::Sub(hn::BitCast(di, q0), up), down));
}

// ---------------------------------------------------------------------------
// 32-bit spans: one BGRA word per 32-bit lane. Colour arithmetic runs in
// 16-bit lanes on the even bytes (blue, red) and the odd bytes (green, alpha)
// of each word, each in the low byte of its 16-bit lane.

// The per-channel function F of the layer-form modes, channels of 0 to 255 in
// 16-bit lanes; where a mode has two sides both are taken and one is kept.
template <uint32_t Mode>
HWY_INLINE V16 Channel8(V16 d, V16 s) {
  const D16 d16;
  const auto M = hn::Set(d16, 255);
  const auto half = hn::Set(d16, 128);
  if constexpr (Mode == kBlendDifference) return hn::Sub(hn::Max(d, s), hn::Min(d, s));
  else if constexpr (Mode == kBlendLighten) return hn::Max(d, s);
  else if constexpr (Mode == kBlendDarken) return hn::Min(d, s);
  else if constexpr (Mode == kBlendMultiply) return Div255(hn::Mul(s, d));
  else if constexpr (Mode == kBlendAdd) return hn::Min(hn::Add(d, s), M);
  else if constexpr (Mode == kBlendSubtract) return hn::SaturatedSub(d, s);
  else if constexpr (Mode == kBlendAnd) return hn::And(d, s);
  else if constexpr (Mode == kBlendOr) return hn::Or(d, s);
  else if constexpr (Mode == kBlendXor) return hn::Xor(d, s);
  else if constexpr (Mode == kBlendScreen) return hn::Sub(M, Div255(hn::Mul(hn::Sub(M, s), hn::Sub(M, d))));
  else if constexpr (Mode == kBlendOverlay) {
    const auto dark = Div255(hn::Mul(hn::Add(d, d), s));
    const auto light = hn::Sub(M, Div255(hn::Mul(hn::Add(hn::Sub(M, d), hn::Sub(M, d)), hn::Sub(M, s))));
    return hn::IfThenElse(hn::Lt(d, half), dark, light);
  } else if constexpr (Mode == kBlendHardLight) {
    const auto dark = Div255(hn::Mul(hn::Add(s, s), d));
    const auto screened = Div255(hn::Mul(hn::Sub(M, s), hn::Sub(M, d)));
    return hn::IfThenElse(hn::Lt(s, half), dark, hn::Sub(M, hn::Add(screened, screened)));
  } else {
    return s;  // Normal and Normal keeping the destination alpha
  }
}

// Soft light, Dodge and Burn write their channel straight from d, s and the
// source weight t (Direct8 in BlendPixel.h), in signed 32-bit lanes with
// both sides of Soft light taken. Their quotients are taken in single
// precision: every numerator is below 2^24, so the quotient errs by less
// than 1/den and truncates to the integer one.
template <uint32_t Mode>
HWY_INLINE VI32 Direct8(VI32 d, VI32 s, VI32 t) {
  const DI32 di;
  const DF32 df;
  const auto quotient = [&](VI32 n, VI32 den) {
    return hn::ConvertTo(di, hn::Div(hn::ConvertTo(df, n), hn::ConvertTo(df, den)));
  };
  const auto k = [&](int32_t v) { return hn::Set(di, v); };
  const auto zero = hn::Zero(di);
  const auto m = k(255);
  const auto tc = hn::Sub(m, t);  // 255 - t
  if constexpr (Mode == kBlendSoftLight) {
    const auto darkN = hn::Mul(hn::Mul(hn::Sub(m, d), hn::Sub(k(127), s)), t);
    const auto dark = hn::Max(hn::Sub(d, hn::ShiftRight<8>(quotient(darkN, hn::Add(hn::Add(s, tc), k(1))))), zero);
    const auto lightN = hn::Mul(hn::Mul(hn::Sub(s, k(128)), t), d);
    const auto light = hn::Min(hn::Add(d, hn::ShiftRight<8>(quotient(lightN, hn::Add(hn::Sub(tc, s), k(384))))), m);
    return hn::IfThenElse(hn::Lt(s, k(128)), dark, light);
  } else if constexpr (Mode == kBlendDodge) {
    const auto n = hn::Mul(hn::Mul(d, s), t);
    return hn::Min(hn::Add(d, hn::ShiftRight<8>(quotient(n, hn::Add(hn::Sub(tc, s), k(256))))), m);
  } else {
    const auto n = hn::Mul(hn::Mul(hn::Sub(m, d), hn::Sub(m, s)), t);
    return hn::Max(hn::Sub(d, hn::ShiftRight<8>(quotient(n, hn::Add(hn::Add(s, tc), k(1))))), zero);
  }
}

// Steps 1 to 4 of the layer form on 8-bit alphas in 32-bit lanes: the new
// alpha a and the source weight t (see LayerWeights in BlendOps.cpp).
HWY_INLINE void Weights8(V32 dA, V32 sA, V32 o, V32& a, V32& t) {
  const D32 du;
  const auto coverage = U32(hn::Mul(U16(sA), U16(o)));
  const auto w = U32(Div255(U16(coverage)));
  const auto lost = U32(Div255(hn::Mul(U16(dA), U16(w))));
  a = hn::And(hn::Add(hn::Sub(dA, lost), w), hn::Set(du, 255));
  t = hn::And(Quotient8(coverage, hn::Max(a, hn::Set(du, 1))), hn::Set(du, 255));
}

// The per-channel function on whole bytes where it needs no product: an
// opaque source at full opacity gives t = 255 and so F itself.
template <uint32_t Mode>
constexpr bool kBytewise = Mode == kBlendNormal || Mode == kBlendNormalKeepAlpha || Mode == kBlendDifference ||
                           Mode == kBlendLighten || Mode == kBlendDarken || Mode == kBlendAdd ||
                           Mode == kBlendSubtract || Mode == kBlendAnd || Mode == kBlendOr || Mode == kBlendXor;

template <uint32_t Mode>
HWY_INLINE V32 Bytes8(V32 dp, V32 sp) {
  const hn::Repartition<uint8_t, D32> d8;
  const auto d = hn::BitCast(d8, dp);
  const auto s = hn::BitCast(d8, sp);
  hn::Vec<decltype(d8)> r;
  if constexpr (Mode == kBlendDifference) r = hn::Sub(hn::Max(d, s), hn::Min(d, s));
  else if constexpr (Mode == kBlendLighten) r = hn::Max(d, s);
  else if constexpr (Mode == kBlendDarken) r = hn::Min(d, s);
  else if constexpr (Mode == kBlendAdd) r = hn::SaturatedAdd(d, s);
  else if constexpr (Mode == kBlendSubtract) r = hn::SaturatedSub(d, s);
  else if constexpr (Mode == kBlendAnd) r = hn::And(d, s);
  else if constexpr (Mode == kBlendOr) r = hn::Or(d, s);
  else if constexpr (Mode == kBlendXor) r = hn::Xor(d, s);
  else r = s;
  return hn::BitCast(D32(), r);
}

template <uint32_t Mode>
struct Layer32 {
  static constexpr bool kSetsAlpha = Mode == kBlendDifference || Mode == kBlendNormal;
  static constexpr bool kOpaqueIsCopy = Mode == kBlendNormal;
  static constexpr bool kDirect = Mode == kBlendDodge || Mode == kBlendBurn || Mode == kBlendSoftLight;
  static constexpr uint32_t kAlphaMask = 0xFF000000u;
  static constexpr int kWordsPerPixel = 1;

  // The colour channels F(d, s) t + d (255 - t), over 255, for the weights t.
  static HWY_INLINE V32 Colour(V32 dp, V32 sp, V32 t) {
    const D32 du;
    if constexpr (kDirect) {
      const DI32 di;
      const auto byte = hn::Set(du, 255);
      const auto ti = hn::BitCast(di, t);
      V32 colour = hn::Zero(du);
      for (int c = 0; c < 3; ++c) {
        const auto d = hn::BitCast(di, hn::And(hn::ShiftRightSame(dp, 8 * c), byte));
        const auto s = hn::BitCast(di, hn::And(hn::ShiftRightSame(sp, 8 * c), byte));
        colour = hn::Or(colour, hn::ShiftLeftSame(hn::BitCast(du, Direct8<Mode>(d, s, ti)), 8 * c));
      }
      return colour;
    } else {
      const D16 d16;
      const auto lowBytes = hn::Set(du, 0x00FF00FFu);
      const auto dEven = U16(hn::And(dp, lowBytes));
      const auto dOdd = U16(hn::And(hn::ShiftRight<8>(dp), lowBytes));
      const auto sEven = U16(hn::And(sp, lowBytes));
      const auto sOdd = U16(hn::And(hn::ShiftRight<8>(sp), lowBytes));
      const auto tt = U16(hn::Or(t, hn::ShiftLeft<16>(t)));  // t in both halves of the word
      const auto tc = hn::Sub(hn::Set(d16, 255), tt);
      const auto even = Div255(hn::Add(hn::Mul(Channel8<Mode>(dEven, sEven), tt), hn::Mul(dEven, tc)));
      const auto odd = Div255(hn::Add(hn::Mul(Channel8<Mode>(dOdd, sOdd), tt), hn::Mul(dOdd, tc)));
      return hn::And(hn::Or(U32(even), hn::ShiftLeft<8>(U32(odd))), hn::Set(du, 0x00FFFFFFu));
    }
  }

  static HWY_INLINE V32 Apply(V32 dp, V32 sp, V32 o) {
    const D32 du;
    const auto dA = hn::ShiftRight<24>(dp);
    V32 a, t;
    Weights8(dA, hn::ShiftRight<24>(sp), o, a, t);
    const auto result = hn::Or(Colour(dp, sp, t), hn::ShiftLeft<24>(kSetsAlpha ? a : dA));
    return hn::IfThenElse(hn::Eq(a, hn::Zero(du)), dp, result);
  }

  // Every destination alpha 255: the new alpha is 255 and the quotient of
  // the weight is the coverage over 255, so no division is needed.
  static HWY_INLINE V32 ApplyOverOpaque(V32 dp, V32 sp, V32 o) {
    const D32 du;
    const auto t = U32(Div255(hn::Mul(U16(hn::ShiftRight<24>(sp)), U16(o))));
    return hn::Or(Colour(dp, sp, t), hn::Set(du, kAlphaMask));
  }

  // Every source alpha 255 at full opacity: t is 255, the colour F(d, s),
  // and the new alpha 255 where the mode sets it.
  static HWY_INLINE V32 ApplyOpaqueSource(V32 dp, V32 sp) {
    const D32 du;
    if constexpr (Mode == kBlendNormal) {
      return sp;  // its alpha is already 255
    } else if constexpr (kBytewise<Mode>) {
      const auto alpha = kSetsAlpha ? hn::Set(du, kAlphaMask) : hn::And(dp, hn::Set(du, kAlphaMask));
      return hn::Or(hn::And(Bytes8<Mode>(dp, sp), hn::Set(du, 0x00FFFFFFu)), alpha);
    } else {
      const auto alpha = kSetsAlpha ? hn::Set(du, kAlphaMask) : hn::And(dp, hn::Set(du, kAlphaMask));
      return hn::Or(Colour(dp, sp, hn::Set(du, 255)), alpha);
    }
  }
};

// ---------------------------------------------------------------------------
// 64-bit spans: two 32-bit lanes per pixel, blue | green << 16 in the even
// lane and red | alpha << 16 in the odd one. A pixel's weights are taken in
// its odd lane and spread to the even one.

template <uint32_t Mode>
HWY_INLINE V32 Channel16(V32 d, V32 s) {
  const D32 du;
  const auto M = hn::Set(du, 65535);
  const auto half = hn::Set(du, 32768);
  if constexpr (Mode == kBlendDifference) return hn::Sub(hn::Max(d, s), hn::Min(d, s));
  else if constexpr (Mode == kBlendLighten) return hn::Max(d, s);
  else if constexpr (Mode == kBlendDarken) return hn::Min(d, s);
  else if constexpr (Mode == kBlendMultiply) return Div65535(hn::Mul(s, d));
  else if constexpr (Mode == kBlendAdd) return hn::Min(hn::Add(d, s), M);
  else if constexpr (Mode == kBlendSubtract) return hn::Sub(hn::Max(d, s), s);
  else if constexpr (Mode == kBlendAnd) return hn::And(d, s);
  else if constexpr (Mode == kBlendOr) return hn::Or(d, s);
  else if constexpr (Mode == kBlendXor) return hn::Xor(d, s);
  else if constexpr (Mode == kBlendScreen) return hn::Sub(M, Div65535(hn::Mul(hn::Sub(M, s), hn::Sub(M, d))));
  else if constexpr (Mode == kBlendOverlay) {
    const auto dark = Div65535(hn::ShiftLeft<1>(hn::Mul(d, s)));
    const auto light = hn::Sub(M, Div65535(hn::ShiftLeft<1>(hn::Mul(hn::Sub(M, d), hn::Sub(M, s)))));
    return hn::IfThenElse(hn::Lt(d, half), dark, light);
  } else if constexpr (Mode == kBlendHardLight) {
    const auto dark = Div65535(hn::ShiftLeft<1>(hn::Mul(s, d)));
    const auto screened = Div65535(hn::Mul(hn::Sub(M, s), hn::Sub(M, d)));
    return hn::IfThenElse(hn::Lt(s, half), dark, hn::Sub(M, hn::ShiftLeft<1>(screened)));
  } else if constexpr (Mode == kBlendSoftLight) {
    const auto dark = Div65535(hn::Mul(s, d));
    const auto light = Div65535(hn::Mul(hn::Sub(M, s), hn::Sub(M, d)));
    return hn::IfThenElse(hn::Lt(d, half), dark, light);
  } else {
    return s;
  }
}

// Dodge and Burn at 16 bits (Direct16 in BlendPixel.h), channels of 0 to
// 65535 in 32-bit lanes, worked in double lanes: the quotient's numerator is
// below 2^32 and its divisor at most 131071, so the correctly rounded double
// quotient (error below 2^-21) never crosses the next integer (at least
// 1/131071 away) and truncates to the integer one; its product with t stays
// below 2^48, exact, and the shift by 16 is a scale by 2^-16.
template <uint32_t Mode>
HWY_INLINE V32 Direct16(V32 d, V32 s, V32 t) {
  const D32 du;
  const hn::Half<D32> dh;
  const hn::Half<DI32> dhi;
  const hn::Rebind<double, decltype(dhi)> dd;
  const auto M = hn::Set(du, 65535);
  const bool dodge = Mode == kBlendDodge;
  const auto n = dodge ? hn::Mul(d, s) : hn::Mul(hn::Sub(M, d), hn::Sub(M, s));
  const auto den = dodge ? hn::Sub(hn::Set(du, 131071), hn::Add(t, s)) : hn::Add(hn::Sub(hn::Add(s, M), t), hn::Set(du, 1));
  const auto wide = [&](hn::Vec<decltype(dh)> v) { return hn::PromoteTo(dd, hn::BitCast(dhi, v)); };
  const auto half = [&](hn::Vec<decltype(dh)> nh, hn::Vec<decltype(dh)> denh, hn::Vec<decltype(dh)> th,
                        hn::Vec<decltype(dh)> ch) {
    // n through the signed conversion, moved down by 2^31 and back up.
    const auto nd = hn::Add(wide(hn::Xor(nh, hn::Set(dh, 0x80000000u))), hn::Set(dd, 2147483648.0));
    const auto q = hn::Trunc(hn::Div(nd, wide(denh)));
    const auto r = hn::Trunc(hn::Mul(hn::Mul(q, wide(th)), hn::Set(dd, 1.0 / 65536)));
    const auto out = dodge ? hn::Min(hn::Add(wide(ch), r), hn::Set(dd, 65535.0)) : hn::Max(hn::Sub(wide(ch), r), hn::Zero(dd));
    return hn::BitCast(dh, hn::DemoteTo(dhi, out));
  };
  return hn::Combine(du, half(hn::UpperHalf(dh, n), hn::UpperHalf(dh, den), hn::UpperHalf(dh, t), hn::UpperHalf(dh, d)),
                     half(hn::LowerHalf(dh, n), hn::LowerHalf(dh, den), hn::LowerHalf(dh, t), hn::LowerHalf(dh, d)));
}

template <uint32_t Mode>
struct Layer64 {
  static constexpr bool kSetsAlpha = Mode == kBlendDifference || Mode == kBlendNormal;
  static constexpr bool kOpaqueIsCopy = Mode == kBlendNormal;
  static constexpr bool kDirect = Mode == kBlendDodge || Mode == kBlendBurn;
  static constexpr int kWordsPerPixel = 2;

  // The alpha bits of a pixel: the high half of its odd lane.
  static HWY_INLINE V32 AlphaMask() {
    const D32 du;
    return hn::OddEven(hn::Set(du, 0xFFFF0000u), hn::Zero(du));
  }

  // The pixel with its colour from F(d, s) t + d (65535 - t), over 65535,
  // for the weights t and the alpha given in the pixel's odd lane.
  static HWY_INLINE V32 Compose(V32 dp, V32 sp, V32 t, V32 alpha) {
    if constexpr (Mode == kBlendNormal || Mode == kBlendNormalKeepAlpha) return ComposeNormal(dp, sp, t, alpha);
    const D32 du;
    const auto M = hn::Set(du, 65535);
    const auto tt = hn::DupOdd(t);
    const auto tc = hn::Sub(M, tt);
    const auto dLow = hn::And(dp, M);
    const auto dHigh = hn::ShiftRight<16>(dp);
    const auto sLow = hn::And(sp, M);
    const auto sHigh = hn::ShiftRight<16>(sp);
    if constexpr (kDirect) {
      const auto low = Direct16<Mode>(dLow, sLow, tt);
      const auto high = Direct16<Mode>(dHigh, sHigh, tt);
      return hn::OddEven(hn::Or(low, hn::ShiftLeft<16>(alpha)), hn::Or(low, hn::ShiftLeft<16>(high)));
    }
    const auto low = Div65535(hn::Add(hn::Mul(Channel16<Mode>(dLow, sLow), tt), hn::Mul(dLow, tc)));
    const auto high = Div65535(hn::Add(hn::Mul(Channel16<Mode>(dHigh, sHigh), tt), hn::Mul(dHigh, tc)));
    return hn::OddEven(hn::Or(low, hn::ShiftLeft<16>(alpha)), hn::Or(low, hn::ShiftLeft<16>(high)));
  }

  // Normal's colour s t + d (65535 - t), over 65535, straight in the 16-bit
  // channels: each product as its low and high halves, the sum's carry
  // taken by comparison, and the quotient by 65535 as (x + 1 + (x >> 16)) >>
  // 16, which is the high half plus the carry of low + high + 1.
  static HWY_INLINE V32 ComposeNormal(V32 dp, V32 sp, V32 t, V32 alpha) {
    const D32 du;
    const D16 d16;
    const auto tw = hn::DupOdd(t);
    const auto tt = U16(hn::Or(tw, hn::ShiftLeft<16>(tw)));  // t in each channel of the pixel
    const auto tc = hn::Not(tt);                              // 65535 - t
    const auto s = U16(sp);
    const auto d = U16(dp);
    const auto low1 = hn::Mul(s, tt);
    const auto low2 = hn::Mul(d, tc);
    const auto low = hn::Add(low1, low2);
    const auto carry = hn::VecFromMask(d16, hn::Lt(low, low1));  // all ones where the low halves overflowed
    const auto high = hn::Sub(hn::Add(hn::MulHigh(s, tt), hn::MulHigh(d, tc)), carry);
    const auto up = hn::VecFromMask(d16, hn::Not(hn::Lt(high, hn::Not(low))));  // low + high + 1 reaches 65536
    const auto colour = U32(hn::Sub(high, up));
    return hn::OddEven(hn::Or(hn::And(colour, hn::Set(du, 65535)), hn::ShiftLeft<16>(alpha)), colour);
  }

  static HWY_INLINE V32 Apply(V32 dp, V32 sp, V32 o) {
    const D32 du;
    const auto M = hn::Set(du, 65535);
    // Alphas and weights are right in the odd lanes.
    const auto dA = hn::ShiftRight<16>(dp);
    const auto coverage = hn::Mul(hn::ShiftRight<16>(sp), o);
    const auto w = Div65535(coverage);
    const auto a = hn::And(hn::Add(hn::Sub(dA, Div65535(hn::Mul(dA, w))), w), M);
    const auto t = hn::And(Quotient16(coverage, hn::Max(a, hn::Set(du, 1))), M);
    const auto result = Compose(dp, sp, t, kSetsAlpha ? a : dA);
    const auto keep = hn::DupOdd(hn::VecFromMask(du, hn::Eq(a, hn::Zero(du))));
    return hn::IfThenElse(hn::MaskFromVec(keep), dp, result);
  }

  // Apply on two vectors with their weights taken once: the pixels' alphas
  // gathered into one vector, and the weights spread back to the pixels.
  static HWY_INLINE void Apply2(V32 dp0, V32 sp0, V32 dp1, V32 sp1, V32 o, V32& r0, V32& r1) {
    const D32 du;
    const auto M = hn::Set(du, 65535);
    const auto dA = hn::ShiftRight<16>(hn::ConcatOdd(du, dp1, dp0));
    const auto coverage = hn::Mul(hn::ShiftRight<16>(hn::ConcatOdd(du, sp1, sp0)), o);
    const auto w = Div65535(coverage);
    const auto a = hn::And(hn::Add(hn::Sub(dA, Div65535(hn::Mul(dA, w))), w), M);
    const auto t = hn::And(Quotient16(coverage, hn::Max(a, hn::Set(du, 1))), M);
    const size_t lanes = hn::Lanes(du);
    HWY_ALIGN int32_t lower[HWY_MAX_BYTES / 4];
    HWY_ALIGN int32_t upper[HWY_MAX_BYTES / 4];
    for (size_t i = 0; i < lanes; ++i) {
      lower[i] = static_cast<int32_t>(i / 2);
      upper[i] = static_cast<int32_t>((lanes + i) / 2);
    }
    const auto spread = [&](V32 v, const int32_t* at) { return hn::TableLookupLanes(v, hn::SetTableIndices(du, at)); };
    const auto finish = [&](V32 dp, V32 sp, const int32_t* at) {
      const auto pa = spread(a, at);
      const auto result = Compose(dp, sp, spread(t, at), kSetsAlpha ? pa : hn::ShiftRight<16>(dp));
      return hn::IfThenElse(hn::Eq(pa, hn::Zero(du)), dp, result);
    };
    r0 = finish(dp0, sp0, lower);
    r1 = finish(dp1, sp1, upper);
  }

  // Every destination alpha 65535: the new alpha is 65535 and the weight the
  // coverage over 65535, with no division.
  static HWY_INLINE V32 ApplyOverOpaque(V32 dp, V32 sp, V32 o) {
    const D32 du;
    const auto t = Div65535(hn::Mul(hn::ShiftRight<16>(sp), o));
    return Compose(dp, sp, t, hn::Set(du, 65535));
  }

  // Every source alpha 65535 at full opacity: t is 65535 and the colour F(d, s).
  static HWY_INLINE V32 ApplyOpaqueSource(V32 dp, V32 sp) {
    const D32 du;
    if constexpr (Mode == kBlendNormal) {
      return sp;
    } else if constexpr (kDirect) {
      return Compose(dp, sp, hn::Set(du, 65535), hn::ShiftRight<16>(dp));
    } else {
      const auto M = hn::Set(du, 65535);
      const auto low = Channel16<Mode>(hn::And(dp, M), hn::And(sp, M));
      const auto high = Channel16<Mode>(hn::ShiftRight<16>(dp), hn::ShiftRight<16>(sp));
      const auto alpha = kSetsAlpha ? M : hn::ShiftRight<16>(dp);
      return hn::OddEven(hn::Or(low, hn::ShiftLeft<16>(alpha)), hn::Or(low, hn::ShiftLeft<16>(high)));
    }
  }
};

template <class Op>
HWY_INLINE V32 AlphaBits() {
  if constexpr (Op::kWordsPerPixel == 1) return hn::Set(D32(), Op::kAlphaMask);
  else return Op::AlphaMask();
}

// One vector of pixels: a wholly clear source leaves it, a wholly opaque one
// at full opacity takes the short form, a wholly opaque destination the form
// without division, and anything else the whole arithmetic. Every form gives
// the bytes the whole arithmetic would.
template <class Op>
HWY_INLINE void Step(uint32_t* d, V32 sp, V32 o, bool fullOpacity) {
  const D32 du;
  const auto alpha = AlphaBits<Op>();
  const auto sA = hn::And(sp, alpha);
  if (hn::AllTrue(du, hn::Eq(sA, hn::Zero(du)))) return;
  if (fullOpacity && hn::AllTrue(du, hn::Eq(sA, alpha))) {
    hn::StoreU(Op::ApplyOpaqueSource(hn::LoadU(du, d), sp), du, d);
    return;
  }
  const auto dp = hn::LoadU(du, d);
  if (hn::AllTrue(du, hn::Eq(hn::And(dp, alpha), alpha))) hn::StoreU(Op::ApplyOverOpaque(dp, sp, o), du, d);
  else hn::StoreU(Op::Apply(dp, sp, o), du, d);
}

// Whether a vector of pixels takes the whole arithmetic in Step.
template <class Op>
HWY_INLINE bool NeedsWhole(const uint32_t* d, V32 sp, bool fullOpacity) {
  const D32 du;
  const auto alpha = AlphaBits<Op>();
  const auto sA = hn::And(sp, alpha);
  if (hn::AllTrue(du, hn::Eq(sA, hn::Zero(du)))) return false;
  if (fullOpacity && hn::AllTrue(du, hn::Eq(sA, alpha))) return false;
  return !hn::AllTrue(du, hn::Eq(hn::And(hn::LoadU(du, d), alpha), alpha));
}

// Two vectors of pixels as two Steps; at 16 bits two that both take the
// whole arithmetic share the work of their weights.
template <class Op>
HWY_INLINE void Step2(uint32_t* d, V32 s0, V32 s1, V32 o, bool fullOpacity) {
  const D32 du;
  const size_t lanes = hn::Lanes(du);
  if constexpr (Op::kWordsPerPixel == 2) {
    if (NeedsWhole<Op>(d, s0, fullOpacity) && NeedsWhole<Op>(d + lanes, s1, fullOpacity)) {
      V32 r0, r1;
      Op::Apply2(hn::LoadU(du, d), s0, hn::LoadU(du, d + lanes), s1, o, r0, r1);
      hn::StoreU(r0, du, d);
      hn::StoreU(r1, du, d + lanes);
      return;
    }
  }
  Step<Op>(d, s0, o, fullOpacity);
  Step<Op>(d + lanes, s1, o, fullOpacity);
}

// The first pixel of p in every pixel of a vector.
template <class Op>
HWY_INLINE V32 FirstPixel(const uint32_t* p) {
  const D32 du;
  if constexpr (Op::kWordsPerPixel == 1) return hn::Set(du, p[0]);
  else return hn::OddEven(hn::Set(du, p[1]), hn::Set(du, p[0]));
}

// Fewer than a vector of words through a vector's worth of scratch, so every
// target handles heads and tails alike. The lanes past them repeat the first
// pixel, so an opaque or clear run still takes its short form. Where masked
// loads cannot fault they fill the scratch in one piece (a vector load of
// words stored one by one waits for every store).
template <class Op>
HWY_INLINE void PartialStep(uint32_t* d, const uint32_t* s, size_t count, V32 o, bool fullOpacity) {
  const D32 du;
  HWY_ALIGN uint32_t dt[HWY_MAX_BYTES / 4];
#if HWY_MEM_OPS_MIGHT_FAULT
  HWY_ALIGN uint32_t st[HWY_MAX_BYTES / 4];
  for (size_t k = 0; k < hn::Lanes(du); ++k) {
    const size_t from = k < count ? k : k % Op::kWordsPerPixel;
    dt[k] = d[from];
    st[k] = s[from];
  }
  Step<Op>(dt, hn::Load(du, st), o, fullOpacity);
  for (size_t k = 0; k < count; ++k) d[k] = dt[k];
#else
  const auto part = hn::FirstN(du, count);
  hn::Store(hn::IfThenElse(part, hn::MaskedLoad(part, du, d), FirstPixel<Op>(d)), du, dt);
  Step<Op>(dt, hn::IfThenElse(part, hn::MaskedLoad(part, du, s), FirstPixel<Op>(s)), o, fullOpacity);
  hn::BlendedStore(hn::Load(du, dt), part, du, d);
#endif
}

// The words before the first destination word on a vector boundary, none
// where that would split a pixel: a store across two cache lines costs two.
template <class Op>
HWY_INLINE size_t HeadWords(const uint32_t* d, size_t n) {
  const size_t bytes = hn::Lanes(D32()) * 4;
  const size_t words = (bytes - reinterpret_cast<uintptr_t>(d) % bytes) % bytes / 4;
  return words % Op::kWordsPerPixel == 0 ? std::min(words, n) : 0;
}

// Whether every pixel whose bits are all in v has full alpha.
template <class Op>
HWY_INLINE bool AllOpaque(V32 v) {
  const auto alpha = AlphaBits<Op>();
  return hn::AllTrue(D32(), hn::Eq(hn::And(v, alpha), alpha));
}

// Four vectors of pixels: looked at whole first, so long clear and opaque
// stretches cost a test per four.
template <class Op, bool kFull>
HWY_INLINE void Quad(uint32_t* d, V32 s0, V32 s1, V32 s2, V32 s3, V32 o) {
  const D32 du;
  const size_t lanes = hn::Lanes(du);
  const auto alpha = AlphaBits<Op>();
  // Opaque first: under the normal blend that is a copy, and it must
  // keep up with one.
  const auto all = hn::And(hn::And(hn::And(s0, s1), hn::And(s2, s3)), alpha);
  if (kFull && hn::AllTrue(du, hn::Eq(all, alpha))) {
    hn::StoreU(Op::ApplyOpaqueSource(hn::LoadU(du, d), s0), du, d);
    hn::StoreU(Op::ApplyOpaqueSource(hn::LoadU(du, d + lanes), s1), du, d + lanes);
    hn::StoreU(Op::ApplyOpaqueSource(hn::LoadU(du, d + 2 * lanes), s2), du, d + 2 * lanes);
    hn::StoreU(Op::ApplyOpaqueSource(hn::LoadU(du, d + 3 * lanes), s3), du, d + 3 * lanes);
    return;
  }
  const auto any = hn::And(hn::Or(hn::Or(s0, s1), hn::Or(s2, s3)), alpha);
  if (hn::AllTrue(du, hn::Eq(any, hn::Zero(du)))) return;
  Step2<Op>(d, s0, s1, o, kFull);
  Step2<Op>(d + 2 * lanes, s2, s3, o, kFull);
}

// Vectors looked at together where the opaque form is a copy: sixteen where
// the registers hold them, eight below AVX-512. Long runs suit spans that
// the first-level cache holds, where the loop's own work bounds them; a
// longer span streams from the caches below, where the stores of shorter
// groups start sooner.
constexpr size_t kCopyRun = HWY_MAX_BYTES == 64 ? 16 : 8;
constexpr size_t kCopyRunSpanWords = 4096;

// n 32-bit words of dst and src through Op, at full opacity or not.
template <class Op, bool kFull>
HWY_INLINE void LoopAtOpacity(uint8_t* dst, const uint8_t* src, uint32_t opacity, size_t n) {
  const D32 du;
  const size_t lanes = hn::Lanes(du);
  auto* d = reinterpret_cast<uint32_t*>(dst);
  const auto* s = reinterpret_cast<const uint32_t*>(src);
  const auto o = hn::Set(du, opacity);
  // Where the opaque form is a copy, storing an opaque source again changes
  // nothing, so either end of a span of a vector or more may be taken as
  // the whole vector there when its source is all opaque.
  constexpr bool kCopies = kFull && Op::kOpaqueIsCopy;
  const auto copyOpaque = [&](uint32_t* to, const uint32_t* from) {
    if (!kCopies || n < lanes) return false;
    const auto sp = hn::LoadU(du, from);
    if (!AllOpaque<Op>(sp)) return false;
    hn::StoreU(sp, du, to);
    return true;
  };
  size_t i = HeadWords<Op>(d, n);
  if (i > 0 && !copyOpaque(d, s)) PartialStep<Op>(d, s, i, o, kFull);
  if constexpr (kCopies) {
    const size_t runs = n <= kCopyRunSpanWords ? (n - i) / (kCopyRun * lanes) : 0;
    uint32_t* to = d + i;
    const uint32_t* from = s + i;
    for (size_t r = 0; r < runs; ++r, to += kCopyRun * lanes, from += kCopyRun * lanes) {
      V32 v[kCopyRun];
      for (size_t k = 0; k < kCopyRun; ++k) v[k] = hn::LoadU(du, from + k * lanes);
      auto all = hn::And(v[0], v[1]);
      for (size_t k = 2; k < kCopyRun; k += 2) all = hn::And(all, hn::And(v[k], v[k + 1]));
      if (HWY_LIKELY(AllOpaque<Op>(all))) {
        for (size_t k = 0; k < kCopyRun; ++k) hn::StoreU(v[k], du, to + k * lanes);
        continue;
      }
      // The source again from memory, so the run stays in registers.
      for (size_t k = 0; k < kCopyRun * lanes; k += 4 * lanes) {
        Quad<Op, kFull>(to + k, hn::LoadU(du, from + k), hn::LoadU(du, from + k + lanes),
                        hn::LoadU(du, from + k + 2 * lanes), hn::LoadU(du, from + k + 3 * lanes), o);
      }
    }
    i += runs * kCopyRun * lanes;
  }
  for (; i + 4 * lanes <= n; i += 4 * lanes) {
    Quad<Op, kFull>(d + i, hn::LoadU(du, s + i), hn::LoadU(du, s + i + lanes), hn::LoadU(du, s + i + 2 * lanes),
                    hn::LoadU(du, s + i + 3 * lanes), o);
  }
  for (; i + lanes <= n; i += lanes) Step<Op>(d + i, hn::LoadU(du, s + i), o, kFull);
  if (i < n && !copyOpaque(d + n - lanes, s + n - lanes)) PartialStep<Op>(d + i, s + i, n - i, o, kFull);
}

// The opacity test is taken once a span, out of the loop.
template <class Op>
HWY_INLINE void Loop(uint8_t* dst, const uint8_t* src, uint32_t opacity, uint32_t fullOpacity, size_t n) {
  if (opacity == fullOpacity) LoopAtOpacity<Op, true>(dst, src, opacity, n);
  else LoopAtOpacity<Op, false>(dst, src, opacity, n);
}

// ---------------------------------------------------------------------------
// The operations outside the layer form, one vector at a time. Over-opaque,
// cross-fade and copy-colour read every source pixel; colour-by-alpha leaves
// the destination where the source is wholly clear.

HWY_INLINE void Bytes32(V32 p, V16& even, V16& odd) {
  const D32 du;
  const auto lowBytes = hn::Set(du, 0x00FF00FFu);
  even = U16(hn::And(p, lowBytes));
  odd = U16(hn::And(hn::ShiftRight<8>(p), lowBytes));
}

HWY_INLINE V32 Word32(V16 even, V16 odd) { return hn::Or(U32(even), hn::ShiftLeft<8>(U32(odd))); }

// A per-pixel value of 0 to 255 in both halves of its 32-bit lane.
HWY_INLINE V16 Pair(V32 v) { return U16(hn::Or(v, hn::ShiftLeft<16>(v))); }

struct OverOpaque32 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const D16 d16;
    const auto w = Pair(U32(Div255(hn::Mul(U16(hn::ShiftRight<24>(sp)), U16(hn::Set(du, in.o))))));
    const auto wc = hn::Sub(hn::Set(d16, 255), w);
    V16 dE, dO, sE, sO;
    Bytes32(dp, dE, dO);
    Bytes32(sp, sE, sO);
    const auto even = Div255(hn::Add(hn::Mul(dE, wc), hn::Mul(sE, w)));
    const auto odd = Div255(hn::Add(hn::Mul(dO, wc), hn::Mul(sO, w)));
    return hn::Or(hn::And(Word32(even, odd), hn::Set(du, 0x00FFFFFFu)), hn::Set(du, 0xFF000000u));
  }
};

struct CrossFade32 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D16 d16;
    const auto o = hn::Set(d16, static_cast<uint16_t>(in.o));
    const auto oc = hn::Set(d16, static_cast<uint16_t>(255 - in.o));
    V16 dE, dO, sE, sO;
    Bytes32(dp, dE, dO);
    Bytes32(sp, sE, sO);
    const auto even = Div255(hn::Add(hn::Mul(sE, o), hn::Mul(dE, oc)));
    const auto odd = Div255(hn::Add(hn::Mul(sO, o), hn::Mul(dO, oc)));
    return Word32(even, odd);
  }
};

struct CopyColor32 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs&) {
    const D32 du;
    return hn::Or(hn::And(sp, hn::Set(du, 0x00FFFFFFu)), hn::And(dp, hn::Set(du, 0xFF000000u)));
  }
};

struct ColorByAlpha32 {
  static constexpr bool kSkipsClear = true;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const D16 d16;
    const auto sA = hn::ShiftRight<24>(sp);
    const auto dA = hn::ShiftRight<24>(dp);
    const auto w = Pair(U32(Div255(hn::Mul(U16(hn::Set(du, in.o)), U16(sA)))));
    const auto wc = hn::Sub(hn::Set(d16, 255), w);
    const auto kEven = U16(hn::Set(du, in.k[0] | in.k[2] << 16));
    const auto kOdd = U16(hn::Set(du, in.k[1] | in.k[3] << 16));
    V16 dE, dO;
    Bytes32(dp, dE, dO);
    const auto even = Div255(hn::Add(hn::Mul(dE, wc), hn::Mul(kEven, w)));
    const auto odd = Div255(hn::Add(hn::Mul(dO, wc), hn::Mul(kOdd, w)));
    const auto alpha = U32(Div255(hn::Add(hn::Mul(U16(hn::Sub(hn::Set(du, 255), sA)), U16(dA)),
                                          hn::Mul(U16(hn::Set(du, in.k[3])), U16(sA)))));
    return hn::Or(hn::And(Word32(even, odd), hn::Set(du, 0x00FFFFFFu)), hn::ShiftLeft<24>(alpha));
  }
};

// The source brings its own alpha: the floor of x / 255 is taken as the
// reference's multiply and shift, which for sums up to 130050 needs the
// 32-bit lanes.
struct PremultipliedOver32 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs&) {
    const D32 du;
    const auto byte = hn::Set(du, 255);
    const auto rest = U16(hn::Sub(byte, hn::ShiftRight<24>(sp)));
    V32 colour = hn::Set(du, 0xFF000000u);
    for (int c = 0; c < 3; ++c) {
      const auto d = U16(hn::And(hn::ShiftRightSame(dp, 8 * c), byte));
      const auto s = U16(hn::And(hn::ShiftRightSame(sp, 8 * c), byte));
      const auto x = hn::Add(U32(hn::Mul(rest, d)), U32(hn::Mul(s, U16(byte))));
      const auto channel = hn::Min(hn::ShiftRight<23>(hn::Mul(x, hn::Set(du, 32897))), byte);
      colour = hn::Or(colour, hn::ShiftLeftSame(channel, 8 * c));
    }
    return colour;
  }
};

// Every channel, alpha too, moves toward the colour by the layer weight.
struct ColorByCoverage32 {
  static constexpr bool kSkipsClear = true;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const D16 d16;
    V32 a, t;
    Weights8(hn::ShiftRight<24>(dp), hn::ShiftRight<24>(sp), hn::Set(du, in.o), a, t);
    const auto w = Pair(t);
    const auto wc = hn::Sub(hn::Set(d16, 255), w);
    const auto kEven = U16(hn::Set(du, in.k[0] | in.k[2] << 16));
    const auto kOdd = U16(hn::Set(du, in.k[1] | in.k[3] << 16));
    V16 dE, dO;
    Bytes32(dp, dE, dO);
    const auto even = Div255(hn::Add(hn::Mul(kEven, w), hn::Mul(dE, wc)));
    const auto odd = Div255(hn::Add(hn::Mul(kOdd, w), hn::Mul(dO, wc)));
    return hn::IfThenElse(hn::Eq(a, hn::Zero(du)), dp, Word32(even, odd));
  }
};

// Normal with the larger of the two alphas kept: the weight over the new
// alpha may pass 255 here and is held at it.
struct NormalLargerAlpha32 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const auto dA = hn::ShiftRight<24>(dp);
    const auto sA = hn::ShiftRight<24>(sp);
    const auto weight = U32(hn::Mul(U16(sA), U16(hn::Set(du, in.o))));
    const auto k = U32(Div255(U16(weight)));
    const auto a = hn::Add(hn::Sub(dA, U32(Div255(hn::Mul(U16(dA), U16(k))))), k);
    const auto t = hn::Min(Quotient8(weight, hn::Max(a, hn::Set(du, 1))), hn::Set(du, 255));
    const auto colour = hn::IfThenElse(hn::Eq(a, hn::Zero(du)), hn::And(dp, hn::Set(du, 0x00FFFFFFu)),
                                       Layer32<kBlendNormal>::Colour(dp, sp, t));
    return hn::Or(colour, hn::ShiftLeft<24>(hn::Max(dA, sA)));
  }
};

struct OverOpaque64 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const auto M = hn::Set(du, 65535);
    const auto w = hn::DupOdd(Div65535(hn::Mul(hn::ShiftRight<16>(sp), hn::Set(du, in.o))));
    const auto wc = hn::Sub(M, w);
    const auto low = Div65535(hn::Add(hn::Mul(hn::And(dp, M), wc), hn::Mul(hn::And(sp, M), w)));
    const auto high = Div65535(hn::Add(hn::Mul(hn::ShiftRight<16>(dp), wc), hn::Mul(hn::ShiftRight<16>(sp), w)));
    return hn::OddEven(hn::Or(low, hn::ShiftLeft<16>(M)), hn::Or(low, hn::ShiftLeft<16>(high)));
  }
};

struct CrossFade64 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const auto M = hn::Set(du, 65535);
    const auto o = hn::Set(du, in.o);
    const auto oc = hn::Set(du, 65535 - in.o);
    const auto low = Div65535(hn::Add(hn::Mul(hn::And(sp, M), o), hn::Mul(hn::And(dp, M), oc)));
    const auto high = Div65535(hn::Add(hn::Mul(hn::ShiftRight<16>(sp), o), hn::Mul(hn::ShiftRight<16>(dp), oc)));
    return hn::Or(low, hn::ShiftLeft<16>(high));
  }
};

struct CopyColor64 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs&) {
    const D32 du;
    const auto keep = hn::OddEven(hn::Set(du, 0xFFFF0000u), hn::Zero(du));  // the destination's alpha
    return hn::Or(hn::AndNot(keep, sp), hn::And(keep, dp));
  }
};

// The 16-bit channels of dp moved toward the colour k by the per-pixel
// weights w (0 to 65535): low halves toward kLow, high halves toward kHigh.
HWY_INLINE void Toward64(V32 dp, const Inputs& in, V32 w, V32& low, V32& high) {
  const D32 du;
  const auto M = hn::Set(du, 65535);
  const auto wc = hn::Sub(M, w);
  const auto kLow = hn::OddEven(hn::Set(du, in.k[2]), hn::Set(du, in.k[0]));
  const auto kHigh = hn::OddEven(hn::Set(du, in.k[3]), hn::Set(du, in.k[1]));
  low = Div65535(hn::Add(hn::Mul(hn::And(dp, M), wc), hn::Mul(kLow, w)));
  high = Div65535(hn::Add(hn::Mul(hn::ShiftRight<16>(dp), wc), hn::Mul(kHigh, w)));
}

struct ColorByAlpha64 {
  static constexpr bool kSkipsClear = true;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const auto M = hn::Set(du, 65535);
    const auto sA = hn::ShiftRight<16>(sp);  // right in the odd lanes
    V32 low, high;
    Toward64(dp, in, hn::DupOdd(Div65535(hn::Mul(hn::Set(du, in.o), sA))), low, high);
    const auto alpha =
        Div65535(hn::Add(hn::Mul(hn::Sub(M, sA), hn::ShiftRight<16>(dp)), hn::Mul(hn::Set(du, in.k[3]), sA)));
    return hn::OddEven(hn::Or(low, hn::ShiftLeft<16>(alpha)), hn::Or(low, hn::ShiftLeft<16>(high)));
  }
};

// At 16 bits the floor of ((65535 - sA) d + 65535 s) / 65535 is s plus the
// floor of the first product over 65535, which keeps the sum in 32 bits.
struct PremultipliedOver64 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs&) {
    const D32 du;
    const auto M = hn::Set(du, 65535);
    const auto rest = hn::DupOdd(hn::Sub(M, hn::ShiftRight<16>(sp)));
    const auto channel = [&](V32 d, V32 s) { return hn::Min(hn::Add(s, Div65535(hn::Mul(rest, d))), M); };
    const auto low = channel(hn::And(dp, M), hn::And(sp, M));
    const auto high = channel(hn::ShiftRight<16>(dp), hn::ShiftRight<16>(sp));
    return hn::OddEven(hn::Or(low, hn::ShiftLeft<16>(M)), hn::Or(low, hn::ShiftLeft<16>(high)));
  }
};

struct ColorByCoverage64 {
  static constexpr bool kSkipsClear = true;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const auto M = hn::Set(du, 65535);
    const auto dA = hn::ShiftRight<16>(dp);  // right in the odd lanes
    const auto coverage = hn::Mul(hn::ShiftRight<16>(sp), hn::Set(du, in.o));
    const auto w = Div65535(coverage);
    const auto a = hn::And(hn::Add(hn::Sub(dA, Div65535(hn::Mul(dA, w))), w), M);
    const auto t = hn::DupOdd(hn::And(Quotient16(coverage, hn::Max(a, hn::Set(du, 1))), M));
    V32 low, high;
    Toward64(dp, in, t, low, high);
    const auto keep = hn::DupOdd(hn::VecFromMask(du, hn::Eq(a, hn::Zero(du))));
    return hn::IfThenElse(hn::MaskFromVec(keep), dp, hn::Or(low, hn::ShiftLeft<16>(high)));
  }
};

// A destination alpha at most the source's takes the whole opacity as the
// weight; the quotient stays below 2^17 as a is at least k.
struct NormalLargerAlpha64 {
  static constexpr bool kSkipsClear = false;
  static HWY_INLINE V32 Apply(V32 dp, V32 sp, const Inputs& in) {
    const D32 du;
    const auto M = hn::Set(du, 65535);
    const auto o = hn::Set(du, in.o);
    const auto dA = hn::ShiftRight<16>(dp);
    const auto sA = hn::ShiftRight<16>(sp);
    const auto below = hn::Not(hn::Lt(sA, dA));
    const auto weight = hn::IfThenElse(below, hn::Mul(o, M), hn::Mul(o, sA));
    const auto k = hn::IfThenElse(below, o, Div65535(hn::Mul(o, sA)));
    const auto a = hn::Add(hn::Sub(dA, Div65535(hn::Mul(dA, k))), k);
    const auto t = hn::Min(Quotient16(weight, hn::Max(a, hn::Set(du, 1))), M);
    const auto alpha = hn::Max(dA, sA);
    const auto blended = Layer64<kBlendNormal>::ComposeNormal(dp, sp, t, alpha);
    const auto kept = hn::OddEven(hn::Or(hn::And(dp, M), hn::ShiftLeft<16>(alpha)), dp);
    const auto keep = hn::DupOdd(hn::VecFromMask(du, hn::Eq(a, hn::Zero(du))));
    return hn::IfThenElse(hn::MaskFromVec(keep), kept, blended);
  }
};

// n 32-bit words through Op, a vector at a time; a source vector wholly of
// alpha 0 is left out where the operation leaves such pixels.
template <class Op>
HWY_INLINE void PlainLoop(uint8_t* dst, const uint8_t* src, const Inputs& in, V32 alpha, size_t n) {
  const D32 du;
  const size_t lanes = hn::Lanes(du);
  auto* d = reinterpret_cast<uint32_t*>(dst);
  const auto* s = reinterpret_cast<const uint32_t*>(src);
  const auto step = [&](uint32_t* to, const uint32_t* from) {
    const auto sp = hn::LoadU(du, from);
    if (Op::kSkipsClear && hn::AllTrue(du, hn::Eq(hn::And(sp, alpha), hn::Zero(du)))) return;
    hn::StoreU(Op::Apply(hn::LoadU(du, to), sp, in), du, to);
  };
  size_t i = 0;
  for (; i + lanes <= n; i += lanes) step(d + i, s + i);
  if (i < n) {
    const size_t count = n - i;
    HWY_ALIGN uint32_t dt[HWY_MAX_BYTES / 4] = {};
    HWY_ALIGN uint32_t st[HWY_MAX_BYTES / 4] = {};
    std::memcpy(dt, d + i, count * 4);
    std::memcpy(st, s + i, count * 4);
    step(dt, st);
    std::memcpy(d + i, dt, count * 4);
  }
}

#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace blend_kernels
HWY_AFTER_NAMESPACE();

#endif  // IMAGING_PIXELS_BLEND_KERNELS_INL_H_
