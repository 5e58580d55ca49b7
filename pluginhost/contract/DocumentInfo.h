// Image, layer and frame descriptions exchanged with file plug-ins. Packed:
// their byte layouts are the interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

#pragma pack(push, 1)

struct ImageInfo {
  uint32_t pixelFormat;
  // The reader's frame that frame 0 of the document is read from.
  uint32_t firstSourceFrame;
  uint32_t frameCount;
  uint32_t layerCount;
  uint32_t stride;
  uint32_t width;
  uint32_t height;
  uint32_t paletteEntries;
  uint32_t xDpi;
  uint32_t yDpi;
  int64_t physicalWidthNm;
  int64_t physicalHeightNm;
  // 1 in every image the host and the built-in readers describe; carried as is.
  uint32_t version;
  int64_t defaultFrameDelayNs;
  uint32_t flags;
  uint32_t reserved[4];
};

struct LayerInfo {
  static constexpr size_t kNameLength = 40;

  WCHAR name[kNameLength];
  uint32_t flags;
  // The blend mode id with id 4 left out (ids 5 and up move down by one).
  uint32_t blendIndex;
  uint16_t opacity;
  uint16_t color[4];
  uint16_t extra;
  uint32_t tolerance;
};

struct FrameInfo {
  static constexpr size_t kNameLength = 40;

  int64_t delayNs;
  WCHAR name[kNameLength];
};

#pragma pack(pop)

enum ImageInfoFlags : uint32_t {
  kImageIsAnimation = 0x1,
};

enum LayerInfoFlags : uint32_t {
  kLayerInfoVisible = 0x1,
  kLayerInfoExclusive = 0x2,
  kLayerInfoHiddenByExclusive = 0x4,
};

static_assert(sizeof(ImageInfo) == 88);
static_assert(offsetof(ImageInfo, physicalWidthNm) == 40);
static_assert(offsetof(ImageInfo, version) == 56);
static_assert(offsetof(ImageInfo, defaultFrameDelayNs) == 60);
static_assert(offsetof(ImageInfo, flags) == 68);
static_assert(offsetof(ImageInfo, reserved) == 72);

static_assert(sizeof(LayerInfo) == 104);
static_assert(offsetof(LayerInfo, flags) == 80);
static_assert(offsetof(LayerInfo, blendIndex) == 84);
static_assert(offsetof(LayerInfo, opacity) == 88);
static_assert(offsetof(LayerInfo, color) == 90);
static_assert(offsetof(LayerInfo, extra) == 98);
static_assert(offsetof(LayerInfo, tolerance) == 100);

static_assert(sizeof(FrameInfo) == 88);
static_assert(offsetof(FrameInfo, name) == 8);
