// What a PSD file holds, found at Open: the header, the colour table's place,
// the layers with the place and compression of each channel's data, and the
// place of the merged image. Numbers are converted from big-endian as read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

enum PsdColourMode : uint16_t {
  kPsdBitmap = 0,
  kPsdGrey = 1,
  kPsdIndexed = 2,
  kPsdRgb = 3,
  kPsdCmyk = 4,
};

enum PsdCompression : uint16_t {
  kPsdRaw = 0,
  kPsdPackBits = 1,
  kPsdZip = 2,
  kPsdZipPredicted = 3,
};

constexpr int16_t kPsdTransparency = -1;
constexpr int16_t kPsdUserMask = -2;

struct PsdRect {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
  uint32_t Rows() const { return static_cast<uint32_t>(bottom - top); }
  uint32_t Columns() const { return static_cast<uint32_t>(right - left); }
};

struct PsdChannel {
  int16_t id;
  uint16_t compression;
  // The compression code, then the channel's data.
  size_t offset;
  size_t length;
};

struct PsdLayer {
  PsdRect rect;
  PsdRect mask;
  std::vector<PsdChannel> channels;
  // Where a channel's rows go and how many: the mask has its own rectangle.
  const PsdRect& RectOf(const PsdChannel& channel) const { return channel.id == kPsdUserMask ? mask : rect; }
};

struct PsdFileIndex {
  uint16_t channels = 0;
  uint32_t height = 0;
  uint32_t width = 0;
  uint16_t depth = 0;
  uint16_t mode = 0;
  size_t colourDataOffset = 0;
  uint32_t colourDataLength = 0;
  // Empty: the merged image is the document's one layer.
  std::vector<PsdLayer> layers;
  size_t mergedOffset = 0;
  uint16_t mergedCompression = 0;

  bool UsesZip() const;
};

// E_FAIL for anything that is not a whole PSD file of version 1 within the
// host's limits.
HRESULT IndexPsd(const std::vector<uint8_t>& bytes, PsdFileIndex& index);
