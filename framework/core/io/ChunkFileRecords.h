// The stored records of a chunk file, all little-endian: the 64-byte file
// header, the 24-byte header in front of each record and the 20-byte index
// entries behind the last record.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t kChunkFileMagic[8] = {0x00, 0x00, 'P', 'A', 'V', 'I', 'X', 0x00};
constexpr uint32_t kChunkFileVersion = 1;

struct ChunkFileHeader {
  uint8_t magic[8];
  uint32_t version;
  uint32_t zero;
  uint8_t zeroByte;
  uint8_t reserved[15];
  int64_t dataLength;  // end of the last record - first record's offset + 1; 0 without records
  int64_t firstRecordOffset;
  int64_t indexCount;
  int64_t indexOffset;
};
static_assert(sizeof(ChunkFileHeader) == 64);
static_assert(offsetof(ChunkFileHeader, dataLength) == 32 && offsetof(ChunkFileHeader, firstRecordOffset) == 40 &&
              offsetof(ChunkFileHeader, indexCount) == 48 && offsetof(ChunkFileHeader, indexOffset) == 56);

struct ChunkRecordHeader {
  int64_t dataSize;  // before encoding
  uint32_t type;
  uint16_t encoderWord;
  uint8_t encoded;
  uint8_t encoderByte;
  int64_t storedSize;  // of an encoded record; 0 for a plain one
};
static_assert(sizeof(ChunkRecordHeader) == 24);
static_assert(offsetof(ChunkRecordHeader, type) == 8 && offsetof(ChunkRecordHeader, encoderWord) == 12 &&
              offsetof(ChunkRecordHeader, encoded) == 14 && offsetof(ChunkRecordHeader, storedSize) == 16);

struct __attribute__((packed)) ChunkIndexEntry {
  uint32_t type;
  uint32_t ordinal;  // 0 for the first record of its type
  int64_t offset;    // of the record's header
  uint16_t encoderWord;
  uint8_t encoded;
  uint8_t encoderByte;
};
static_assert(sizeof(ChunkIndexEntry) == 20);
static_assert(offsetof(ChunkIndexEntry, offset) == 8 && offsetof(ChunkIndexEntry, encoderWord) == 16);
