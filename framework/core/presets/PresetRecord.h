// One preset as a chunk-file record (its type is the preset's group id): this
// header, the name in UTF-16 with its terminator, then the preset's data.
#pragma once

#include <cstddef>
#include <cstdint>

struct PresetRecordHeader {
  uint32_t headerSize;  // kPresetHeaderSize
  uint32_t version;     // kPresetVersion
  uint32_t reserved;    // 0
  uint32_t nameBytes;   // UTF-16 units of the name, terminator included, times 2
  uint32_t dataBytes;
};
static_assert(sizeof(PresetRecordHeader) == 20);
static_assert(offsetof(PresetRecordHeader, nameBytes) == 12 && offsetof(PresetRecordHeader, dataBytes) == 16);

constexpr uint32_t kPresetHeaderSize = 20;
constexpr uint32_t kPresetVersion = 1;
