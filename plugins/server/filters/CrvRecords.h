// The records of the native CRV document file, stored little-endian in a
// chunk file: one image record, one record per layer, and per frame its
// frame record followed by one pixel record per layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pluginhost/contract/DocumentInfo.h"
#include "platform/types.h"

enum CrvRecordType : uint32_t {
  kCrvImageRecord = 1,
  kCrvFrameRecord = 2,
  kCrvLayerRecord = 3,
  kCrvPixelRecord = 4,
};

#pragma pack(push, 1)

struct CrvImageRecord {
  uint32_t pixelFormat;
  uint32_t frameCount;
  uint32_t layerCount;
  uint32_t width;
  uint32_t height;
  uint32_t stride;
  uint32_t xDpi;
  uint32_t yDpi;
  int64_t defaultFrameDelayNs;
  uint32_t flags;
};

struct CrvFrameRecord {
  static constexpr size_t kNameLength = 32;

  // Whole milliseconds: stored files rely on it.
  uint32_t delayMs;
  WCHAR name[kNameLength];
};

#pragma pack(pop)

// A layer is stored as the host's layer information, byte for byte.
using CrvLayerRecord = LayerInfo;

static_assert(sizeof(CrvImageRecord) == 44);
static_assert(offsetof(CrvImageRecord, defaultFrameDelayNs) == 32 && offsetof(CrvImageRecord, flags) == 40);
static_assert(sizeof(CrvFrameRecord) == 68);
static_assert(sizeof(CrvLayerRecord) == 104);
