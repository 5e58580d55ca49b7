#include "imaging/pixels/formats/FastSpans.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace formats {

namespace {

constexpr uint16_t kWiden = 257;

uint8_t* Bytes(const SpanCompositor& run, size_t bytesPerPixel) {
  return static_cast<uint8_t*>(run.row) + bytesPerPixel * run.x;
}

}  // namespace

// Each loop reads its count into a local first: a store through a byte
// pointer could alias the record, which keeps the compiler from vectorising.

void FetchBgr24To32(const SpanCompositor& run, void* span) {
  const size_t count = run.n;
  const uint8_t* __restrict in = Bytes(run, 3);
  uint8_t* __restrict out = static_cast<uint8_t*>(span);
  for (size_t k = 0; k < count; ++k) {
    out[4 * k] = in[3 * k];
    out[4 * k + 1] = in[3 * k + 1];
    out[4 * k + 2] = in[3 * k + 2];
    out[4 * k + 3] = 0xFF;
  }
}

void FetchBgr24To64(const SpanCompositor& run, void* span) {
  const size_t count = run.n;
  const uint8_t* __restrict in = Bytes(run, 3);
  uint16_t* __restrict out = static_cast<uint16_t*>(span);
  for (size_t k = 0; k < count; ++k) {
    out[4 * k] = static_cast<uint16_t>(in[3 * k] * kWiden);
    out[4 * k + 1] = static_cast<uint16_t>(in[3 * k + 1] * kWiden);
    out[4 * k + 2] = static_cast<uint16_t>(in[3 * k + 2] * kWiden);
    out[4 * k + 3] = 0xFFFF;
  }
}

void StoreBgr24From32(const SpanCompositor& run, const void* span) {
  const size_t count = run.n;
  const uint8_t* __restrict in = static_cast<const uint8_t*>(span);
  uint8_t* __restrict out = Bytes(run, 3);
  for (size_t k = 0; k < count; ++k) {
    out[3 * k] = in[4 * k];
    out[3 * k + 1] = in[4 * k + 1];
    out[3 * k + 2] = in[4 * k + 2];
  }
}

void StoreBgr24From64(const SpanCompositor& run, const void* span) {
  const size_t count = run.n;
  const uint16_t* __restrict in = static_cast<const uint16_t*>(span);
  uint8_t* __restrict out = Bytes(run, 3);
  for (size_t k = 0; k < count; ++k) {
    out[3 * k] = static_cast<uint8_t>(in[4 * k] >> 8);
    out[3 * k + 1] = static_cast<uint8_t>(in[4 * k + 1] >> 8);
    out[3 * k + 2] = static_cast<uint8_t>(in[4 * k + 2] >> 8);
  }
}

void FetchBgra32To32(const SpanCompositor& run, void* span) { std::memcpy(span, Bytes(run, 4), 4 * size_t{run.n}); }

void FetchBgra32To64(const SpanCompositor& run, void* span) {
  const size_t count = 4 * size_t{run.n};
  const uint8_t* __restrict in = Bytes(run, 4);
  uint16_t* __restrict out = static_cast<uint16_t*>(span);
  for (size_t k = 0; k < count; ++k) out[k] = static_cast<uint16_t>(in[k] * kWiden);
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
  const size_t count = 4 * size_t{run.n};
  // The high byte of each little-endian u16.
  const uint8_t* __restrict in = Bytes(run, 8);
  uint8_t* __restrict out = static_cast<uint8_t*>(span);
  for (size_t k = 0; k < count; ++k) out[k] = in[2 * k + 1];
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
