#include "imaging/pixels/BlendOps.h"

#include "imaging/pixels/BlendKernels.h"
#include "imaging/pixels/BlendPixel.h"

#include <algorithm>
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

// A u32 as a double through the signed conversion, which vectorises where
// the unsigned one does not.
inline double WideDouble(uint32_t n) { return static_cast<double>(static_cast<int32_t>(n ^ 0x80000000u)) + 2147483648.0; }

// One pixel word of a span width: a BGRA u32 of bytes or four u16 in a u64.
// The source weight's division is done in floating point so it vectorises:
// with the numerator below 2^16 (2^32) and a divisor of 1 to 255 (65535) the
// rounding error of a single (double) precision quotient stays under 1/a, so
// the truncated quotient equals the integer one.
struct Pixel32 {
  using Word = uint32_t;
  static constexpr uint32_t kMax = 255;
  static constexpr int kBits = 8;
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
  static uint32_t Div(uint32_t x) { return Div65535(x); }
  static uint32_t Quotient(uint32_t n, uint32_t a) {
    return static_cast<uint32_t>(static_cast<int32_t>(WideDouble(n) / static_cast<double>(static_cast<int32_t>(a))));
  }
};

// What an operation reads of the blend description, at the span's width.
using BlendInputs = blend_kernels::Inputs;

template <typename P>
BlendInputs InputsOf(const BlendDesc& desc) {
  if constexpr (P::kMax == 255) return {desc.opacity8, {desc.color8[0], desc.color8[1], desc.color8[2], desc.color8[3]}};
  else return {desc.opacity16, {desc.color16[0], desc.color16[1], desc.color16[2], desc.color16[3]}};
}

// Channel c (0 blue to 3 alpha) of a pixel word, and a word from four channels.
template <typename P>
inline uint32_t Ch(typename P::Word word, int c) {
  return static_cast<uint32_t>(word >> (c * P::kBits)) & P::kMax;
}

template <typename P>
constexpr typename P::Word Pack(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  using Word = typename P::Word;
  return static_cast<Word>(b) | (static_cast<Word>(g) << P::kBits) | (static_cast<Word>(r) << (2 * P::kBits)) |
         (static_cast<Word>(a) << (3 * P::kBits));
}

// The mask select that keeps a pixel whose new alpha is 0.
template <typename P>
inline typename P::Word KeepWhere(bool keep, typename P::Word old, typename P::Word blended) {
  using Word = typename P::Word;
  const Word mask = Word{0} - static_cast<Word>(keep);
  return (old & mask) | (blended & ~mask);
}

// Steps 1 to 4 of the layer form: the new alpha a and the source weight t.
// a never exceeds the channel maximum and is at least the coverage, so the
// quotient stays below twice the maximum.
template <typename P>
inline void LayerWeights(uint32_t o, uint32_t dA, uint32_t sA, uint32_t& a, uint32_t& t) {
  const uint32_t coverage = sA * o;
  const uint32_t w = P::Div(coverage);
  a = (dA - P::Div(dA * w) + w) & P::kMax;
  t = P::Quotient(coverage, a + static_cast<uint32_t>(a == 0)) & P::kMax;
}

// The operations with a Highway loop in BlendKernels.cpp: the layer-form
// modes, which skip wholly clear source vectors and take short forms for
// wholly opaque sources and destinations themselves, over-opaque,
// cross-fade, copy-colour and colour-by-alpha. Colour-by-coverage and
// Normal with the larger alpha keep the compiler-vectorised loop below.
template <typename P, uint32_t Mode>
void KernelSpan(const SpanCompositor& c, void* dst, const void* src) {
  blend_kernels::Run(Mode, P::kMax == 65535, static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src),
                     InputsOf<P>(c.blendDesc), c.n);
}

struct ColorByCoverageOp {
  static constexpr bool kSkipsClearSource = true;
  static constexpr bool kCopiesOpaqueSource = false;
  template <typename P>
  static typename P::Word Apply(typename P::Word dp, typename P::Word sp, const BlendInputs& in) {
    constexpr uint32_t M = P::kMax;
    uint32_t a;
    uint32_t t;
    LayerWeights<P>(in.o, Ch<P>(dp, 3), Ch<P>(sp, 3), a, t);
    uint32_t out[4];
    for (int c = 0; c < 4; ++c) out[c] = P::Div(in.k[c] * t + Ch<P>(dp, c) * (M - t));
    return KeepWhere<P>(a == 0, dp, Pack<P>(out[0], out[1], out[2], out[3]));
  }
};

// The weight can pass the channel maximum at 8 bits over a nearly
// transparent destination; it never means more than the whole source.
struct NormalLargerAlphaOp {
  static constexpr bool kSkipsClearSource = false;
  static constexpr bool kCopiesOpaqueSource = false;
  template <typename P>
  static typename P::Word Apply(typename P::Word dp, typename P::Word sp, const BlendInputs& in) {
    constexpr uint32_t M = P::kMax;
    const uint32_t dA = Ch<P>(dp, 3);
    const uint32_t sA = Ch<P>(sp, 3);
    uint32_t weight = in.o * sA;
    uint32_t k = P::Div(weight);
    if constexpr (M == 65535) {
      const bool below = dA <= sA;
      weight = below ? in.o * M : weight;
      k = below ? in.o : k;
    }
    const uint32_t a = dA - P::Div(dA * k) + k;
    const uint32_t q = P::Quotient(weight, a + static_cast<uint32_t>(a == 0));
    const uint32_t t = q < M ? q : M;
    uint32_t out[3];
    for (int c = 0; c < 3; ++c) out[c] = P::Div(Ch<P>(sp, c) * t + Ch<P>(dp, c) * (M - t));
    const uint32_t alpha = dA > sA ? dA : sA;
    const typename P::Word kept = Pack<P>(Ch<P>(dp, 0), Ch<P>(dp, 1), Ch<P>(dp, 2), alpha);
    return KeepWhere<P>(a == 0, kept, Pack<P>(out[0], out[1], out[2], alpha));
  }
};

// One loop for all the hand-shaped operations, written so the compiler
// vectorises it: whole pixels in integer lanes, no branch. Where the
// processor has AVX2 the loader picks a build with eight lanes and native
// 32-bit multiplies. Kept a function of its own so that no caller's code
// changes how it is vectorised.
template <typename P, typename Op>
__attribute__((target_clones("avx2", "default"), noinline)) void BlendRun(uint8_t* dst, const uint8_t* src,
                                                                         const BlendInputs& in, uint32_t n) {
  using Word = typename P::Word;
  auto* __restrict d = dst;
  const auto* __restrict s = src;
  for (uint32_t i = 0; i < n; ++i) {
    Word dp;
    Word sp;
    std::memcpy(&dp, d + size_t{i} * sizeof(Word), sizeof(Word));
    std::memcpy(&sp, s + size_t{i} * sizeof(Word), sizeof(Word));
    const Word result = Op::template Apply<P>(dp, sp, in);
    std::memcpy(d + size_t{i} * sizeof(Word), &result, sizeof(Word));
  }
}

// What a block of source pixels is: all of alpha 0, all of full alpha, or mixed.
enum class BlockKind { kClear, kOpaque, kMixed };

// The block is read as 64-bit words, two 32-bit pixels or one 64-bit pixel
// each. Busy pixels show a mixed block in its first word, so that one is
// looked at alone before the whole block is.
template <typename P, uint32_t kPixels>
inline BlockKind KindOfBlock(const uint8_t* s) {
  constexpr uint64_t kAlpha = P::kMax == 255 ? 0xFF000000FF000000ull : 0xFFFF000000000000ull;
  constexpr uint32_t kWords = kPixels * sizeof(typename P::Word) / sizeof(uint64_t);
  uint64_t words[kWords];
  std::memcpy(words, s, sizeof words);
  const uint64_t first = words[0] & kAlpha;
  if (first != 0 && first != kAlpha) return BlockKind::kMixed;
  uint64_t all = kAlpha;
  uint64_t any = 0;
  for (uint32_t k = 0; k < kWords; ++k) {
    all &= words[k];
    any |= words[k];
  }
  if ((any & kAlpha) == 0) return BlockKind::kClear;
  return all == kAlpha ? BlockKind::kOpaque : BlockKind::kMixed;
}

// Pixels begin to end, all of one kind: blended, copied or left alone.
template <typename P, typename Op>
void FinishRun(BlockKind kind, uint8_t* d, const uint8_t* s, const BlendInputs& in, uint32_t begin, uint32_t end) {
  constexpr size_t kBytes = sizeof(typename P::Word);
  if (kind == BlockKind::kMixed) BlendRun<P, Op>(d + begin * kBytes, s + begin * kBytes, in, end - begin);
  else if (kind == BlockKind::kOpaque) std::memcpy(d + begin * kBytes, s + begin * kBytes, (end - begin) * kBytes);
}

// Layers are mostly wholly clear or wholly opaque: such blocks are skipped
// or copied where the operation allows, and the runs of mixed blocks
// between them are blended whole.
template <typename P, typename Op>
void WordSpan(const SpanCompositor& c, void* dst, const void* src) {
  using Word = typename P::Word;
  auto* d = static_cast<uint8_t*>(dst);
  const auto* s = static_cast<const uint8_t*>(src);
  const BlendInputs in = InputsOf<P>(c.blendDesc);
  const uint32_t n = c.n;
  // Pixels from runStart on are of one kind; the run is done when a block of
  // another kind comes.
  uint32_t runStart = 0;
  if constexpr (Op::kSkipsClearSource) {
    constexpr uint32_t kBlock = 16;
    const bool copiesOpaque = Op::kCopiesOpaqueSource && in.o == P::kMax;
    BlockKind run = BlockKind::kMixed;
    uint32_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
      BlockKind kind = KindOfBlock<P, kBlock>(s + size_t{i} * sizeof(Word));
      if (kind == BlockKind::kOpaque && !copiesOpaque) kind = BlockKind::kMixed;
      if (kind == run) continue;
      FinishRun<P, Op>(run, d, s, in, runStart, i);
      runStart = i;
      run = kind;
    }
    if (run != BlockKind::kMixed) {
      FinishRun<P, Op>(run, d, s, in, runStart, i);
      runStart = i;
    }
  }
  if (runStart < n) BlendRun<P, Op>(d + size_t{runStart} * sizeof(Word), s + size_t{runStart} * sizeof(Word), in, n - runStart);
}

// An empty call may come with empty spans.
template <typename P>
void CopySpan(const SpanCompositor& c, void* dst, const void* src) {
  if (c.n != 0) std::memcpy(dst, src, size_t{c.n} * sizeof(typename P::Word));
}

// Premultiplied-over and, at 16 bits, Dodge and Burn keep the plain
// per-pixel loop: the first wraps on sources brighter than their alpha as
// its arithmetic says, the others need quotients up to 2^32 that the vector
// units cannot floor under strict floating-point rules.
template <typename P, uint32_t Mode>
constexpr SpanBlendFn Choose() {
  constexpr bool kWide = P::kMax == 65535;
  if constexpr (Mode == 0 || (Mode >= 5 && Mode <= 8) || Mode == 10) return &Unchanged;
  else if constexpr (Mode == kBlendCopy) return &CopySpan<P>;
  else if constexpr (Mode == kBlendOverOpaque) return &KernelSpan<P, kBlendOverOpaque>;
  else if constexpr (Mode == kBlendCrossFade) return &KernelSpan<P, kBlendCrossFade>;
  else if constexpr (Mode == kBlendColorByCoverage) return &WordSpan<P, ColorByCoverageOp>;
  else if constexpr (Mode == kBlendCopyColor) return &KernelSpan<P, kBlendCopyColor>;
  else if constexpr (Mode == kBlendNormalLargerAlpha) return &WordSpan<P, NormalLargerAlphaOp>;
  else if constexpr (Mode == kBlendColorByAlpha) return &KernelSpan<P, kBlendColorByAlpha>;
  else if constexpr (Mode == kBlendPremultipliedOverOpaque || (kWide && (Mode == kBlendDodge || Mode == kBlendBurn))) {
    if constexpr (kWide) return &ModeSpan64<Mode>;
    else return &ModeSpan32<Mode>;
  } else {
    return &KernelSpan<P, Mode>;
  }
}

template <typename P, size_t... Modes>
constexpr std::array<SpanBlendFn, kBlendModeCount> Build(std::index_sequence<Modes...>) {
  return {Choose<P, Modes>()...};
}

constexpr auto kOps32 = Build<Pixel32>(std::make_index_sequence<kBlendModeCount>());
constexpr auto kOps64 = Build<Pixel64>(std::make_index_sequence<kBlendModeCount>());

}  // namespace

SpanBlendFn BlendOperation(uint32_t mode, bool wideSpans) {
  if (mode >= kBlendModeCount) return nullptr;
  return wideSpans ? kOps64[mode] : kOps32[mode];
}

bool TransparentSourceKeepsDestination(uint32_t mode) {
  if (mode >= kBlendModeCount) return false;
  switch (mode) {
    case kBlendOverOpaque:
    case kBlendPremultipliedOverOpaque:
    case kBlendCrossFade:
    case kBlendCopyColor:
    case kBlendCopy: return false;
    default: return true;
  }
}
