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

inline uint32_t Div255(uint32_t x) { return (x * 32897u) >> 23; }

// Normal (and Normal keeping the destination alpha) on 32-bit spans, shaped
// so the compiler vectorises it: whole pixels in u32 lanes, no branch, and
// the one true division done in single precision. With a numerator below
// 2^16 and a divisor of 1 to 255 the rounding error stays under 1/a, so the
// truncated quotient equals the integer one. Where the processor has AVX2
// the loader picks a build of it with eight lanes and native 32-bit multiplies.
template <bool SetAlpha>
__attribute__((target_clones("avx2", "default"))) void NormalSpan32(const SpanCompositor& c, void* dst, const void* src) {
  auto* __restrict d = static_cast<uint32_t*>(dst);
  const auto* __restrict s = static_cast<const uint32_t*>(src);
  const uint32_t o = c.blendDesc.opacity8;
  const uint32_t n = c.n;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t dp = d[i];
    const uint32_t sp = s[i];
    const uint32_t dA = dp >> 24;
    const uint32_t coverage = (sp >> 24) * o;
    const uint32_t w = Div255(coverage);
    const uint32_t a = (dA - Div255(dA * w) + w) & 0xFF;
    const uint32_t divisor = a + static_cast<uint32_t>(a == 0);
    // Signed conversions and a mask select keep the loop free of branches.
    const float quotient = static_cast<float>(static_cast<int32_t>(coverage)) /
                           static_cast<float>(static_cast<int32_t>(divisor));
    const uint32_t t = static_cast<uint32_t>(static_cast<int32_t>(quotient)) & 0xFF;
    const uint32_t keep = 255 - t;
    const uint32_t b = Div255((sp & 0xFF) * t + (dp & 0xFF) * keep);
    const uint32_t g = Div255(((sp >> 8) & 0xFF) * t + ((dp >> 8) & 0xFF) * keep);
    const uint32_t r = Div255(((sp >> 16) & 0xFF) * t + ((dp >> 16) & 0xFF) * keep);
    const uint32_t blended = b | (g << 8) | (r << 16) | ((SetAlpha ? a : dA) << 24);
    const uint32_t unchanged = 0u - static_cast<uint32_t>(a == 0);
    d[i] = (dp & unchanged) | (blended & ~unchanged);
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

constexpr bool IsNoOperation(uint32_t mode) { return mode == 0 || (mode >= 5 && mode <= 8) || mode == 10; }

constexpr std::array<SpanBlendFn, kBlendModeCount> Build32() {
  auto table = Table32(std::make_index_sequence<kBlendModeCount>());
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode)
    if (IsNoOperation(mode)) table[mode] = &Unchanged;
  table[kBlendNormal] = &NormalSpan32<true>;
  table[kBlendNormalKeepAlpha] = &NormalSpan32<false>;
  table[kBlendCopy] = &CopySpan32;
  return table;
}

constexpr std::array<SpanBlendFn, kBlendModeCount> Build64() {
  auto table = Table64(std::make_index_sequence<kBlendModeCount>());
  for (uint32_t mode = 0; mode < kBlendModeCount; ++mode)
    if (IsNoOperation(mode)) table[mode] = &Unchanged;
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
