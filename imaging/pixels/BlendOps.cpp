/*
 * Picks the span function for a blend mode from two tables built at compile time, one per span
 * width, so the choice costs one lookup per span operation. Modes that change nothing get an empty
 * function, plain copy gets memcpy, and the rest go to blend_kernels::Run with mode and width
 * fixed as template arguments. A separate query tells which modes leave the destination alone
 * under a transparent source.
 */
#include "imaging/pixels/BlendOps.h"

#include "imaging/pixels/BlendKernels.h"
#include "imaging/pixels/BlendMode.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

void Unchanged(const SpanCompositor&, void*, const void*) {}

// Every operation that changes pixels runs in its vector loop, which takes
// the whole span (BlendKernels.cpp).
template <bool Wide, uint32_t Mode>
void KernelSpan(const SpanCompositor& c, void* dst, const void* src) {
  const BlendDesc& desc = c.blendDesc;
  const blend_kernels::Inputs in =
      Wide ? blend_kernels::Inputs{desc.opacity16, {desc.color16[0], desc.color16[1], desc.color16[2], desc.color16[3]}}
           : blend_kernels::Inputs{desc.opacity8, {desc.color8[0], desc.color8[1], desc.color8[2], desc.color8[3]}};
  blend_kernels::Run(Mode, Wide, static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), in, c.n);
}

// An empty call may come with empty spans.
template <bool Wide>
void CopySpan(const SpanCompositor& c, void* dst, const void* src) {
  if (c.n != 0) std::memcpy(dst, src, size_t{c.n} * (Wide ? 8 : 4));
}

template <bool Wide, uint32_t Mode>
constexpr SpanBlendFn Choose() {
  // These ids get a callable no-op, so a null from BlendOperation means only that the id lies
  // outside the table.
  if constexpr (Mode == 0 || (Mode >= 5 && Mode <= 8) || Mode == 10) return &Unchanged;
  else if constexpr (Mode == kBlendCopy) return &CopySpan<Wide>;
  else return &KernelSpan<Wide, Mode>;
}

// The pack counts up from 0, so the entry at index i is the function of mode i.
template <bool Wide, size_t... Modes>
constexpr std::array<SpanBlendFn, kBlendModeCount> Build(std::index_sequence<Modes...>) {
  return {Choose<Wide, Modes>()...};
}

constexpr auto kOps32 = Build<false>(std::make_index_sequence<kBlendModeCount>());
constexpr auto kOps64 = Build<true>(std::make_index_sequence<kBlendModeCount>());

}  // namespace

SpanBlendFn BlendOperation(uint32_t mode, bool wideSpans) {
  if (mode >= kBlendModeCount) return nullptr;
  return wideSpans ? kOps64[mode] : kOps32[mode];
}

bool TransparentSourceKeepsDestination(uint32_t mode) {
  if (mode >= kBlendModeCount) return false;
  // The false cases write even at source alpha 0: the two over-opaque modes set alpha to 255, the
  // cross fade weighs by opacity alone, and the copies never look at source alpha.
  switch (mode) {
    case kBlendOverOpaque:
    case kBlendPremultipliedOverOpaque:
    case kBlendCrossFade:
    case kBlendCopyColor:
    case kBlendCopy: return false;
    default: return true;
  }
}
