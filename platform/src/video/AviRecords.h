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

// The index parts large files carry per stream: in the stream's header
// list an 'indx' of the stream's 'ix##' chunks, each listing its samples.
constexpr uint8_t kAviIndexOfIndexes = 0x00;
constexpr uint8_t kAviIndexOfChunks = 0x01;
struct AviIndexHeader {  // the start of 'indx' and 'ix##'
  uint16_t longsPerEntry;
  uint8_t subType;  // 0: whole frames
  uint8_t type;
  uint32_t entriesInUse;
  uint32_t chunkId;
  // 'indx': reserved. 'ix##': the 64-bit base of the entries' offsets,
  // then a reserved word.
  uint32_t words[3];
};
static_assert(sizeof(AviIndexHeader) == 24);

struct AviSuperIndexEntry {
  uint32_t offsetLow;  // of the 'ix##' chunk in the file
  uint32_t offsetHigh;
  uint32_t size;
  uint32_t duration;
};
static_assert(sizeof(AviSuperIndexEntry) == 16);

struct AviStandardIndexEntry {
  uint32_t offset;  // of the sample's data, from the base
  uint32_t size;    // with kAviDeltaFrame for a frame that is no key frame
};
static_assert(sizeof(AviStandardIndexEntry) == 8);
constexpr uint32_t kAviDeltaFrame = 0x80000000u;

}  // namespace platform
