/*
 * Packs a filter's name, vary flag and two parameter sets into one flat block and unpacks it
 * again. The writer measures both blobs first, allocates once and fills the block front to back;
 * the reader walks the same fields with a running offset, so a change of order in one must be made
 * in the other.
 */
#include "pluginhost/ui/dialogs/FilterPresetRecord.h"

#include <cstring>

#include "framework/core/base/Memory.h"

namespace {

void PutWord(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// false when the word would run past the end.
bool GetWord(const uint8_t* data, uint64_t size, uint64_t& offset, uint32_t& value) {
  // The 64-bit sum cannot wrap: at offset 8 of 10 bytes, 12 > 10 fails and the offset stays put.
  if (offset + 4 > size) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(data[offset + i]) << (8 * i);
  offset += 4;
  return true;
}

}  // namespace

Status WriteFilterPreset(const char* name, uint32_t vary, const ParameterSet& start, const ParameterSet& end,
                         void** block, uint32_t* size) {
  const uint64_t nameBytes = 2 * static_cast<uint64_t>(std::strlen(name)) + 2;
  uint32_t startBytes = 0;
  uint32_t endBytes = 0;
  Status status = start.BlobSize(&startBytes);
  if (status == kStatusOk) status = end.BlobSize(&endBytes);
  if (status != kStatusOk) return status;
  // 16 covers the four words: name size, vary and two blob sizes. A two-byte name with blobs of 10
  // and 20 bytes gives 16 + 6 + 10 + 20 = 52.
  const uint64_t total = 16 + nameBytes + startBytes + endBytes;
  if (total > UINT32_MAX) return kStatusOutOfMemory;
  auto* data = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(total)));
  if (!data) return kStatusOutOfMemory;
  // The name fills only part of its field; the zeros behind it are what ends it for the reader.
  std::memset(data, 0, static_cast<size_t>(total));
  uint64_t at = 0;
  PutWord(data + at, static_cast<uint32_t>(nameBytes));
  at += 4;
  std::memcpy(data + at, name, std::strlen(name));
  at += nameBytes;
  PutWord(data + at, vary ? 1 : 0);
  PutWord(data + at + 4, startBytes);
  at += 8;
  status = start.WriteBlob(data + at, startBytes);
  at += startBytes;
  PutWord(data + at, endBytes);
  at += 4;
  if (status == kStatusOk) status = end.WriteBlob(data + at, endBytes);
  // The outputs are set only on success, so after a failure the caller has nothing to free.
  if (status != kStatusOk) {
    MemFree(data);
    return status;
  }
  *block = data;
  *size = static_cast<uint32_t>(total);
  return kStatusOk;
}

Status ReadFilterPreset(const void* block, uint32_t size, FilterPresetRecord& record) {
  const auto* data = static_cast<const uint8_t*>(block);
  if (!data) return kStatusFailed;
  uint64_t at = 0;
  uint32_t nameBytes = 0, vary = 0, startBytes = 0, endBytes = 0;
  if (!GetWord(data, size, at, nameBytes) || at + nameBytes > size) return kStatusFailed;
  const uint64_t nameAt = at;
  at += nameBytes;
  if (!GetWord(data, size, at, vary) || !GetWord(data, size, at, startBytes) || at + startBytes > size) {
    return kStatusFailed;
  }
  const uint64_t startAt = at;
  at += startBytes;
  if (!GetWord(data, size, at, endBytes) || at + endBytes > size) return kStatusFailed;
  FilterPresetRecord read;
  // The name is the text up to the first zero within its field.
  const auto* name = reinterpret_cast<const char*>(data + nameAt);
  read.name.assign(name, strnlen(name, nameBytes));
  read.vary = vary ? 1 : 0;
  // A name field of 0 bytes, or one that starts with a zero, gives an empty name and is refused
  // like a bad blob.
  if (read.name.empty() || read.start.ReadBlob(data + startAt, startBytes) != kStatusOk ||
      read.end.ReadBlob(data + at, endBytes) != kStatusOk) {
    return kStatusFailed;
  }
  record = std::move(read);
  return kStatusOk;
}
