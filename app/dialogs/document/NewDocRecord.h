// The New dialog's description of a document, stored per document type as
// 104 little-endian bytes and handed unchanged to the new-document command.
// Its 8-byte fields sit at 4-aligned offsets, so it is read and written field
// by field rather than laid over memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct NewDocRecord {
  static constexpr size_t kSize = 104;
  using Bytes = std::array<uint8_t, kSize>;

  uint32_t kind = 1;              // 1 bitmap, 2 animation
  uint32_t depthCommand = 14155;  // the Change Color Depth command of the bit depth
  int64_t widthNm = 101600000;    // four inches
  int64_t heightNm = 101600000;
  double resolution = 75.0;       // dots per inch
  uint32_t widthUnit = 12;        // length pane unit codes; 12 pixels
  uint32_t heightUnit = 12;
  uint32_t resolutionUnit = 0;    // resolution pane kind; 0 custom dots per inch
  int64_t lengthNs = 1000000000;  // animation length, 1 s
  int64_t delayNs = 100000000;    // frame delay, 100 ms
  uint32_t lengthUnit = 11;       // number format code; 11 frames
  uint32_t delayUnit = 1;         // frame delay pane kind; 1 milliseconds
  double opacity = 0.0;           // background opacity in percent
  // The background's channel data as a 16-bit colour (type 9) holds it:
  // blue, green, red, alpha, which is how the new-document command reads it.
  std::array<uint16_t, 4> background{};
  uint32_t frames = 1;
  uint32_t layers = 1;
  uint32_t pixelFormat = 8;
  int32_t widthPx = 100;
  int32_t heightPx = 100;

  Bytes Pack() const;
  // False, leaving the record as it was, unless size is exactly kSize.
  bool Unpack(const uint8_t* bytes, size_t size);

  bool operator==(const NewDocRecord&) const = default;
};

// Offsets of the stored fields.
namespace new_doc_offsets {
constexpr size_t kKind = 0;
constexpr size_t kDepth = 4;
constexpr size_t kWidthNm = 8;
constexpr size_t kHeightNm = 16;
constexpr size_t kResolution = 24;
constexpr size_t kWidthUnit = 32;
constexpr size_t kHeightUnit = 36;
constexpr size_t kResolutionUnit = 40;
constexpr size_t kLength = 44;
constexpr size_t kDelay = 52;
constexpr size_t kLengthUnit = 60;
constexpr size_t kDelayUnit = 64;
constexpr size_t kOpacity = 68;
constexpr size_t kBackground = 76;
constexpr size_t kFrames = 84;
constexpr size_t kLayers = 88;
constexpr size_t kPixelFormat = 92;
constexpr size_t kWidthPx = 96;
constexpr size_t kHeightPx = 100;
static_assert(kHeightPx + 4 == NewDocRecord::kSize);
}  // namespace new_doc_offsets

// The built-in records 0 (bitmap), 1 (animation) and 2 (kept, unused).
NewDocRecord DefaultNewDocRecord(uint32_t index);

// The pixel format of a Change Color Depth command; 8 for an unknown one.
uint32_t PixelFormatOfDepth(uint32_t depthCommand);
// Bits per pixel of a Change Color Depth command; 32 for an unknown one.
uint32_t BitsOfDepth(uint32_t depthCommand);

// The uncompressed size: height x width x layers x frames x bits / 8, in
// double precision, truncated to 64 bits (0 for negative sizes, saturating).
uint64_t EstimateDocumentBytes(int64_t width, int64_t height, uint32_t layers, uint32_t frames, uint32_t bits);
