/*
 * Turns the code stream into pixels over as many Read calls as the caller likes. Start sets up the
 * state; Read then takes one code at a time from NextCode and unwinds its string onto a stack,
 * where pixels beyond the caller's count wait for the next Read. The data is read in place, so it
 * must outlive the reading.
 */
#include "plugins/server/filters/GifLzwDecoder.h"

bool GifLzwDecoder::Start(const uint8_t* data, size_t size, uint32_t codeSize) {
  if (codeSize < kMinCodeSize || codeSize > kMaxCodeSize) return false;
  data_ = data;
  size_ = size;
  position_ = 0;
  blockLeft_ = 0;
  bits_ = 0;
  bitCount_ = 0;
  codeSize_ = codeSize;
  clear_ = 1u << codeSize;
  ended_ = false;
  stackTop_ = 0;
  Reset();
  return true;
}

// The table needs no clearing: an entry is written again before next_ passes it.
void GifLzwDecoder::Reset() {
  width_ = codeSize_ + 1;
  next_ = clear_ + 2;
  previous_ = -1;
}

// -1 once the sub-blocks or the file run out.
int32_t GifLzwDecoder::NextCode() {
  while (bitCount_ < width_) {
    if (blockLeft_ == 0) {
      if (position_ >= size_) return -1;
      blockLeft_ = data_[position_++];
      if (blockLeft_ == 0) return -1;
    }
    if (position_ >= size_) return -1;
    // New bytes go above the bits left over: at width 3, byte 0x8C gives code 4, then 1, and
    // leaves two bits.
    bits_ |= uint32_t{data_[position_++]} << bitCount_;
    bitCount_ += 8;
    --blockLeft_;
  }
  const auto code = static_cast<int32_t>(bits_ & ((1u << width_) - 1));
  bits_ >>= width_;
  bitCount_ -= width_;
  return code;
}

size_t GifLzwDecoder::Read(uint8_t* out, size_t count) {
  size_t produced = 0;
  while (produced < count) {
    if (stackTop_ > 0) {
      out[produced++] = stack_[--stackTop_];
      continue;
    }
    if (ended_) break;
    const int32_t read = NextCode();
    if (read < 0 || static_cast<uint32_t>(read) == clear_ + 1) {
      ended_ = true;
      break;
    }
    auto code = static_cast<uint32_t>(read);
    if (code == clear_) {
      Reset();
      continue;
    }
    if (previous_ < 0) {
      if (code >= next_) code = 0;
      first_ = static_cast<uint8_t>(code);
      stack_[stackTop_++] = first_;
      previous_ = static_cast<int32_t>(code);
      continue;
    }
    const uint32_t oldNext = next_;
    // A code at or past the next free one repeats the previous string and its first byte.
    const bool unknown = code >= oldNext;
    // At code size 2, the codes 4, 1, 6 get here at 6 and yield 1, 1. The repeated byte is pushed
    // first because the stack hands it out last.
    if (unknown) {
      stack_[stackTop_++] = first_;
      code = static_cast<uint32_t>(previous_);
    }
    while (code >= clear_) {
      stack_[stackTop_++] = suffix_[code];
      code = prefix_[code];
    }
    first_ = static_cast<uint8_t>(code);
    stack_[stackTop_++] = first_;
    // A full table takes no more entries and stays at 12 bits until a clear code.
    if (next_ < kTableSize) {
      prefix_[next_] = static_cast<uint16_t>(previous_);
      suffix_[next_] = first_;
      ++next_;
      if (next_ == (1u << width_) && width_ < kMaxWidth) ++width_;
    }
    previous_ = static_cast<int32_t>(unknown ? oldNext : static_cast<uint32_t>(read));
  }
  return produced;
}
