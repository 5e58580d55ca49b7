// The vector loops of the blend operations, written once with Highway and
// built for every instruction set it targets on x86 (SSSE3, SSE4, AVX2,
// AVX-512) and a portable fallback; the best one the processor runs is
// chosen at the first call. Each loop gives the same bytes as the per-pixel
// reference in BlendPixel.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace blend_kernels {

// What an operation reads of the blend description, at the span's width.
struct Inputs {
  uint32_t o;
  uint32_t k[4];
};

// Whether the operation has a vector loop here (at both span widths).
bool HasKernel(uint32_t mode);

// n pixels of dst blended with src in place by the operation's vector loop
// (32-bit BGRA words, or four u16 per pixel when wide). The operation must
// have one.
void Run(uint32_t mode, bool wide, uint8_t* dst, const uint8_t* src, const Inputs& in, size_t n);

// floor(n / a) for a of 1 to 65535 and quotients below 2^17, as the 16-bit
// loops take it: a single-precision estimate corrected by its integer
// remainder. Exposed for the tests; count values in, count values out.
void ExactQuotients(const uint32_t* n, const uint32_t* a, uint32_t* q, size_t count);
}  // namespace blend_kernels
