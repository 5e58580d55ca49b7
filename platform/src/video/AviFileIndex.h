// What the reader keeps of an AVI file: each stream's header, format and
// name, and where its samples lie; never the samples themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"
#include "video/AviRecords.h"

namespace platform {

struct AviSample {
  uint64_t offset;  // of the data in the file
  uint32_t size;
  bool key;
};

struct AviStreamIndex {
  AviStreamHeader header{};
  std::vector<uint8_t> format;
  std::string name;
  std::vector<AviSample> samples;
};

// AVIERR_OK; AVIERR_FILEREAD when the file cannot be read or a size runs
// past its end; AVIERR_BADFORMAT when it is not an AVI file the reader
// understands. Reads the RIFF parts ffmpeg adds for large files too,
// through each stream's own index when every stream has one.
HRESULT ReadAviIndex(int file, std::vector<AviStreamIndex>* streams);

// All `size` bytes at `offset`, or false.
bool ReadFileAt(int file, uint64_t offset, void* buffer, size_t size);

}  // namespace platform
