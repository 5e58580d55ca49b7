// The records an AVI file stores, little-endian.
#pragma once

#include <cstdint>

namespace platform {

struct AviMainHeader {  // 'avih'
  uint32_t microSecondsPerFrame;
  uint32_t maxBytesPerSecond;
  uint32_t paddingGranularity;
  uint32_t flags;
  uint32_t totalFrames;
  uint32_t initialFrames;
  uint32_t streams;
  uint32_t suggestedBufferSize;
  uint32_t width;
  uint32_t height;
  uint32_t reserved[4];
};
static_assert(sizeof(AviMainHeader) == 56);

struct AviStreamHeader {  // 'strh'
  uint32_t type;
  uint32_t handler;
  uint32_t flags;
  uint16_t priority;
  uint16_t language;
  uint32_t initialFrames;
  uint32_t scale;
  uint32_t rate;
  uint32_t start;
  uint32_t length;
  uint32_t suggestedBufferSize;
  uint32_t quality;
  uint32_t sampleSize;
  int16_t frame[4];  // left, top, right, bottom
};
static_assert(sizeof(AviStreamHeader) == 56);

struct AviIndexEntry {  // one entry of 'idx1'
  uint32_t chunkId;
  uint32_t flags;
  uint32_t offset;
  uint32_t size;
};
static_assert(sizeof(AviIndexEntry) == 16);
constexpr uint32_t kAviKeyFrame = 0x10;

}  // namespace platform
