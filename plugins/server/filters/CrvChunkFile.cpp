/*
 * Packs and unpacks the records of the chunk file with zlib. Both methods answer 0 when they did
 * the work and kDeclined when they did not; EncodeRecord leaves its outputs untouched in that
 * case.
 */
#include "plugins/server/filters/CrvChunkFile.h"

#include <zlib.h>

#include "framework/core/base/Memory.h"

namespace {

constexpr int kDeclined = 0x40002;

}  // namespace

int CrvChunkFile::EncodeRecord(ChunkRecordHeader& stored, void** storedBytes, const ChunkRecordHeader& planned,
                               const void* data) {
  // zlib's length type is 32 bits wide on Windows, so larger records are declined before the cast
  // could cut them.
  if (planned.dataSize < kSmallestEncoded || planned.dataSize > static_cast<int64_t>(UINT32_MAX)) return kDeclined;
  const auto size = static_cast<uLong>(planned.dataSize);
  uLongf bound = compressBound(size);
  void* block = MemAlloc(bound);
  if (block == nullptr) return kDeclined;
  // bound goes in as the block's capacity and comes back as the compressed length, which becomes
  // storedSize. On success the block passes to the caller.
  if (compress(static_cast<Bytef*>(block), &bound, static_cast<const Bytef*>(data), size) != Z_OK) {
    MemFree(block);
    return kDeclined;
  }
  stored = planned;
  stored.encoded = 1;
  stored.storedSize = static_cast<int64_t>(bound);
  *storedBytes = block;
  return 0;
}

int CrvChunkFile::DecodeRecord(void* buffer, int64_t wanted, const ChunkRecordHeader& header, const void* storedBytes) {
  if (header.encoded != 1 || wanted < 0 || wanted > static_cast<int64_t>(UINT32_MAX)) return kDeclined;
  uLongf length = static_cast<uLongf>(wanted);
  if (uncompress(static_cast<Bytef*>(buffer), &length, static_cast<const Bytef*>(storedBytes),
                 static_cast<uLong>(header.storedSize)) != Z_OK ||
      length != static_cast<uLongf>(wanted)) {
    return kDeclined;
  }
  return 0;
}
