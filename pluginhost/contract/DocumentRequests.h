// Requests and buffers that export writers hand to IDocumentSource, and the
// stream list an import filter passes on to the export filter of its format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

class IAVIStream;

// The layer value that asks for all shown layers composited.
constexpr uint32_t kAllShownLayers = 0x0FFFFFFF;

enum ExportBackgroundMode : uint32_t {
  kBackgroundFlattenOpaque = 1,
  kBackgroundKeepTransparent = 2,
  kBackgroundKeepAlpha = 4,
};

enum PaletteKind : uint32_t {
  kPaletteWebsafe = 0,
  kPaletteWindows16 = 1,
  kPaletteMacintosh = 2,
  kPaletteGrayscale = 3,
  kPaletteAdaptive = 4,
  kPaletteBlackBody = 5,
  kPaletteNone = 6,
};

// Lives only in memory: natural layout.
struct PixelRequest {
  uint32_t pixelFormat;
  uint32_t frame;
  uint32_t layer;
  void* buffer;
  uint32_t bufferSize;
  uint32_t dither;
  double ditherAmount;
  uint32_t backgroundMode;
};
static_assert(offsetof(PixelRequest, buffer) == 16);
static_assert(offsetof(PixelRequest, ditherAmount) == 32);

struct PaletteRequest {
  uint32_t firstFrame;
  uint32_t lastFrame;
  uint32_t layer;
  uint32_t paletteKind;
  uint32_t colorsWanted;
  uint32_t backgroundMode;
};
static_assert(sizeof(PaletteRequest) == 24);

// Followed in memory by capacity entries of blue, green, red, alpha.
struct PaletteBuffer {
  uint32_t capacity;
  uint32_t count;
  uint32_t unused;

  uint32_t* Entries() { return reinterpret_cast<uint32_t*>(this + 1); }
};
static_assert(sizeof(PaletteBuffer) == 12);

// The streams are interface pointers, so the record, which never leaves
// the process, takes natural layout and travels with its own sizeof.
struct SourceStreams {
  static constexpr size_t kMaxStreams = 16;

  uint32_t count;
  IAVIStream* streams[kMaxStreams];
};

// The kind of GetSourceStreams that asks for sound streams.
constexpr uint32_t kSourceStreamsSound = 1;
