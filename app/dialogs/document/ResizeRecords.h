// The Resize dialog's stored state: one 108-byte record per page (also the
// pages' preset record) and the 252-byte record "Dialogs\DlgSize\Data"
// holding both, all little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct ResizePageRecord {
  static constexpr size_t kSize = 108;
  using Bytes = std::array<uint8_t, kSize>;
  static constexpr uint32_t kPixels = 12;

  // 0 change to, 1 increase by, 2 decrease by, 3 scale by.
  uint32_t mode = 0;
  // Change-to, increase and decrease lengths in nanometres with their units.
  int64_t toWidth = 25400000;
  uint32_t toWidthUnit = kPixels;
  int64_t toHeight = 25400000;
  uint32_t toHeightUnit = kPixels;
  int64_t increaseWidth = 10000000;
  uint32_t increaseWidthUnit = kPixels;
  int64_t increaseHeight = 10000000;
  uint32_t increaseHeightUnit = kPixels;
  int64_t decreaseWidth = 10000000;
  uint32_t decreaseWidthUnit = kPixels;
  int64_t decreaseHeight = 10000000;
  uint32_t decreaseHeightUnit = kPixels;
  double scaleWidth = 2.0;
  double scaleHeight = 2.0;
  uint32_t keepAspect = 0;
  // Page 0: the anchor (column in the low byte, row in the next); page 1:
  // the resize method's index (0 "Pixel", 1 "Blend").
  uint32_t choice = 0;

  void Pack(uint8_t* bytes) const;
  void Unpack(const uint8_t* bytes);
  bool operator==(const ResizePageRecord&) const = default;
};

ResizePageRecord DefaultResizePage(uint32_t page);

struct DlgSizeRecord {
  static constexpr size_t kSize = 252;
  static constexpr size_t kPageOffsets[2] = {8, 116};
  using Bytes = std::array<uint8_t, kSize>;

  uint32_t currentUnit = ResizePageRecord::kPixels;
  uint32_t newUnit = ResizePageRecord::kPixels;
  std::array<ResizePageRecord, 2> pages{DefaultResizePage(0), DefaultResizePage(1)};
  // 0 change image dimensions, 1 stretch/shrink image.
  uint32_t method = 0;
  uint32_t infoShown = 0;
  int32_t newWidth = 0;
  int32_t newHeight = 0;
  uint32_t resolutionUnit = 0;
  double resolution = 75.0;

  Bytes Pack() const;
  // False, the record unchanged, unless size is exactly kSize.
  bool Unpack(const uint8_t* bytes, size_t size);
  bool operator==(const DlgSizeRecord&) const = default;
};
