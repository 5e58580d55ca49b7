// The Highway loops of the blend operations against the per-pixel reference,
// once for every instruction set Highway built them for that this processor
// runs (the scalar fallback included).
#include "imaging/pixels/BlendKernels.h"
#include "imaging/pixels/BlendOps.h"
#include "imaging/pixels/BlendPixel.h"

#include <gtest/gtest.h>
#include <hwy/tests/hwy_gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t M = 65535;

class BlendKernels : public hwy::TestWithParamTarget {};
HWY_TARGET_INSTANTIATE_TEST_SUITE_P(BlendKernels);

std::vector<uint32_t> KernelModes() {
  std::vector<uint32_t> modes;
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
    if (blend_kernels::HasKernel(mode)) modes.push_back(mode);
  }
  return modes;
}

// Channel values that favour the extremes and the turning points.
template <typename C>
C Channel(std::mt19937& rng) {
  constexpr uint32_t kMax = sizeof(C) == 1 ? 255 : 65535;
  constexpr uint32_t kHalf = sizeof(C) == 1 ? 128 : 32768;
  switch (rng() % 8) {
    case 0: return 0;
    case 1: return static_cast<C>(kMax);
    case 2: return static_cast<C>(kHalf - 1 + rng() % 2);
    case 3: return static_cast<C>(1 + rng() % 2);
    default: return static_cast<C>(rng() % (kMax + 1));
  }
}

blend_kernels::Inputs InputsOf(const BlendDesc& desc, bool wide) {
  blend_kernels::Inputs in{wide ? uint32_t{desc.opacity16} : uint32_t{desc.opacity8}, {}};
  for (int c = 0; c < 4; ++c) in.k[c] = wide ? desc.color16[c] : desc.color8[c];
  return in;
}

// Widths that hit the heads and tails of every vector length, from starts
// off the vector boundary; the pixels before and after the span stay.
const uint32_t kWidths[] = {1, 3, 7, 15, 16, 17, 31, 33, 63, 65, 4095};

TEST_P(BlendKernels, EightBitSpansMatchReference) {
  std::mt19937 rng(20261218);
  for (uint32_t mode : KernelModes()) {
    for (uint32_t width : kWidths) {
      const uint32_t offset = rng() % 16, sourceOffset = rng() % 16;
      SCOPED_TRACE(testing::Message() << "mode " << mode << " width " << width << " offset " << offset << " source "
                                      << sourceOffset);
      BlendDesc desc = FullOpacityBlend(mode);
      desc.opacity8 = rng() % 2 ? 255 : Channel<uint8_t>(rng);
      for (auto& k : desc.color8) k = Channel<uint8_t>(rng);
      std::vector<uint8_t> d8(4 * (width + 16)), s8(4 * (width + 16));
      for (auto& v : d8) v = Channel<uint8_t>(rng);
      for (auto& v : s8) v = Channel<uint8_t>(rng);
      std::vector<uint32_t> dst(width + 16), src(width + 16);
      std::memcpy(dst.data(), d8.data(), d8.size());
      std::memcpy(src.data(), s8.data(), s8.size());
      std::vector<uint32_t> ref = dst;
      blend_kernels::Run(mode, false, reinterpret_cast<uint8_t*>(dst.data() + offset),
                         reinterpret_cast<const uint8_t*>(src.data() + sourceOffset), InputsOf(desc, false), width);
      blend_pixel::ReferenceSpan32(desc, width, ref.data() + offset, src.data() + sourceOffset);
      ASSERT_EQ(dst, ref);
    }
  }
}

TEST_P(BlendKernels, SixteenBitSpansMatchReference) {
  std::mt19937 rng(20261219);
  for (uint32_t mode : KernelModes()) {
    for (uint32_t width : kWidths) {
      const uint32_t offset = rng() % 8, sourceOffset = rng() % 8;
      SCOPED_TRACE(testing::Message() << "mode " << mode << " width " << width << " offset " << offset << " source "
                                      << sourceOffset);
      BlendDesc desc = FullOpacityBlend(mode);
      desc.opacity16 = rng() % 2 ? M : Channel<uint16_t>(rng);
      for (auto& k : desc.color16) k = Channel<uint16_t>(rng);
      std::vector<uint16_t> dst(4 * (width + 8)), src(4 * (width + 8));
      for (auto& v : dst) v = Channel<uint16_t>(rng);
      for (auto& v : src) v = Channel<uint16_t>(rng);
      std::vector<uint16_t> ref = dst;
      blend_kernels::Run(mode, true, reinterpret_cast<uint8_t*>(dst.data() + 4 * offset),
                         reinterpret_cast<const uint8_t*>(src.data() + 4 * sourceOffset), InputsOf(desc, true), width);
      blend_pixel::ReferenceSpan64(desc, width, ref.data() + 4 * offset, src.data() + 4 * sourceOffset);
      ASSERT_EQ(dst, ref);
    }
  }
}

// The normal blend at full opacity copies opaque stretches whole, taking a
// span's first and last vectors over pixels it blends again: opaque sources
// with one soft or clear pixel at the start, the end or within, at every
// destination offset of a vector, at both widths.
TEST_P(BlendKernels, NormalOpaqueStretchesMatchReference) {
  std::mt19937 rng(20261222);
  const BlendDesc desc = FullOpacityBlend(kBlendNormal);
  enum Hole { kNone, kFirst, kLast, kWithin };
  for (bool wide : {false, true}) {
    for (uint32_t width : {1u, 15u, 16u, 17u, 33u, 255u, 256u, 257u, 1000u, 2047u, 4095u}) {
      for (uint32_t offset = 0; offset < 16; ++offset) {
        for (Hole hole : {kNone, kFirst, kLast, kWithin}) {
          const uint32_t sourceOffset = rng() % 16;
          const uint32_t at = hole == kFirst ? 0 : hole == kLast ? width - 1 : rng() % width;
          const uint32_t holeAlpha = rng() % 255;
          SCOPED_TRACE(testing::Message() << "wide " << wide << " width " << width << " offset " << offset
                                          << " source " << sourceOffset << " hole " << hole << " at " << at);
          const uint32_t total = width + 16;
          if (!wide) {
            std::vector<uint32_t> dst(total), src(total);
            for (auto& v : dst) v = rng();
            for (auto& v : src) v = rng() | 0xFF000000u;
            if (hole != kNone) src[sourceOffset + at] = (src[sourceOffset + at] & 0xFFFFFFu) | holeAlpha << 24;
            std::vector<uint32_t> ref = dst;
            blend_kernels::Run(kBlendNormal, false, reinterpret_cast<uint8_t*>(dst.data() + offset),
                               reinterpret_cast<const uint8_t*>(src.data() + sourceOffset), InputsOf(desc, false),
                               width);
            blend_pixel::ReferenceSpan32(desc, width, ref.data() + offset, src.data() + sourceOffset);
            ASSERT_EQ(dst, ref);
          } else {
            std::vector<uint16_t> dst(4 * total), src(4 * total);
            for (auto& v : dst) v = Channel<uint16_t>(rng);
            for (size_t i = 0; i < src.size(); ++i) src[i] = i % 4 == 3 ? M : Channel<uint16_t>(rng);
            if (hole != kNone) src[4 * (sourceOffset + at) + 3] = static_cast<uint16_t>(holeAlpha * 257);
            std::vector<uint16_t> ref = dst;
            blend_kernels::Run(kBlendNormal, true, reinterpret_cast<uint8_t*>(dst.data() + 4 * offset),
                               reinterpret_cast<const uint8_t*>(src.data() + 4 * sourceOffset), InputsOf(desc, true),
                               width);
            blend_pixel::ReferenceSpan64(desc, width, ref.data() + 4 * offset, src.data() + 4 * sourceOffset);
            ASSERT_EQ(dst, ref);
          }
        }
      }
    }
  }
}

// Dodge and Burn at 16 bits divide numerators up to 65535^2 by 1 to 131071
// in double lanes: every pairing of edge channels, alphas and opacities,
// where the divisor is 1 or 2 and the quotient near 2^32.
TEST_P(BlendKernels, SixteenBitDodgeAndBurnEdgesMatchReference) {
  const uint16_t channels[] = {0, 1, 2, 255, 32767, 32768, 65533, 65534, 65535};
  const uint16_t alphas[] = {0, 1, 32768, 65534, 65535};
  std::vector<uint16_t> src, initial;
  for (uint16_t d : channels) {
    for (uint16_t s : channels) {
      for (uint16_t dA : alphas) {
        for (uint16_t sA : alphas) {
          initial.insert(initial.end(), {d, static_cast<uint16_t>(M - d), s, dA});
          src.insert(src.end(), {s, d, static_cast<uint16_t>(M - s), sA});
        }
      }
    }
  }
  const uint32_t count = static_cast<uint32_t>(src.size() / 4);
  for (uint32_t mode : {kBlendDodge, kBlendBurn}) {
    for (uint16_t opacity : {uint16_t{1}, uint16_t{32768}, uint16_t{65534}, uint16_t{65535}}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " opacity " << opacity);
      BlendDesc desc = FullOpacityBlend(mode);
      desc.opacity16 = opacity;
      std::vector<uint16_t> dst = initial, ref = initial;
      blend_kernels::Run(mode, true, reinterpret_cast<uint8_t*>(dst.data()),
                         reinterpret_cast<const uint8_t*>(src.data()), InputsOf(desc, true), count);
      blend_pixel::ReferenceSpan64(desc, count, ref.data(), src.data());
      ASSERT_EQ(dst, ref);
    }
  }
}

// Every destination alpha, source alpha and opacity at 8 bits under Normal,
// so every numerator and divisor the source weight's quotient meets in the
// vector lanes is taken, and the edge opacities under the other kinds of
// arithmetic; colours vary with the pixel.
TEST_P(BlendKernels, EveryEightBitAlphaAndOpacityMatchesReference) {
  std::vector<uint32_t> src(65536), initial(65536);
  for (uint32_t i = 0; i < 65536; ++i) {
    const uint32_t dA = i & 0xFF;
    const uint32_t sA = i >> 8;
    initial[i] = (dA << 24) | ((i * 2654435761u) >> 8);
    src[i] = (sA << 24) | ((i * 40503u + 12345u) & 0xFFFFFFu);
  }
  std::vector<uint32_t> every(256);
  for (uint32_t opacity = 0; opacity < 256; ++opacity) every[opacity] = opacity;
  const std::vector<uint32_t> some = {0, 1, 127, 128, 254, 255};
  for (uint32_t mode : {kBlendNormal, kBlendMultiply, kBlendScreen, kBlendDodge, kBlendColorByCoverage,
                        kBlendNormalLargerAlpha}) {
    for (uint32_t opacity : mode == kBlendNormal ? every : some) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " opacity " << opacity);
      BlendDesc desc = FullOpacityBlend(mode);
      desc.opacity8 = static_cast<uint8_t>(opacity);
      std::vector<uint32_t> dst = initial, ref = initial;
      blend_kernels::Run(mode, false, reinterpret_cast<uint8_t*>(dst.data()),
                         reinterpret_cast<const uint8_t*>(src.data()), InputsOf(desc, false), 65536);
      blend_pixel::ReferenceSpan32(desc, 65536, ref.data(), src.data());
      ASSERT_EQ(dst, ref);
    }
  }
}

// The 8-bit quotient in single precision, exhaustively: every numerator below
// 2^16 over every divisor of 1 to 255 truncates to the integer quotient.
TEST(BlendKernelsQuotient, SinglePrecisionIsExactForEveryEightBitPair) {
  for (int32_t a = 1; a <= 255; ++a) {
    for (int32_t x = 0; x < 65536; ++x) {
      ASSERT_EQ(static_cast<int32_t>(static_cast<float>(x) / static_cast<float>(a)), x / a) << x << " / " << a;
    }
  }
}

// The 16-bit quotient on seeded random pairs and on the edges of every
// quotient: exact multiples, one below and the last remainder.
TEST_P(BlendKernels, SixteenBitQuotientIsFloor) {
  std::mt19937 rng(20261220);
  std::vector<uint32_t> n, a;
  for (int i = 0; i < 200000; ++i) {
    const uint32_t divisor = 1 + rng() % M;
    // The numerators the loops form: coverage sA * o up to 65535^2, with the
    // divisor at least the coverage over 65535 (so the quotient stays below 2^17).
    const uint64_t limit = std::min<uint64_t>(uint64_t{M} * M, uint64_t{divisor} * 131071);
    const uint64_t value = (uint64_t{rng()} << 32 | rng()) % (limit + 1);
    const uint64_t q = value / divisor;
    for (uint64_t v : {value, q * divisor, q * divisor + divisor - 1, q == 0 ? 0 : q * divisor - 1}) {
      if (v > limit) continue;
      n.push_back(static_cast<uint32_t>(v));
      a.push_back(divisor);
    }
  }
  for (uint32_t divisor : {1u, 2u, 255u, 256u, 32767u, 32768u, 65534u, 65535u}) {
    for (uint64_t v : {uint64_t{0}, uint64_t{1}, uint64_t{M} * M, uint64_t{M} * M - 1, uint64_t{divisor} * 131070}) {
      if (v > std::min<uint64_t>(uint64_t{M} * M, uint64_t{divisor} * 131071)) continue;
      n.push_back(static_cast<uint32_t>(v));
      a.push_back(divisor);
    }
  }
  std::vector<uint32_t> q(n.size());
  blend_kernels::ExactQuotients(n.data(), a.data(), q.data(), n.size());
  for (size_t i = 0; i < n.size(); ++i) ASSERT_EQ(q[i], n[i] / a[i]) << n[i] << " / " << a[i];
}

// Through the compositor's operation (clear and opaque blocks skipped or
// copied, the rest in the loops), on every target.
TEST_P(BlendKernels, OperationsMatchReferenceOnRunsOfKinds) {
  std::mt19937 rng(20261221);
  for (bool wide : {false, true}) {
    for (uint32_t mode : KernelModes()) {
      const uint32_t width = 1 + rng() % 700;
      SCOPED_TRACE(testing::Message() << "mode " << mode << " wide " << wide << " width " << width);
      BlendDesc desc = FullOpacityBlend(mode);
      SpanCompositor comp;
      comp.blendDesc = desc;
      comp.n = width;
      std::vector<uint32_t> src(width), dst(width);
      std::vector<uint16_t> src16(4 * width), dst16(4 * width);
      for (uint32_t i = 0; i < width;) {
        const uint32_t run = 1 + rng() % 40;
        const uint32_t kind = rng() % 3;
        for (uint32_t k = 0; k < run && i < width; ++k, ++i) {
          src[i] = (rng() & 0xFFFFFFu) | ((kind == 0 ? 0u : kind == 1 ? 255u : Channel<uint8_t>(rng)) << 24);
          dst[i] = rng();
          for (int c = 0; c < 3; ++c) src16[4 * i + c] = Channel<uint16_t>(rng);
          src16[4 * i + 3] = kind == 0 ? 0 : kind == 1 ? M : Channel<uint16_t>(rng);
          for (int c = 0; c < 4; ++c) dst16[4 * i + c] = Channel<uint16_t>(rng);
        }
      }
      if (!wide) {
        std::vector<uint32_t> ref = dst;
        BlendOperation(mode, false)(comp, dst.data(), src.data());
        blend_pixel::ReferenceSpan32(desc, width, ref.data(), src.data());
        ASSERT_EQ(dst, ref);
      } else {
        std::vector<uint16_t> ref = dst16;
        BlendOperation(mode, true)(comp, dst16.data(), src16.data());
        blend_pixel::ReferenceSpan64(desc, width, ref.data(), src16.data());
        ASSERT_EQ(dst16, ref);
      }
    }
  }
}

}  // namespace
