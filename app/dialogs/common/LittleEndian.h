// Stored dialog records are written field by field in little-endian order:
// their 8-byte fields sit at 4-aligned offsets, so no struct is laid over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename T>
void PutLittleEndian(uint8_t* bytes, size_t at, T value) {
  uint64_t word = 0;
  std::memcpy(&word, &value, sizeof value);
  for (size_t i = 0; i < sizeof value; ++i) bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

template <typename T>
T GetLittleEndian(const uint8_t* bytes, size_t at) {
  uint64_t word = 0;
  for (size_t i = 0; i < sizeof(T); ++i) word |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
  T value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}
