// The LZW decoder of GIF image data: codes least significant bit first from
// the data sub-blocks, widths of code size + 1 up to 12 bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class GifLzwDecoder {
 public:
  static constexpr uint32_t kMinCodeSize = 1;
  static constexpr uint32_t kMaxCodeSize = 8;

  // data starts at the first sub-block after the code-size byte; false for a
  // code size outside 1 to 8, whose literals would not fit a colour table.
  bool Start(const uint8_t* data, size_t size, uint32_t codeSize);
  // Up to count pixels; fewer only when the image data has ended.
  size_t Read(uint8_t* out, size_t count);

 private:
  static constexpr uint32_t kTableSize = 4096;
  static constexpr uint32_t kMaxWidth = 12;

  int32_t NextCode();
  void Reset();

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t position_ = 0;
  uint32_t blockLeft_ = 0;
  uint32_t bits_ = 0;
  uint32_t bitCount_ = 0;
  uint32_t codeSize_ = 0;
  uint32_t clear_ = 0;
  uint32_t width_ = 0;
  uint32_t next_ = 0;
  int32_t previous_ = -1;
  uint8_t first_ = 0;
  bool ended_ = false;
  std::array<uint16_t, kTableSize> prefix_{};
  std::array<uint8_t, kTableSize> suffix_{};
  std::array<uint8_t, kTableSize + 1> stack_{};
  size_t stackTop_ = 0;
};
