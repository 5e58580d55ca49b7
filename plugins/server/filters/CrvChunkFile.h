// The chunk file of the CRV filters: every record of 512 bytes or more is
// stored zlib-compressed.
#pragma once

#include <cstdint>

#include "framework/core/io/ChunkFile.h"

class CrvChunkFile final : public ChunkFile {
 public:
  static constexpr int64_t kSmallestEncoded = 512;

 protected:
  int EncodeRecord(ChunkRecordHeader& stored, void** storedBytes, const ChunkRecordHeader& planned,
                   const void* data) override;
  // The stream must inflate to exactly the bytes wanted.
  int DecodeRecord(void* buffer, int64_t wanted, const ChunkRecordHeader& header, const void* storedBytes) override;
};
