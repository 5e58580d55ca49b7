// The buffer manager's record of one block. Only the manager touches it.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "imaging/buffers/BufferDescriptor.h"
#include "imaging/buffers/BufferHandle.h"
#include "imaging/tiles/TiledBitmap.h"

// Flags given to Allocate (low 16 bits).
constexpr uint32_t kBufferLoadNow = 0x1;
constexpr uint32_t kBufferNeverPageOut = 0x2;
constexpr uint32_t kBufferNoFill = 0x8;
// The manager's own state (high bits).
constexpr uint32_t kBufferChanged = 0x20000;
constexpr uint32_t kBufferBusy = 0x40000;
constexpr uint32_t kBufferPagedOut = 0x1000000;
constexpr uint32_t kBufferHasSwapFile = 0x2000000;
constexpr uint32_t kBufferSwapFileStale = 0x4000000;

struct BufferBlock {
  BufferHandle handle;
  uint32_t source = 0;
  uint32_t flags = 0;
  int32_t frame = 0;
  int32_t layer = 0;
  BufferDescriptor descriptor;
  RefPtr<TiledBitmap> bitmap;
  uint32_t accessTime = 0;
  int32_t references = 0;
};
