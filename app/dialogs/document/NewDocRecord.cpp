/*
 * Converts a document description to and from its stored bytes, and derives pixel formats, bit
 * depths and size estimates. Pack and Unpack go through the same fields at the same offsets, so a
 * field added to one must be added to the other, along with its offset and the total size. The
 * depth lookups share one numbering of commands and fall back to a default for unknown ones.
 */
#include "app/dialogs/document/NewDocRecord.h"

#include <limits>

#include "app/dialogs/common/LittleEndian.h"

namespace {

using namespace new_doc_offsets;

// The number of bytes written follows the type of the value, so changing a member's type changes
// the stored layout.
void Put(NewDocRecord::Bytes& bytes, size_t at, auto value) { PutLittleEndian(bytes.data(), at, value); }

template <typename T>
T Get(const uint8_t* bytes, size_t at) {
  return GetLittleEndian<T>(bytes, at);
}

// Entry n of both tables belongs to command 14150 + n: 14152 gives n = 2, format 2 and 8 bits. The
// tables must keep the same order and length.
constexpr uint32_t kFirstDepth = 14150;
constexpr uint32_t kFormats[] = {0, 1, 2, 6, 7, 8, 9};
constexpr uint32_t kBits[] = {1, 4, 8, 16, 24, 32, 64};

}  // namespace

NewDocRecord::Bytes NewDocRecord::Pack() const {
  Bytes bytes{};
  Put(bytes, kKind, kind);
  Put(bytes, kDepth, depthCommand);
  Put(bytes, kWidthNm, widthNm);
  Put(bytes, kHeightNm, heightNm);
  Put(bytes, kResolution, resolution);
  Put(bytes, kWidthUnit, widthUnit);
  Put(bytes, kHeightUnit, heightUnit);
  Put(bytes, kResolutionUnit, resolutionUnit);
  Put(bytes, kLength, lengthNs);
  Put(bytes, kDelay, delayNs);
  Put(bytes, kLengthUnit, lengthUnit);
  Put(bytes, kDelayUnit, delayUnit);
  Put(bytes, kOpacity, opacity);
  // The four channels take offsets 76, 78, 80 and 82, ending where the frame count begins at 84.
  for (size_t c = 0; c < background.size(); ++c) Put(bytes, kBackground + 2 * c, background[c]);
  Put(bytes, kFrames, frames);
  Put(bytes, kLayers, layers);
  Put(bytes, kPixelFormat, pixelFormat);
  Put(bytes, kWidthPx, widthPx);
  Put(bytes, kHeightPx, heightPx);
  return bytes;
}

bool NewDocRecord::Unpack(const uint8_t* bytes, size_t size) {
  // Tested before the first assignment, so a refused block changes no field. Values are not
  // range-checked.
  if (bytes == nullptr || size != kSize) return false;
  kind = Get<uint32_t>(bytes, kKind);
  depthCommand = Get<uint32_t>(bytes, kDepth);
  widthNm = Get<int64_t>(bytes, kWidthNm);
  heightNm = Get<int64_t>(bytes, kHeightNm);
  resolution = Get<double>(bytes, kResolution);
  widthUnit = Get<uint32_t>(bytes, kWidthUnit);
  heightUnit = Get<uint32_t>(bytes, kHeightUnit);
  resolutionUnit = Get<uint32_t>(bytes, kResolutionUnit);
  lengthNs = Get<int64_t>(bytes, kLength);
  delayNs = Get<int64_t>(bytes, kDelay);
  lengthUnit = Get<uint32_t>(bytes, kLengthUnit);
  delayUnit = Get<uint32_t>(bytes, kDelayUnit);
  opacity = Get<double>(bytes, kOpacity);
  for (size_t c = 0; c < background.size(); ++c) background[c] = Get<uint16_t>(bytes, kBackground + 2 * c);
  frames = Get<uint32_t>(bytes, kFrames);
  layers = Get<uint32_t>(bytes, kLayers);
  pixelFormat = Get<uint32_t>(bytes, kPixelFormat);
  widthPx = Get<int32_t>(bytes, kWidthPx);
  heightPx = Get<int32_t>(bytes, kHeightPx);
  return true;
}

NewDocRecord DefaultNewDocRecord(uint32_t index) {
  NewDocRecord record;
  // Index 1 gives an animation and other indexes a bitmap; the remaining fields keep their member
  // defaults.
  record.kind = index == 1 ? 2 : 1;
  return record;
}

uint32_t PixelFormatOfDepth(uint32_t depthCommand) {
  // The subtraction is unsigned, so a command below 14150 wraps to a huge n. Command 14157 gives n
  // = 7, past the table, and yields the default.
  const uint32_t n = depthCommand - kFirstDepth;
  return depthCommand >= kFirstDepth && n < std::size(kFormats) ? kFormats[n] : 8;
}

uint32_t BitsOfDepth(uint32_t depthCommand) {
  const uint32_t n = depthCommand - kFirstDepth;
  return depthCommand >= kFirstDepth && n < std::size(kBits) ? kBits[n] : 32;
}

uint64_t EstimateDocumentBytes(int64_t width, int64_t height, uint32_t layers, uint32_t frames, uint32_t bits) {
  // Multiplying as doubles avoids integer overflow. For 300 x 300 pixels, one layer, one frame and
  // 32 bits the result is 360000.
  const double bytes = static_cast<double>(height) * static_cast<double>(width) * layers * frames * bits * 0.125;
  if (!(bytes > 0)) return 0;
  // The literal rounds to 2^64 as a double, so whatever passes this test fits the cast below; a
  // larger value would make the cast undefined.
  if (bytes >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(bytes);
}
