// The chunks of a RIFF file: a four-character id, a 32-bit little-endian
// size and the data, padded to an even length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

constexpr size_t kChunkHeader = 8;

inline uint32_t Read32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

inline std::string_view FourCc(const uint8_t* at) { return std::string_view(reinterpret_cast<const char*>(at), 4); }

struct Chunk {
  std::string_view id;
  const uint8_t* data;
  size_t size;
};

// The chunks of one level, each checked to lie inside it; stops (failed)
// at the first that does not.
class ChunkWalker {
 public:
  ChunkWalker(const uint8_t* data, size_t size) : at_(data), left_(size) {}
  std::optional<Chunk> Next() {
    if (left_ < kChunkHeader) {
      failed_ = left_ != 0;
      return std::nullopt;
    }
    size_t size = Read32(at_ + 4);
    if (size > left_ - kChunkHeader) {
      failed_ = true;
      return std::nullopt;
    }
    Chunk chunk{FourCc(at_), at_ + kChunkHeader, size};
    size_t step = std::min(left_, kChunkHeader + size + (size & 1));
    at_ += step;
    left_ -= step;
    return chunk;
  }
  bool Failed() const { return failed_; }

 private:
  const uint8_t* at_;
  size_t left_;
  bool failed_ = false;
};

}  // namespace platform
