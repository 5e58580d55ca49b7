// Writes an AVI file: the header list, the movie list as chunks come, and
// the index; the sizes are filled in at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"
#include "video/AviRecords.h"

namespace platform {

struct AviWriterStream {
  AviStreamHeader header{};
  std::vector<uint8_t> format;
  std::string name;
};

class AviWriter {
 public:
  // Writes the headers of these streams to the start of `file`.
  AviWriter(int file, std::vector<AviWriterStream> streams, uint32_t microSecondsPerFrame);
  // A chunk of stream `stream`: "00db", "00dc" or "01wb" by its kind.
  HRESULT Add(size_t stream, const void* data, uint32_t size, bool key, uint32_t samples);
  // The index and every size; AVIERR_FILEWRITE on failure.
  HRESULT Finish();

 private:
  bool Put(const void* data, size_t size);
  bool PutAt(uint64_t offset, const void* data, size_t size);
  bool PutChunk(const uint32_t (&header)[2], const void* data, uint32_t size);
  HRESULT WriteHeaders();

  int file_;
  std::vector<AviWriterStream> streams_;
  std::vector<uint32_t> lengths_;
  uint32_t microSecondsPerFrame_;
  uint64_t at_ = 0;
  uint64_t movieStart_ = 0;  // of the movie list's type
  uint64_t writtenBack_ = 0;
  std::vector<AviIndexEntry> index_;
  uint32_t largestChunk_ = 0;
  bool failed_ = false;
};

}  // namespace platform
