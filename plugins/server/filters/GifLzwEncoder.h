// The variable-width LZW compressor of GIF image data and its sub-block
// packer: codes least significant bit first, 255-byte sub-blocks. The
// caller writes the code-size byte before and the terminator after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

enum GifLzwStatus : int {
  kGifLzwOk = 0,
  kGifLzwNoMemory = 3,
  // The output would pass the capacity the caller gave.
  kGifLzwFull = 4,
};

class GifLzwEncoder {
 public:
  // length: the output's capacity on entry, the bytes written on return.
  // Where alternates (when given) differs from pixels, either value shows
  // the same, and a string continues with whichever the table holds.
  int Encode(const uint8_t* pixels, size_t count, uint32_t codeSize, uint8_t* out, size_t* length,
             const uint8_t* alternates = nullptr);

 private:
  static constexpr uint32_t kTableSize = 4096;
  static constexpr uint32_t kHashSize = 9973;
  static constexpr uint32_t kHashStep = 2039;
  static constexpr uint16_t kEmpty = 0xFFFF;
  static constexpr uint32_t kMaxWidth = 12;
  static constexpr size_t kBlockBytes = 255;
  static constexpr size_t kLookAhead = 8;

  void ResetTable();
  // The code of (prefix, c), or -1 with slot at the empty slot it would take.
  int32_t Find(int32_t prefix, uint8_t c, uint32_t* slot) const;
  bool PutCode(uint32_t code);
  bool PutByte(uint8_t byte);
  bool Flush();

  std::unique_ptr<uint8_t[]> suffix_;
  std::unique_ptr<uint16_t[]> prefix_;
  std::unique_ptr<uint16_t[]> hash_;
  uint32_t rootCount_ = 0;
  uint32_t next_ = 0;
  uint32_t width_ = 0;
  uint32_t bits_ = 0;
  uint32_t bitCount_ = 0;
  uint8_t block_[kBlockBytes]{};
  size_t blockFill_ = 0;
  uint8_t* out_ = nullptr;
  size_t capacity_ = 0;
  size_t written_ = 0;
};
