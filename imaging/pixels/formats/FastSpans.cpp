#include "imaging/pixels/formats/FastSpans.h"

#include "imaging/pixels/formats/SpanKernels.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

namespace formats {

namespace {

constexpr uint16_t kWiden = 257;

uint8_t* Bytes(const SpanCompositor& run, size_t bytesPerPixel) {
  return static_cast<uint8_t*>(run.row) + bytesPerPixel * run.x;
}

// At 16 bits, four 24-bit pixels at a time through a byte shuffle where the
// processor has one (SSSE3), the plain loop for the rest and on other
// processors (the 32-bit spans' shuffles are in SpanKernels.cpp). A 16-byte access past the
// pixels' 12 stays inside the run: it is only made while six or more pixels
// remain, and the next step rewrites what it spilled.
// Read once at load; a call before that takes the plain loop.
const bool kHasByteShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();

// At 16 bits a channel byte b widens to b * 257, the byte twice over, and
// narrows back to its high byte.
__attribute__((target("ssse3"))) size_t FetchBgr24WideQuads(const uint8_t* in, uint8_t* out, size_t count) {
  const __m128i low = _mm_setr_epi8(0, 0, 1, 1, 2, 2, -1, -1, 3, 3, 4, 4, 5, 5, -1, -1);
  const __m128i high = _mm_setr_epi8(6, 6, 7, 7, 8, 8, -1, -1, 9, 9, 10, 10, 11, 11, -1, -1);
  const __m128i alpha = _mm_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
  size_t k = 0;
  for (; k + 6 <= count; k += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * k), _mm_or_si128(_mm_shuffle_epi8(bytes, low), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * k + 16), _mm_or_si128(_mm_shuffle_epi8(bytes, high), alpha));
  }
  return k;
}

__attribute__((target("ssse3"))) size_t StoreBgr24WideQuads(const uint8_t* in, uint8_t* out, size_t count) {
  const __m128i first = _mm_setr_epi8(1, 3, 5, 9, 11, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i second = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 1, 3, 5, 9, 11, 13, -1, -1, -1, -1);
  size_t k = 0;
  for (; k + 6 <= count; k += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * k + 16));
    const __m128i packed = _mm_or_si128(_mm_shuffle_epi8(a, first), _mm_shuffle_epi8(b, second));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * k), packed);
  }
  return k;
}

}  // namespace

// Each loop reads its count into a local first: a store through a byte
// pointer could alias the record, which keeps the compiler from vectorising.

void FetchBgr24To32(const SpanCompositor& run, void* span) {
  FetchBgr24Pixels(Bytes(run, 3), static_cast<uint8_t*>(span), run.n);
}

void FetchBgr24To64(const SpanCompositor& run, void* span) {
  const size_t count = run.n;
  const uint8_t* __restrict in = Bytes(run, 3);
  uint16_t* __restrict out = static_cast<uint16_t*>(span);
  const size_t done = kHasByteShuffle ? FetchBgr24WideQuads(in, static_cast<uint8_t*>(span), count) : 0;
  for (size_t k = done; k < count; ++k) {
    out[4 * k] = static_cast<uint16_t>(in[3 * k] * kWiden);
    out[4 * k + 1] = static_cast<uint16_t>(in[3 * k + 1] * kWiden);
    out[4 * k + 2] = static_cast<uint16_t>(in[3 * k + 2] * kWiden);
    out[4 * k + 3] = 0xFFFF;
  }
}

void StoreBgr24From32(const SpanCompositor& run, const void* span) {
  StoreBgr24Pixels(static_cast<const uint8_t*>(span), Bytes(run, 3), run.n);
}

void StoreBgr24From64(const SpanCompositor& run, const void* span) {
  const size_t count = run.n;
  const uint16_t* __restrict in = static_cast<const uint16_t*>(span);
  uint8_t* __restrict out = Bytes(run, 3);
  const size_t done = kHasByteShuffle ? StoreBgr24WideQuads(static_cast<const uint8_t*>(span), out, count) : 0;
  for (size_t k = done; k < count; ++k) {
    out[3 * k] = static_cast<uint8_t>(in[4 * k] >> 8);
    out[3 * k + 1] = static_cast<uint8_t>(in[4 * k + 1] >> 8);
    out[3 * k + 2] = static_cast<uint8_t>(in[4 * k + 2] >> 8);
  }
}

void FetchBgra32To32(const SpanCompositor& run, void* span) { std::memcpy(span, Bytes(run, 4), 4 * size_t{run.n}); }

void FetchBgra32To64(const SpanCompositor& run, void* span) {
  WidenBytes(Bytes(run, 4), static_cast<uint16_t*>(span), 4 * size_t{run.n});
}

void StoreBgra32From32(const SpanCompositor& run, const void* span) {
  std::memcpy(Bytes(run, 4), span, 4 * size_t{run.n});
}

void StoreBgra32From64(const SpanCompositor& run, const void* span) {
  const size_t count = 4 * size_t{run.n};
  const uint16_t* __restrict in = static_cast<const uint16_t*>(span);
  uint8_t* __restrict out = Bytes(run, 4);
  for (size_t k = 0; k < count; ++k) out[k] = static_cast<uint8_t>(in[k] >> 8);
}

void FetchBgra64To32(const SpanCompositor& run, void* span) {
  NarrowWords(Bytes(run, 8), static_cast<uint8_t*>(span), 4 * size_t{run.n});
}

void FetchBgra64To64(const SpanCompositor& run, void* span) { std::memcpy(span, Bytes(run, 8), 8 * size_t{run.n}); }

void StoreBgra64From32(const SpanCompositor& run, const void* span) {
  const size_t count = 4 * size_t{run.n};
  // Times 257 puts the byte into both halves of the u16.
  const uint8_t* __restrict in = static_cast<const uint8_t*>(span);
  uint8_t* __restrict out = Bytes(run, 8);
  for (size_t k = 0; k < count; ++k) {
    out[2 * k] = in[k];
    out[2 * k + 1] = in[k];
  }
}

void StoreBgra64From64(const SpanCompositor& run, const void* span) {
  std::memcpy(Bytes(run, 8), span, 8 * size_t{run.n});
}

}  // namespace formats
