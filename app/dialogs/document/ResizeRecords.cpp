/*
 * Converts the Resize dialog's settings between structs in memory and fixed little-endian layouts.
 * Pack and Unpack share the same offset constants and length table, so moving a field means
 * changing one place. The dialog record handles its own fields and passes each page's slice of the
 * block to that page's Pack or Unpack. Static asserts tie the offsets to the record sizes.
 */
#include "app/dialogs/document/ResizeRecords.h"

#include "app/dialogs/common/LittleEndian.h"

namespace {

// Places one length in a page: eight bytes of value at the offset, then four of unit at offset +
// 8, so a row takes 12 bytes. The height at 16 has its unit at 24, and the next row starts at 28.
// Member pointers let one loop serve all the rows.
struct Length {
  size_t at;
  int64_t ResizePageRecord::*value;
  uint32_t ResizePageRecord::*unit;
};
constexpr Length kLengths[] = {
    {4, &ResizePageRecord::toWidth, &ResizePageRecord::toWidthUnit},
    {16, &ResizePageRecord::toHeight, &ResizePageRecord::toHeightUnit},
    {28, &ResizePageRecord::increaseWidth, &ResizePageRecord::increaseWidthUnit},
    {40, &ResizePageRecord::increaseHeight, &ResizePageRecord::increaseHeightUnit},
    {52, &ResizePageRecord::decreaseWidth, &ResizePageRecord::decreaseWidthUnit},
    {64, &ResizePageRecord::decreaseHeight, &ResizePageRecord::decreaseHeightUnit},
};
constexpr size_t kMode = 0;
constexpr size_t kScaleWidth = 76;
constexpr size_t kScaleHeight = 84;
constexpr size_t kKeepAspect = 92;
constexpr size_t kChoice = 96;
// The choice ends at byte 100; the remaining eight bytes belong to no field. Pack leaves them zero
// and Unpack skips them.
static_assert(kChoice + 4 + 8 == ResizePageRecord::kSize);

constexpr size_t kCurrentUnit = 0;
constexpr size_t kNewUnit = 4;
constexpr size_t kMethod = 224;
constexpr size_t kInfoShown = 228;
constexpr size_t kNewWidth = 232;
constexpr size_t kNewHeight = 236;
constexpr size_t kResolutionUnit = 240;
constexpr size_t kResolution = 244;
static_assert(kResolution + 8 == DlgSizeRecord::kSize);
// Page 1 starts at 116 and takes 108 bytes, which puts the method at 224. Changing the page size
// without moving what follows stops the build here.
static_assert(DlgSizeRecord::kPageOffsets[1] + ResizePageRecord::kSize == kMethod);

}  // namespace

ResizePageRecord DefaultResizePage(uint32_t page) {
  ResizePageRecord record;
  // 0x101 is column 1, row 1 of the anchor; on page 1 the same field is an index, so 1 means
  // "Blend".
  record.choice = page == 0 ? 0x101 : 1;
  return record;
}

void ResizePageRecord::Pack(uint8_t* bytes) const {
  // Clears the whole slice first, so the output does not depend on what the buffer held. The
  // caller provides kSize writable bytes.
  for (size_t i = 0; i < kSize; ++i) bytes[i] = 0;
  PutLittleEndian(bytes, kMode, mode);
  for (const Length& length : kLengths) {
    PutLittleEndian(bytes, length.at, this->*length.value);
    PutLittleEndian(bytes, length.at + 8, this->*length.unit);
  }
  PutLittleEndian(bytes, kScaleWidth, scaleWidth);
  PutLittleEndian(bytes, kScaleHeight, scaleHeight);
  PutLittleEndian(bytes, kKeepAspect, keepAspect);
  PutLittleEndian(bytes, kChoice, choice);
}

void ResizePageRecord::Unpack(const uint8_t* bytes) {
  mode = GetLittleEndian<uint32_t>(bytes, kMode);
  for (const Length& length : kLengths) {
    this->*length.value = GetLittleEndian<int64_t>(bytes, length.at);
    this->*length.unit = GetLittleEndian<uint32_t>(bytes, length.at + 8);
  }
  scaleWidth = GetLittleEndian<double>(bytes, kScaleWidth);
  scaleHeight = GetLittleEndian<double>(bytes, kScaleHeight);
  keepAspect = GetLittleEndian<uint32_t>(bytes, kKeepAspect);
  choice = GetLittleEndian<uint32_t>(bytes, kChoice);
}

DlgSizeRecord::Bytes DlgSizeRecord::Pack() const {
  Bytes bytes{};
  PutLittleEndian(bytes.data(), kCurrentUnit, currentUnit);
  PutLittleEndian(bytes.data(), kNewUnit, newUnit);
  for (size_t n = 0; n < pages.size(); ++n) pages[n].Pack(bytes.data() + kPageOffsets[n]);
  PutLittleEndian(bytes.data(), kMethod, method);
  PutLittleEndian(bytes.data(), kInfoShown, infoShown);
  PutLittleEndian(bytes.data(), kNewWidth, newWidth);
  PutLittleEndian(bytes.data(), kNewHeight, newHeight);
  PutLittleEndian(bytes.data(), kResolutionUnit, resolutionUnit);
  PutLittleEndian(bytes.data(), kResolution, resolution);
  return bytes;
}

bool DlgSizeRecord::Unpack(const uint8_t* bytes, size_t size) {
  // The exact size keeps each read below inside the block, as the last field ends at byte 252.
  if (bytes == nullptr || size != kSize) return false;
  currentUnit = GetLittleEndian<uint32_t>(bytes, kCurrentUnit);
  newUnit = GetLittleEndian<uint32_t>(bytes, kNewUnit);
  for (size_t n = 0; n < pages.size(); ++n) pages[n].Unpack(bytes + kPageOffsets[n]);
  method = GetLittleEndian<uint32_t>(bytes, kMethod);
  infoShown = GetLittleEndian<uint32_t>(bytes, kInfoShown);
  newWidth = GetLittleEndian<int32_t>(bytes, kNewWidth);
  newHeight = GetLittleEndian<int32_t>(bytes, kNewHeight);
  resolutionUnit = GetLittleEndian<uint32_t>(bytes, kResolutionUnit);
  resolution = GetLittleEndian<double>(bytes, kResolution);
  return true;
}
