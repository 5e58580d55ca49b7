// The clip the AVI benchmarks read and write: 300 frames of 640 x 480 in a
// file of one video stream with its index, frames made one at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace avibench {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 300;
constexpr size_t kRgbFrameBytes = size_t{kWidth} * kHeight * 3;

// The picture of frame `n`: 24-bit rows from the bottom, a gradient that
// moves, so no two frames are alike.
inline std::vector<uint8_t> RgbFrame(int n) {
  std::vector<uint8_t> pixels(kRgbFrameBytes);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = pixels.data() + static_cast<size_t>(y) * kWidth * 3;
    for (int x = 0; x < kWidth; ++x) {
      row[x * 3] = static_cast<uint8_t>(x + n);
      row[x * 3 + 1] = static_cast<uint8_t>(y - n);
      row[x * 3 + 2] = static_cast<uint8_t>((x + y) / 4 + n);
    }
  }
  return pixels;
}

namespace detail {
inline void Put32(std::FILE* out, uint32_t value) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24)};
  std::fwrite(bytes, 1, 4, out);
}
inline void PutId(std::FILE* out, const char* id) { std::fwrite(id, 1, 4, out); }
}  // namespace detail

// Writes the clip with `handler` and `compression`, each frame `frame(n)`.
inline bool WriteClip(const std::string& path, const char* handler, DWORD compression,
                      const std::function<std::vector<uint8_t>(int)>& frame) {
  using detail::Put32;
  using detail::PutId;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  PutId(out, "RIFF");
  Put32(out, 0);  // patched at the end
  PutId(out, "AVI ");
  PutId(out, "LIST");
  Put32(out, 4 + (8 + 56) + (12 + (8 + 56) + (8 + 40)));
  PutId(out, "hdrl");
  PutId(out, "avih");
  Put32(out, 56);
  const uint32_t main[14] = {40000, 0, 0, 0x10, kFrames, 0, 1, 0, kWidth, kHeight, 0, 0, 0, 0};
  for (uint32_t value : main) Put32(out, value);
  PutId(out, "LIST");
  Put32(out, 4 + (8 + 56) + (8 + 40));
  PutId(out, "strl");
  PutId(out, "strh");
  Put32(out, 56);
  PutId(out, "vids");
  PutId(out, handler);
  const uint32_t stream[12] = {0, 0, 0, 1, 25, 0, kFrames, 0, 0xFFFFFFFF, 0, 0, uint32_t{kWidth} | kHeight << 16};
  for (uint32_t value : stream) Put32(out, value);
  PutId(out, "strf");
  Put32(out, 40);
  const uint32_t format[10] = {40, kWidth, kHeight, 1 | 24 << 16, compression, kRgbFrameBytes, 0, 0, 0, 0};
  for (uint32_t value : format) Put32(out, value);
  long movie = std::ftell(out);
  PutId(out, "LIST");
  Put32(out, 0);
  PutId(out, "movi");
  std::vector<uint32_t> index;
  for (int n = 0; n < kFrames; ++n) {
    std::vector<uint8_t> data = frame(n);
    index.insert(index.end(), {0x63643030, 0x10, static_cast<uint32_t>(std::ftell(out) - movie - 8),
                               static_cast<uint32_t>(data.size())});
    PutId(out, "00dc");
    Put32(out, static_cast<uint32_t>(data.size()));
    std::fwrite(data.data(), 1, data.size(), out);
    if (data.size() % 2 != 0) std::fputc(0, out);
  }
  long movieEnd = std::ftell(out);
  PutId(out, "idx1");
  Put32(out, static_cast<uint32_t>(index.size() * 4));
  for (uint32_t value : index) Put32(out, value);
  long end = std::ftell(out);
  std::fseek(out, 4, SEEK_SET);
  Put32(out, static_cast<uint32_t>(end - 8));
  std::fseek(out, movie + 4, SEEK_SET);
  Put32(out, static_cast<uint32_t>(movieEnd - movie - 8));
  return std::fclose(out) == 0;
}

}  // namespace avibench
