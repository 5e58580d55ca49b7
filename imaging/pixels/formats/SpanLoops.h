// Span loops built pixel by pixel from a format's accessors: the conversions
// of the formats without a faster loop, and the reference for those with one.
#pragma once

#include "imaging/pixels/SpanConverters.h"
#include "imaging/pixels/formats/FormatAccess.h"

#include <cstddef>

namespace formats {

// The span starts at 0 for the pixel run.x, so it needs room for run.n words whatever the offset
// in the row.
template <typename F>
void Fetch32(const SpanCompositor& run, void* span) {
  auto* out = static_cast<uint32_t*>(span);
  for (uint32_t k = 0, n = run.n; k < n; ++k) out[k] = F::Read32(run, run.x + k);
}
template <typename F>
void Fetch64(const SpanCompositor& run, void* span) {
  auto* out = static_cast<uint16_t*>(span);
  // Four u16 a pixel; k is widened before the product, which would wrap in 32 bits from k = 2^30
  // on.
  for (uint32_t k = 0, n = run.n; k < n; ++k) F::Read64(run, run.x + k, out + 4 * size_t{k});
}
// The indices are pixel positions as Read32 takes them: run.x is not added, unlike in Fetch32.
template <typename F>
void Gather32(const SpanCompositor& run, void* span, const uint32_t* indices) {
  auto* out = static_cast<uint32_t*>(span);
  for (uint32_t k = 0, n = run.n; k < n; ++k) out[k] = F::Read32(run, indices[k]);
}
template <typename F>
void Gather64(const SpanCompositor& run, void* span, const uint32_t* indices) {
  auto* out = static_cast<uint16_t*>(span);
  for (uint32_t k = 0, n = run.n; k < n; ++k) F::Read64(run, indices[k], out + 4 * size_t{k});
}
template <typename F>
void Store32(const SpanCompositor& run, const void* span) {
  const auto* in = static_cast<const uint32_t*>(span);
  for (uint32_t k = 0, n = run.n; k < n; ++k) F::Write32(run, run.x + k, in[k]);
}
template <typename F>
void Store64(const SpanCompositor& run, const void* span) {
  const auto* in = static_cast<const uint16_t*>(span);
  for (uint32_t k = 0, n = run.n; k < n; ++k) F::Write64(run, run.x + k, in + 4 * size_t{k});
}
template <typename F>
void MaskedStore32(const SpanCompositor& run, const void* span) {
  const auto* in = static_cast<const uint32_t*>(span);
  for (uint32_t k = 0, n = run.n; k < n; ++k) F::Masked32(run, run.x + k, in[k]);
}
template <typename F>
void MaskedStore64(const SpanCompositor& run, const void* span) {
  const auto* in = static_cast<const uint16_t*>(span);
  for (uint32_t k = 0, n = run.n; k < n; ++k) F::Masked64(run, run.x + k, in + 4 * size_t{k});
}

// Formats without a palette have nothing to diffuse.
template <typename F>
void UndiffusedStore(const SpanCompositor& run, uint32_t* current, uint32_t*) {
  Store32<F>(run, current);
}

// Clamps to a byte before putting the channel back, so the sum cannot carry into the channel
// beside it: 250 + 10 gives 255, and 5 - 9 gives 0.
inline void AddError(uint32_t& pixel, uint32_t shift, int32_t error) {
  int32_t value = static_cast<int32_t>((pixel >> shift) & 0xFF) + error;
  value = value < 0 ? 0 : value > 255 ? 255 : value;
  pixel = (pixel & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}

// Store through the inverse palette, then spread each channel's error over
// the right neighbour and the three pixels below (7, 3, 5, 1 sixteenths).
template <typename F>
void DiffusedStore(const SpanCompositor& run, uint32_t* current, uint32_t* next) {
  struct Channel {
    uint32_t shift;
    uint32_t InversePaletteNode::*mean;
  };
  // The order is free: AddError changes only the byte at its shift, so the channels do not affect
  // each other.
  static constexpr Channel kOrder[4] = {{16, &InversePaletteNode::meanRed},
                                         {8, &InversePaletteNode::meanGreen},
                                         {0, &InversePaletteNode::meanBlue},
                                         {24, &InversePaletteNode::meanAlpha}};
  for (uint32_t p = 0, n = run.n; p < n; ++p) {
    // Read only now, since the pixels to the left have added their errors to it; the loop has to
    // run from left to right.
    const uint32_t pixel = current[p];
    const uint32_t bgra[4] = {Blue(pixel), Green(pixel), Red(pixel), Alpha(pixel)};
    const InversePaletteNode* leaf = Leaf(run, bgra);
    F::Put(Row(run), run.x + p, leaf != nullptr ? leaf->index : 0);
    if (leaf == nullptr) continue;
    // Signed, because at - 1 is -1 for the first pixel. The caller must provide a writable entry
    // before next[0] and one past the end of both rows.
    const ptrdiff_t at = p;
    for (const Channel& c : kOrder) {
      const int32_t diff = static_cast<int32_t>((pixel >> c.shift) & 0xFF) - static_cast<int32_t>(leaf->*c.mean);
      // Strength 255 passes the whole difference on, 0 none. Each share is truncated: an error of
      // 100 gives 43, 18, 31 and 6, so 2 of it are lost.
      const int32_t error = diff * run.ditherStrength / 255;
      AddError(current[at + 1], c.shift, error * 7 / 16);
      AddError(next[at - 1], c.shift, error * 3 / 16);
      AddError(next[at], c.shift, error * 5 / 16);
      AddError(next[at + 1], c.shift, error / 16);
    }
  }
}

template <typename F>
constexpr SpanConverters PerPixel32() {
  return {Fetch32<F>, Gather32<F>, Store32<F>, MaskedStore32<F>, UndiffusedStore<F>};
}
// The slot for the diffusing store is null here, so it must not be called for a 64-bit format.
template <typename F>
constexpr SpanConverters PerPixel64() {
  return {Fetch64<F>, Gather64<F>, Store64<F>, MaskedStore64<F>, nullptr};
}

}  // namespace formats
