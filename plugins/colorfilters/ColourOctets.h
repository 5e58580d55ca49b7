// AVX2 steps the point filters share over eight 16-bit pixels a step, held
// as two vectors (pixels 0-3 and 4-7).
#pragma once

#include <cstdint>

#include <immintrin.h>

// Each pixel's blue + green + red in 32 bits: pixels 0, 1, 4, 5 in the low
// lane and 2, 3, 6, 7 in the high. The colours go in as signed 16-bit, so
// madd sums each pixel's blue and green and takes its red; the bias comes
// back once per pixel.
__attribute__((target("avx2"))) inline __m256i ColourSums(__m256i first, __m256i second) {
  const __m256i bias = _mm256_set1_epi16(-32768);
  const __m256i colours = _mm256_setr_epi16(1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0);
  return _mm256_add_epi32(_mm256_hadd_epi32(_mm256_madd_epi16(_mm256_xor_si256(first, bias), colours),
                                            _mm256_madd_epi16(_mm256_xor_si256(second, bias), colours)),
                          _mm256_set1_epi32(3 * 32768));
}

// floor(x / 3) of 32-bit lanes 0 <= x <= 393210, from single precision:
// (x + 0.5) / 3 lies at least 1/6 from an integer and its rounding error
// stays below 0.02 there, so truncation is exact.
__attribute__((target("avx2"))) inline __m256i TruncatedThird(__m256i x) {
  return _mm256_cvttps_epi32(
      _mm256_mul_ps(_mm256_add_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(0.5f)), _mm256_set1_ps(1.0f / 3.0f)));
}

// Shuffles of words packed from ColourSums' lanes (_mm256_packus_epi32 of a
// vector with itself): pixels 0-1 (2-3 in the high lane) spread over their
// four channels, to go with the first vector; then pixels 4-5 (6-7), with
// the second.
__attribute__((target("avx2"))) inline __m256i SpreadFirstPair() {
  return _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3, 0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2,
                          3);
}
__attribute__((target("avx2"))) inline __m256i SpreadSecondPair() {
  return _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7, 4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6,
                          7);
}
