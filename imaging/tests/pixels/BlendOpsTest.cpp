/*
 * Checks the blend operations at 8 and 16 bits per channel, first against written-out results and
 * then against a per-pixel reference. The tables of cases run through both the operation and the
 * reference, which ties the reference itself to known values. The larger tests build a description
 * and pixel spans, blend one copy of the destination with each implementation and compare whole
 * buffers, so a write before the span fails too. Operations work in place, so the copy must be
 * taken before the first call. The last two tests cover the division shortcuts alone.
 */
#include "imaging/pixels/BlendOps.h"
#include "imaging/pixels/BlendPixel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Px8 = std::array<uint8_t, 4>;  // blue, green, red, alpha
using Px16 = std::array<uint16_t, 4>;

// The bytes are copied in memory order, so on a little-endian machine blue is the low byte and
// alpha the high one: {10, 20, 30, 40} packs to 0x281E140A.
uint32_t Pack(const Px8& p) {
  uint32_t v;
  std::memcpy(&v, p.data(), 4);
  return v;
}

Px8 Unpack(uint32_t v) {
  Px8 p;
  std::memcpy(p.data(), &v, 4);
  return p;
}

// One expected blend: src laid over dst at the given opacity, with want as the destination
// afterwards, alpha included. The color field is the constant colour that the ColorBy modes blend
// towards.
template <typename C>
struct Case {
  uint32_t mode;
  C opacity;
  std::array<C, 4> color;
  std::array<C, 4> dst;
  std::array<C, 4> src;
  std::array<C, 4> want;
};
using Case8 = Case<uint8_t>;
using Case16 = Case<uint16_t>;

// The other width's opacity and colour are set to values that would change
// every result, so reading the wrong scale shows.
template <typename C>
BlendDesc DescOf(const Case<C>& c) {
  constexpr bool wide = sizeof(C) == 2;
  BlendDesc desc;
  desc.mode = c.mode;
  // An 8-bit case with opacity 128 gets opacity16 = 0, so a loop reading the wrong field would
  // blend nothing in. A case with opacity 0 gets 0xFFFF instead, since another 0 would hide the
  // mistake.
  const bool none = c.opacity == 0;
  desc.opacity8 = wide ? (none ? 0xFF : 0) : static_cast<uint8_t>(c.opacity);
  desc.opacity16 = wide ? c.opacity : (none ? 0xFFFF : 0);
  for (int i = 0; i < 4; ++i) {
    desc.color8[i] = wide ? static_cast<uint8_t>(0x5A + i) : static_cast<uint8_t>(c.color[i]);
    desc.color16[i] = wide ? c.color[i] : static_cast<uint16_t>(0x5A5A + i);
  }
  return desc;
}

constexpr Px8 kK8 = {10, 20, 30, 40};
constexpr Px8 kNone8 = {0, 0, 0, 0};
constexpr uint16_t M = 65535;
constexpr Px16 kNone16 = {0, 0, 0, 0};

// Results are truncated, not rounded. At opacity 128 an opaque source has weight 128, so Normal
// takes the second channel from 100 to (100 * 127 + 0 * 128) / 255 = 49. In the wrapping case 16 *
// 16 is 256, which gives a result alpha of 256 / 255 = 1, and the weight 256 / 1 no longer fits 8
// bits, so the colours stay. NormalLargerAlpha with alphas 100 and 50 divides 50 * 255 by the
// combined alpha 131 for a weight of 97, giving 200 * 97 / 255 = 76, yet stores the larger alpha,
// 100.
const Case8 kCases8[] = {
    // Normal: opaque over transparent, transparent source, nothing anywhere, half alpha, half opacity.
    {kBlendNormal, 255, kNone8, {10, 20, 30, 0}, {200, 100, 50, 255}, {200, 100, 50, 255}},
    {kBlendNormal, 255, kNone8, {10, 20, 30, 40}, {200, 100, 50, 0}, {10, 20, 30, 40}},
    {kBlendNormal, 255, kNone8, {10, 20, 30, 0}, {200, 100, 50, 0}, {10, 20, 30, 0}},
    {kBlendNormal, 255, kNone8, {0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},
    {kBlendNormal, 128, kNone8, {100, 100, 100, 255}, {200, 0, 255, 255}, {150, 49, 177, 255}},
    {kBlendNormal, 0, kNone8, {100, 100, 100, 255}, {200, 0, 255, 255}, {100, 100, 100, 255}},
    // The source weight is kept to 8 bits: 256 / 1 wraps to 0.
    {kBlendNormal, 16, kNone8, {10, 20, 30, 0}, {200, 100, 50, 16}, {10, 20, 30, 1}},
    {kBlendNormalKeepAlpha, 255, kNone8, {100, 100, 100, 200}, {200, 0, 255, 255}, {200, 0, 255, 200}},
    {kBlendDifference, 255, kNone8, {100, 200, 50, 255}, {150, 100, 50, 255}, {50, 100, 0, 255}},
    {kBlendLighten, 255, kNone8, {100, 200, 50, 255}, {150, 100, 50, 255}, {150, 200, 50, 255}},
    {kBlendDarken, 255, kNone8, {100, 200, 50, 255}, {150, 100, 50, 255}, {100, 100, 50, 255}},
    {kBlendMultiply, 255, kNone8, {255, 128, 0, 255}, {128, 128, 128, 255}, {128, 64, 0, 255}},
    {kBlendMultiply, 255, kNone8, {255, 128, 7, 255}, {255, 255, 255, 255}, {255, 128, 7, 255}},
    {kBlendAdd, 255, kNone8, {200, 100, 0, 255}, {100, 100, 255, 255}, {255, 200, 255, 255}},
    {kBlendSubtract, 255, kNone8, {200, 100, 0, 255}, {100, 100, 255, 255}, {100, 0, 0, 255}},
    {kBlendAnd, 255, kNone8, {0xF0, 0x0F, 0xAA, 255}, {0xCC, 0xCC, 0x55, 255}, {0xC0, 0x0C, 0x00, 255}},
    {kBlendOr, 255, kNone8, {0xF0, 0x0F, 0xAA, 255}, {0xCC, 0xCC, 0x55, 255}, {0xFC, 0xCF, 0xFF, 255}},
    {kBlendXor, 255, kNone8, {0xF0, 0x0F, 0xAA, 255}, {0xCC, 0xCC, 0x55, 255}, {0x3C, 0xC3, 0xFF, 255}},
    {kBlendScreen, 255, kNone8, {100, 0, 255, 255}, {0, 128, 255, 255}, {100, 128, 255, 255}},
    // Overlay switches on d at 127 / 128, Hard light on s.
    {kBlendOverlay, 255, kNone8, {127, 128, 0, 255}, {200, 200, 255, 255}, {199, 201, 0, 255}},
    {kBlendHardLight, 255, kNone8, {200, 200, 0, 255}, {127, 128, 255, 255}, {199, 201, 255, 255}},
    {kBlendSoftLight, 255, kNone8, {200, 100, 100, 255}, {120, 200, 27, 255}, {197, 138, 0, 255}},
    {kBlendDodge, 255, kNone8, {100, 200, 0, 255}, {100, 200, 255, 255}, {163, 255, 0, 255}},
    {kBlendBurn, 255, kNone8, {200, 100, 255, 255}, {200, 50, 0, 255}, {186, 0, 255, 255}},
    {kBlendOverOpaque, 255, kNone8, {0, 0, 0, 17}, {255, 255, 255, 128}, {128, 128, 128, 255}},
    // Premultiplied: an opaque source replaces, a half one adds to half the destination.
    {kBlendPremultipliedOverOpaque, 255, kNone8, {100, 100, 100, 0}, {50, 0, 128, 128}, {99, 49, 177, 255}},
    {kBlendPremultipliedOverOpaque, 255, kNone8, {100, 100, 100, 0}, {10, 200, 255, 255}, {10, 200, 255, 255}},
    {kBlendPremultipliedOverOpaque, 255, kNone8, {200, 200, 200, 0}, {255, 0, 0, 0}, {255, 200, 200, 255}},
    {kBlendCrossFade, 128, kNone8, {0, 0, 0, 0}, {255, 255, 255, 255}, {128, 128, 128, 128}},
    {kBlendCrossFade, 0, kNone8, {1, 2, 3, 4}, {255, 255, 255, 255}, {1, 2, 3, 4}},
    {kBlendColorByCoverage, 255, kK8, {100, 100, 100, 255}, {0, 0, 0, 255}, {10, 20, 30, 40}},
    {kBlendColorByCoverage, 255, kK8, {100, 100, 100, 255}, {0, 0, 0, 0}, {100, 100, 100, 255}},
    {kBlendCopyColor, 255, kNone8, {1, 2, 3, 4}, {5, 6, 7, 8}, {5, 6, 7, 4}},
    {kBlendCopy, 0, kNone8, {1, 2, 3, 4}, {5, 6, 7, 8}, {5, 6, 7, 8}},
    {kBlendNormalLargerAlpha, 255, kNone8, {0, 0, 0, 100}, {200, 200, 200, 50}, {76, 76, 76, 100}},
    // Over a transparent destination the weight 512 / 2 is held at the whole source,
    // and with nothing on either side there is no division by zero.
    {kBlendNormalLargerAlpha, 32, kNone8, {10, 20, 30, 0}, {200, 100, 50, 16}, {200, 100, 50, 16}},
    {kBlendNormalLargerAlpha, 255, kNone8, {10, 20, 30, 0}, {1, 2, 3, 0}, {10, 20, 30, 0}},
    {kBlendColorByAlpha, 255, kK8, {100, 100, 100, 200}, {0, 0, 0, 255}, {10, 20, 30, 40}},
    {kBlendColorByAlpha, 255, kK8, {100, 100, 100, 200}, {9, 9, 9, 0}, {100, 100, 100, 200}},
    {kBlendNothing, 255, kK8, {1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}},
    {5, 255, kK8, {1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}},
    {8, 255, kK8, {1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}},
    {10, 255, kK8, {1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}},
};

// The same rules on a scale of 65535, again truncating. Overlay switches between d = 32767, where
// 2 * 32767 * 40000 / 65535 gives 39999, and d = 32768, where 65535 less 2 * 32767 * 25535 / 65535
// gives 40001. Dodge divides by 65536 - s, which is 1 and not 0 at full source: 30000 * 65535 /
// 35536 gives 55325. In the premultiplied case with half alpha the destination keeps 1000 * 32767
// / 65535 = 499 and the source's 100 is added unscaled, giving 599. Opacity 0 stops Normal but not
// Copy or CopyColor.
const Case16 kCases16[] = {
    {kBlendNormal, M, kNone16, {1000, 2000, 3000, 0}, {50000, 40000, 30000, M}, {50000, 40000, 30000, M}},
    {kBlendNormal, M, kNone16, {1000, 2000, 3000, 4000}, {50000, 40000, 30000, 0}, {1000, 2000, 3000, 4000}},
    {kBlendNormal, M, kNone16, {0, 0, 0, M}, {M, M, M, 32768}, {32768, 32768, 32768, M}},
    {kBlendNormal, 32768, kNone16, {0, 0, 0, M}, {M, M, M, M}, {32768, 32768, 32768, M}},
    {kBlendNormal, 0, kNone16, {7, 8, 9, 10}, {M, M, M, M}, {7, 8, 9, 10}},
    {kBlendScreen, M, kNone16, {12345, 0, M, M}, {0, 32768, M, M}, {12345, 32768, M, M}},
    {kBlendMultiply, M, kNone16, {12345, 40000, 1, M}, {M, M, M, M}, {12345, 40000, 1, M}},
    {kBlendOverlay, M, kNone16, {32767, 32768, 0, M}, {40000, 40000, M, M}, {39999, 40001, 0, M}},
    {kBlendHardLight, M, kNone16, {40000, 40000, 0, M}, {32767, 32768, 0, M}, {39999, 40001, 0, M}},
    {kBlendSoftLight, M, kNone16, {30000, 40000, 0, M}, {M, 0, 100, M}, {30000, 25535, 0, M}},
    {kBlendDodge, M, kNone16, {30000, 40000, 0, M}, {30000, 40000, M, M}, {55325, M, 0, M}},
    {kBlendBurn, M, kNone16, {60000, M, 0, M}, {60000, 0, 0, M}, {59491, M, 0, M}},
    {kBlendDifference, M, kNone16, {0, M, 100, 0}, {M, 0, 100, M}, {M, M, 0, M}},
    {kBlendNormalLargerAlpha, M, kNone16, {0, 0, 0, 40000}, {50000, 50000, 50000, 20000}, {20923, 20923, 20923, 40000}},
    {kBlendNormalLargerAlpha, 32768, kNone16, {0, 0, 0, 0}, {50000, 40000, 30000, 20000}, {50000, 40000, 30000, 20000}},
    {kBlendColorByAlpha, M, {1000, 2000, 3000, 4000}, {M, M, M, M}, {0, 0, 0, 32768}, {33267, 33767, 34267, 34767}},
    {kBlendColorByCoverage, M, {1000, 2000, 3000, 4000}, {5, 5, 5, M}, {0, 0, 0, M}, {1000, 2000, 3000, 4000}},
    {kBlendCrossFade, 32768, kNone16, {0, 0, 0, 0}, {M, M, M, M}, {32768, 32768, 32768, 32768}},
    {kBlendPremultipliedOverOpaque, M, kNone16, {1000, 1000, 1000, 0}, {M, 0, 0, M}, {M, 0, 0, M}},
    {kBlendPremultipliedOverOpaque, M, kNone16, {1000, 1000, 1000, 0}, {100, 0, 0, 32768}, {599, 499, 499, M}},
    {kBlendOverOpaque, M, kNone16, {0, 0, 0, 0}, {M, M, M, 32768}, {32768, 32768, 32768, M}},
    {kBlendCopyColor, 0, kNone16, {1, 2, 3, 4}, {5, 6, 7, 8}, {5, 6, 7, 4}},
    {kBlendCopy, 0, kNone16, {1, 2, 3, 4}, {5, 6, 7, 8}, {5, 6, 7, 8}},
    {6, M, kNone16, {1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}},
};

// Each case runs in a span of three equal pixels, through the compositor's
// operation and through the reference.
TEST(BlendOps, ExpectedBytes8) {
  for (const Case8& c : kCases8) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " opacity " << int(c.opacity));
    SpanCompositor comp;
    comp.blendDesc = DescOf(c);
    comp.n = 3;
    std::vector<uint32_t> dst(3, Pack(c.dst)), src(3, Pack(c.src)), ref = dst;
    BlendOperation(c.mode, false)(comp, dst.data(), src.data());
    blend_pixel::ReferenceSpan32(comp.blendDesc, 3, ref.data(), src.data());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Unpack(dst[i]), c.want);
      EXPECT_EQ(Unpack(ref[i]), c.want);
    }
  }
}

TEST(BlendOps, ExpectedValues16) {
  for (const Case16& c : kCases16) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " opacity " << c.opacity);
    SpanCompositor comp;
    comp.blendDesc = DescOf(c);
    comp.n = 3;
    // Channels lie flat at this width, so pixel i starts at element 4 * i, while n still counts
    // pixels.
    std::vector<uint16_t> dst, src;
    for (int i = 0; i < 3; ++i) {
      dst.insert(dst.end(), c.dst.begin(), c.dst.end());
      src.insert(src.end(), c.src.begin(), c.src.end());
    }
    std::vector<uint16_t> ref = dst;
    BlendOperation(c.mode, true)(comp, dst.data(), src.data());
    blend_pixel::ReferenceSpan64(comp.blendDesc, 3, ref.data(), src.data());
    for (int i = 0; i < 3; ++i) {
      // The extra parentheses keep the commas inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ((Px16{dst[4 * i], dst[4 * i + 1], dst[4 * i + 2], dst[4 * i + 3]}), c.want);
      EXPECT_EQ((Px16{ref[4 * i], ref[4 * i + 1], ref[4 * i + 2], ref[4 * i + 3]}), c.want);
    }
  }
}

// kBlendModeCount is the first id past the end and must give a null pointer. Each id below it has
// an operation at both widths, which is why the loops over modes here call the result unchecked.
// Ids written as bare numbers, such as 5, count too: theirs leaves the destination as it was.
TEST(BlendOps, UnknownIdHasNoOperation) {
  EXPECT_EQ(BlendOperation(kBlendModeCount, false), nullptr);
  EXPECT_EQ(BlendOperation(kBlendModeCount, true), nullptr);
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
    EXPECT_NE(BlendOperation(mode, false), nullptr);
    EXPECT_NE(BlendOperation(mode, true), nullptr);
  }
}

// Every mode of the layer form leaves a pixel alone where both the
// destination alpha and the source coverage are 0.
TEST(BlendOps, LayerFormSkipsEmptyPixels) {
  const uint32_t layerModes[] = {9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 29, 4};
  for (uint32_t mode : layerModes) {
    SCOPED_TRACE(mode);
    SpanCompositor comp;
    comp.blendDesc.mode = mode;
    comp.blendDesc.opacity8 = 255;
    comp.blendDesc.opacity16 = M;
    comp.n = 1;
    // With both alphas 0, the combined alpha that divides the source weight would be 0 as well.
    // The hidden colours are set and differ, so any write to them shows.
    uint32_t d32 = 0x00112233u;
    uint32_t s32 = 0x00FFFFFFu;
    BlendOperation(mode, false)(comp, &d32, &s32);
    EXPECT_EQ(d32, 0x00112233u);
    uint16_t d64[4] = {1, 2, 3, 0};
    uint16_t s64[4] = {M, M, M, 0};
    BlendOperation(mode, true)(comp, d64, s64);
    EXPECT_EQ((Px16{d64[0], d64[1], d64[2], d64[3]}), (Px16{1, 2, 3, 0}));
  }
}

// Channel values that favour the extremes, where the arithmetic turns.
template <typename C>
C Channel(std::mt19937& rng) {
  constexpr uint32_t kMax = sizeof(C) == 1 ? 255 : 65535;
  constexpr uint32_t kHalf = sizeof(C) == 1 ? 128 : 32768;
  // Half of the draws go to edge values and half are spread over the whole range. At 8 bits case 2
  // gives 127 or 128, the two sides of the switch in Overlay and Hard light, and case 3 gives 1 or
  // 2.
  switch (rng() % 8) {
    case 0: return 0;
    case 1: return static_cast<C>(kMax);
    case 2: return static_cast<C>(kHalf - 1 + rng() % 2);
    case 3: return static_cast<C>(1 + rng() % 2);
    default: return static_cast<C>(rng() % (kMax + 1));
  }
}

// A description of the mode with opacity and colours drawn like channels.
BlendDesc RandomDesc(uint32_t mode, std::mt19937& rng) {
  BlendDesc desc;
  desc.mode = mode;
  desc.opacity8 = Channel<uint8_t>(rng);
  desc.opacity16 = Channel<uint16_t>(rng);
  for (int i = 0; i < 4; ++i) {
    desc.color8[i] = Channel<uint8_t>(rng);
    desc.color16[i] = Channel<uint16_t>(rng);
  }
  return desc;
}

// The compositor's loops (the vectorised ones included) against the
// reference over every mode, odd lengths and unaligned starts.
TEST(BlendOps, MatchesReferenceOnSeededRandomSpans) {
  std::mt19937 rng(20261216);
  // Length 0 has to write nothing. The lengths one off 16, 32 and 64 leave odd pixels beside whole
  // blocks of those sizes.
  const uint32_t lengths[] = {0, 1, 2, 3, 5, 7, 9, 15, 17, 31, 33, 63, 65, 1001};
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
    for (uint32_t length : lengths) {
      for (uint32_t offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " length " << length << " offset " << offset);
        const BlendDesc desc = RandomDesc(mode, rng);
        SpanCompositor comp;
        comp.blendDesc = desc;
        comp.n = length;

        // The destination ends with the span, while the source has one spare pixel because it may
        // start at pixel 1.
        std::vector<uint8_t> d8((length + offset) * 4), s8(length * 4 + 4);
        for (auto& v : d8) v = Channel<uint8_t>(rng);
        for (auto& v : s8) v = Channel<uint8_t>(rng);
        std::vector<uint32_t> dst(length + offset), src(length + 1);
        std::memcpy(src.data(), s8.data(), s8.size());
        // With length 0 and offset 0 the vectors are empty and data() may be null, which memcpy
        // must not be given even for 0 bytes.
        if (!d8.empty()) std::memcpy(dst.data(), d8.data(), d8.size());
        std::vector<uint32_t> ref = dst;
        // The source starts at offset % 2, so the two sides are not always aligned alike: offset 3
        // pairs destination pixel 3 with source pixel 1.
        BlendOperation(mode, false)(comp, dst.data() + offset, src.data() + offset % 2);
        blend_pixel::ReferenceSpan32(desc, length, ref.data() + offset, src.data() + offset % 2);
        EXPECT_EQ(dst, ref);

        std::vector<uint16_t> d16((length + offset) * 4), s16(length * 4 + 4);
        for (auto& v : d16) v = Channel<uint16_t>(rng);
        for (auto& v : s16) v = Channel<uint16_t>(rng);
        std::vector<uint16_t> ref16 = d16;
        BlendOperation(mode, true)(comp, d16.data() + 4 * offset, s16.data() + 4 * (offset % 2));
        blend_pixel::ReferenceSpan64(desc, length, ref16.data() + 4 * offset, s16.data() + 4 * (offset % 2));
        EXPECT_EQ(d16, ref16);
      }
    }
  }
}

// Every pair of 8-bit channel values, opaque on both sides, so the source
// weight equals the opacity: the fast loops' range limits would show here.
TEST(BlendOps, EveryChannelPairMatchesReference) {
  const uint8_t opacities[] = {0, 1, 127, 128, 254, 255};
  std::vector<uint32_t> src(65536);
  std::vector<uint32_t> initial(65536);
  // The low byte of i is the destination value and the high byte the source value, so 65536 pixels
  // meet each pair once per channel. Green inverts d and red inverts s, so mixed-up channels show:
  // i = 0x40C0 has d = 192 and s = 64, which blends 64 into 192 in blue, 64 into 63 in green and
  // 191 into 192 in red.
  for (uint32_t i = 0; i < 65536; ++i) {
    const uint32_t d = i & 0xFF;
    const uint32_t s = i >> 8;
    initial[i] = 0xFF000000u | d | ((255 - d) << 8) | (d << 16);
    src[i] = 0xFF000000u | s | (s << 8) | ((255 - s) << 16);
  }
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
    for (uint8_t opacity : opacities) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " opacity " << int(opacity));
      SpanCompositor comp;
      comp.blendDesc.mode = mode;
      comp.blendDesc.opacity8 = opacity;
      comp.n = 65536;
      std::vector<uint32_t> dst = initial;
      std::vector<uint32_t> ref = initial;
      BlendOperation(mode, false)(comp, dst.data(), src.data());
      blend_pixel::ReferenceSpan32(comp.blendDesc, 65536, ref.data(), src.data());
      ASSERT_EQ(dst, ref);
    }
  }
}

// Sources in runs of wholly clear, wholly opaque and mixed pixels, so the
// loops that skip or copy whole blocks meet block edges at every offset.
TEST(BlendOps, ClearAndOpaqueRunsMatchReference) {
  std::mt19937 rng(20261217);
  const uint32_t lengths[] = {1, 3, 7, 15, 16, 17, 31, 33, 4095};
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
    for (uint32_t length : lengths) {
      for (bool fullOpacity : {true, false}) {
        // One offset serves source and destination, and the pixels before it must come through
        // unchanged.
        const uint32_t offset = rng() % 4;
        SCOPED_TRACE(testing::Message() << "mode " << mode << " length " << length << " offset " << offset
                                        << " full " << fullOpacity);
        BlendDesc desc = RandomDesc(mode, rng);
        // Normal can copy opaque pixels outright just when the opacity is full as well, which
        // drawn opacities would give only now and then. The colours stay random.
        if (fullOpacity) {
          desc.opacity8 = 255;
          desc.opacity16 = M;
        }
        SpanCompositor comp;
        comp.blendDesc = desc;
        comp.n = length;
        std::vector<uint32_t> src(length + offset), dst(length + offset);
        std::vector<uint16_t> src16(4 * (length + offset)), dst16(4 * (length + offset));
        // The inner loop alone advances i, and a run that would pass the end is cut there. Runs
        // are 1 to 40 pixels long, of kind 0 (clear), 1 (opaque) or 2 (mixed), the same kind at
        // both widths.
        for (uint32_t i = 0; i < length + offset;) {
          const uint32_t run = 1 + rng() % 40;
          const uint32_t kind = rng() % 3;
          for (uint32_t k = 0; k < run && i < length + offset; ++k, ++i) {
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : Channel<uint8_t>(rng);
            // Colours are random even under alpha 0, so a clear pixel that is copied instead of
            // skipped shows up.
            src[i] = (rng() & 0x00FFFFFFu) | (alpha << 24);
            dst[i] = rng();
            for (int c = 0; c < 3; ++c) src16[4 * i + c] = Channel<uint16_t>(rng);
            src16[4 * i + 3] = kind == 0 ? 0 : kind == 1 ? M : Channel<uint16_t>(rng);
            for (int c = 0; c < 4; ++c) dst16[4 * i + c] = Channel<uint16_t>(rng);
          }
        }
        std::vector<uint32_t> ref = dst;
        BlendOperation(mode, false)(comp, dst.data() + offset, src.data() + offset);
        blend_pixel::ReferenceSpan32(desc, length, ref.data() + offset, src.data() + offset);
        ASSERT_EQ(dst, ref);
        std::vector<uint16_t> ref16 = dst16;
        BlendOperation(mode, true)(comp, dst16.data() + 4 * offset, src16.data() + 4 * offset);
        blend_pixel::ReferenceSpan64(desc, length, ref16.data() + 4 * offset, src16.data() + 4 * offset);
        ASSERT_EQ(dst16, ref16);
      }
    }
  }
}

// The 8-bit loops take the source weight's quotient in single precision:
// for every numerator below 2^16 and divisor up to 255 it truncates to the
// integer quotient.
TEST(BlendOps, SinglePrecisionQuotientIsExactForEightBitWeights) {
  // Both numbers are exact as floats, so only the division rounds. The delicate case is a quotient
  // just below a whole number: 65534 / 255 is about 256.996 and must give 256. Such a quotient
  // misses the next integer by at least 1 / a, far more than the rounding error at this size.
  for (int32_t a = 1; a <= 255; ++a) {
    for (int32_t x = 0; x < 65536; ++x) {
      ASSERT_EQ(static_cast<int32_t>(static_cast<float>(x) / static_cast<float>(a)), x / a) << x << " / " << a;
    }
  }
}

// Division by 255 as a multiply and shift is exact over every product sum the
// 8-bit operations form.
TEST(BlendOps, DivideBy255RuleIsExact) {
  // The bound, 64770, is 2 * 127 * 255, the largest doubled product in Overlay and Hard light,
  // whose switch at 128 keeps one factor at 127 or less.
  for (int64_t x = 0; x <= 2 * 255 * 127; ++x) ASSERT_EQ(blend_pixel::Scale<uint8_t>::Div(x), x / 255) << x;
}

}  // namespace
