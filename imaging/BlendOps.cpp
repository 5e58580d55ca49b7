#include "imaging/BlendOps.h"

#include "imaging/BlendPixel.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

template <uint32_t Mode>
void ModeSpan32(const SpanCompositor& c, void* dst, const void* src) {
  const auto in = blend_pixel::InputsOf8(c.blendDesc);
  auto* d = static_cast<uint32_t*>(dst);
  const auto* s = static_cast<const uint32_t*>(src);
  for (uint32_t i = 0; i < c.n; ++i) {
    uint8_t dp[4];
    uint8_t sp[4];
    std::memcpy(dp, &d[i], 4);
    std::memcpy(sp, &s[i], 4);
    blend_pixel::BlendPixel<uint8_t>(Mode, in, dp, sp);
    std::memcpy(&d[i], dp, 4);
  }
}

template <uint32_t Mode>
void ModeSpan64(const SpanCompositor& c, void* dst, const void* src) {
  const auto in = blend_pixel::InputsOf16(c.blendDesc);
  auto* d = static_cast<uint16_t*>(dst);
  const auto* s = static_cast<const uint16_t*>(src);
  for (uint32_t i = 0; i < c.n; ++i) blend_pixel::BlendPixel<uint16_t>(Mode, in, d + 4 * i, s + 4 * i);
}

void Unchanged(const SpanCompositor&, void*, const void*) {}

// Exact floor(x / 255) for x below 66299 and floor(x / 65535) for every
// 32-bit x up to 65535^2, the ranges the products below stay in.
inline uint32_t Div255(uint32_t x) { return (x * 32897u) >> 23; }
inline uint32_t Div65535(uint32_t x) { return (x + 1 + (x >> 16)) >> 16; }

// One pixel word of a span width: a BGRA u32 of bytes or four u16 in a u64.
// The source weight's division is done in floating point so it vectorises:
// with the numerator below 2^16 (2^32) and a divisor of 1 to 255 (65535) the
// rounding error of a single (double) precision quotient stays under 1/a, so
// the truncated quotient equals the integer one.
struct Pixel32 {
  using Word = uint32_t;
  static constexpr uint32_t kMax = 255;
  static constexpr int kBits = 8;
  static uint32_t Opacity(const BlendDesc& desc) { return desc.opacity8; }
  static uint32_t Div(uint32_t x) { return Div255(x); }
  static uint32_t Quotient(uint32_t n, uint32_t a) {
    const float q = static_cast<float>(static_cast<int32_t>(n)) / static_cast<float>(static_cast<int32_t>(a));
    return static_cast<uint32_t>(static_cast<int32_t>(q));
  }
};

struct Pixel64 {
  using Word = uint64_t;
  static constexpr uint32_t kMax = 65535;
  static constexpr int kBits = 16;
  static uint32_t Opacity(const BlendDesc& desc) { return desc.opacity16; }
  static uint32_t Div(uint32_t x) { return Div65535(x); }
  static uint32_t Quotient(uint32_t n, uint32_t a) {
    // The signed conversion vectorises where the unsigned one does not.
    const double wide = static_cast<double>(static_cast<int32_t>(n ^ 0x80000000u)) + 2147483648.0;
    return static_cast<uint32_t>(static_cast<int32_t>(wide / static_cast<double>(static_cast<int32_t>(a))));
  }
};

// The per-channel function of a layer-form mode, written without branches
// so that whole spans vectorise.
template <uint32_t Mode, typename P>
inline uint32_t LayerChannel(uint32_t d, uint32_t s) {
  constexpr uint32_t M = P::kMax;
  constexpr uint32_t half = (M + 1) / 2;
  if constexpr (Mode == kBlendDifference) return d > s ? d - s : s - d;
  else if constexpr (Mode == kBlendLighten) return d > s ? d : s;
  else if constexpr (Mode == kBlendDarken) return d < s ? d : s;
  else if constexpr (Mode == kBlendMultiply) return P::Div(s * d);
  else if constexpr (Mode == kBlendAdd) return d + s < M ? d + s : M;
  else if constexpr (Mode == kBlendSubtract) return d > s ? d - s : 0;
  else if constexpr (Mode == kBlendAnd) return d & s;
  else if constexpr (Mode == kBlendOr) return d | s;
  else if constexpr (Mode == kBlendXor) return d ^ s;
  else if constexpr (Mode == kBlendScreen) return M - P::Div((M - s) * (M - d));
  else if constexpr (Mode == kBlendOverlay) return d < half ? P::Div(2 * d * s) : M - P::Div(2 * (M - d) * (M - s));
  else if constexpr (Mode == kBlendHardLight) return s < half ? P::Div(2 * s * d) : M - 2 * P::Div((M - s) * (M - d));
  else if constexpr (Mode == kBlendSoftLight) return d < half ? P::Div(s * d) : P::Div((M - s) * (M - d));
  else return s;  // Normal and Normal keeping the destination alpha
}

// The layer-form modes, shaped so the compiler vectorises them: whole pixels
// in integer lanes, no branch, a mask select for the pixels left alone.
// Where the processor has AVX2 the loader picks a build with eight lanes and
// native 32-bit multiplies.
template <typename P, uint32_t Mode>
__attribute__((target_clones("avx2", "default"))) void LayerSpan(const SpanCompositor& c, void* dst, const void* src) {
  using Word = typename P::Word;
  constexpr uint32_t M = P::kMax;
  constexpr int kAlphaShift = 3 * P::kBits;
  constexpr bool kSetsAlpha = Mode == kBlendDifference || Mode == kBlendNormal;
  auto* __restrict d = static_cast<uint8_t*>(dst);
  const auto* __restrict s = static_cast<const uint8_t*>(src);
  const uint32_t o = P::Opacity(c.blendDesc);
  const uint32_t n = c.n;
  for (uint32_t i = 0; i < n; ++i) {
    Word dp;
    Word sp;
    std::memcpy(&dp, d + size_t{i} * sizeof(Word), sizeof(Word));
    std::memcpy(&sp, s + size_t{i} * sizeof(Word), sizeof(Word));
    const uint32_t dA = static_cast<uint32_t>(dp >> kAlphaShift);
    const uint32_t coverage = static_cast<uint32_t>(sp >> kAlphaShift) * o;
    const uint32_t w = P::Div(coverage);
    const uint32_t a = (dA - P::Div(dA * w) + w) & M;
    const uint32_t t = P::Quotient(coverage, a + static_cast<uint32_t>(a == 0)) & M;
    const uint32_t keep = M - t;
    Word blended = static_cast<Word>(kSetsAlpha ? a : dA) << kAlphaShift;
    for (int shift = 0; shift < kAlphaShift; shift += P::kBits) {
      const uint32_t dc = static_cast<uint32_t>(dp >> shift) & M;
      const uint32_t f = LayerChannel<Mode, P>(dc, static_cast<uint32_t>(sp >> shift) & M);
      blended |= static_cast<Word>(P::Div(f * t + dc * keep)) << shift;
    }
    const Word unchanged = Word{0} - static_cast<Word>(a == 0);
    const Word result = (dp & unchanged) | (blended & ~unchanged);
    std::memcpy(d + size_t{i} * sizeof(Word), &result, sizeof(Word));
  }
}

// An empty call may come with empty spans.
void CopySpan32(const SpanCompositor& c, void* dst, const void* src) {
  if (c.n != 0) std::memcpy(dst, src, size_t{c.n} * 4);
}

void CopySpan64(const SpanCompositor& c, void* dst, const void* src) {
  if (c.n != 0) std::memcpy(dst, src, size_t{c.n} * 8);
}

template <size_t... Modes>
constexpr std::array<SpanBlendFn, kBlendModeCount> Table32(std::index_sequence<Modes...>) {
  return {&ModeSpan32<Modes>...};
}

template <size_t... Modes>
constexpr std::array<SpanBlendFn, kBlendModeCount> Table64(std::index_sequence<Modes...>) {
  return {&ModeSpan64<Modes>...};
}

// Soft light is a layer-form mode only at 16 bits per channel.
template <typename P>
constexpr void SetLayerModes(std::array<SpanBlendFn, kBlendModeCount>& table) {
  table[kBlendDifference] = &LayerSpan<P, kBlendDifference>;
  table[kBlendNormal] = &LayerSpan<P, kBlendNormal>;
  table[kBlendLighten] = &LayerSpan<P, kBlendLighten>;
  table[kBlendDarken] = &LayerSpan<P, kBlendDarken>;
  table[kBlendMultiply] = &LayerSpan<P, kBlendMultiply>;
  table[kBlendAdd] = &LayerSpan<P, kBlendAdd>;
  table[kBlendSubtract] = &LayerSpan<P, kBlendSubtract>;
  table[kBlendAnd] = &LayerSpan<P, kBlendAnd>;
  table[kBlendOr] = &LayerSpan<P, kBlendOr>;
  table[kBlendXor] = &LayerSpan<P, kBlendXor>;
  table[kBlendScreen] = &LayerSpan<P, kBlendScreen>;
  table[kBlendOverlay] = &LayerSpan<P, kBlendOverlay>;
  table[kBlendHardLight] = &LayerSpan<P, kBlendHardLight>;
  table[kBlendNormalKeepAlpha] = &LayerSpan<P, kBlendNormalKeepAlpha>;
  if constexpr (P::kMax == 65535) table[kBlendSoftLight] = &LayerSpan<P, kBlendSoftLight>;
}

constexpr bool IsNoOperation(uint32_t mode) { return mode == 0 || (mode >= 5 && mode <= 8) || mode == 10; }

constexpr std::array<SpanBlendFn, kBlendModeCount> Build32() {
  auto table = Table32(std::make_index_sequence<kBlendModeCount>());
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode)
    if (IsNoOperation(mode)) table[mode] = &Unchanged;
  SetLayerModes<Pixel32>(table);
  table[kBlendCopy] = &CopySpan32;
  return table;
}

constexpr std::array<SpanBlendFn, kBlendModeCount> Build64() {
  auto table = Table64(std::make_index_sequence<kBlendModeCount>());
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode)
    if (IsNoOperation(mode)) table[mode] = &Unchanged;
  SetLayerModes<Pixel64>(table);
  table[kBlendCopy] = &CopySpan64;
  return table;
}

constexpr std::array<SpanBlendFn, kBlendModeCount> kOps32 = Build32();
constexpr std::array<SpanBlendFn, kBlendModeCount> kOps64 = Build64();

}  // namespace

SpanBlendFn BlendOperation(uint32_t mode, bool wideSpans) {
  if (mode >= kBlendModeCount) return nullptr;
  return wideSpans ? kOps64[mode] : kOps32[mode];
}
