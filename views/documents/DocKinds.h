// The two document kinds, their window records and the page-setup and
// print-layout settings of each kind.
#pragma once

#include <cstdint>

enum class DocKind : uint32_t { kNone = 0, kBitmap = 1, kAnimation = 2 };

constexpr const char kBitmapWindowClass[] = "Doc.Bitmap";
constexpr const char kAnimationWindowClass[] = "Doc.Animation";
constexpr uint16_t kBitmapIconId = 401;
constexpr uint16_t kAnimationIconId = 402;
constexpr uint32_t kBitmapDisplayNameId = 5395;
constexpr uint32_t kAnimationDisplayNameId = 5394;
constexpr uint32_t kUndoDisabledSuffixId = 5467;

constexpr int64_t kNanometresPerInch = 25400000;
constexpr uint32_t kInchUnit = 0x4000f;

// The page setup of a kind: the lengths in nanometres. Kept in memory only.
struct DocTypeLayout {
  uint32_t firstOption = 1;   // centre on the page
  uint32_t secondOption = 0;  // bitmaps: banded printing of large images
  uint32_t layoutFlagA = 1;   // bitmaps: keep the aspect ratio; animations: frame information
  uint32_t layoutValueB = 1;  // bitmaps: fit to the page; animations: frames per row
  uint32_t firstUnit = kInchUnit;
  int64_t firstLength = 0;
  uint32_t secondUnit = kInchUnit;
  int64_t secondLength = 0;
};

struct DocBitmapType {
  // Printed width and height of four inches.
  DocTypeLayout layout{1, 0, 1, 1, kInchUnit, 4 * kNanometresPerInch, kInchUnit, 4 * kNanometresPerInch};
  uint32_t printTitle = 1;
};

struct DocAnimationType {
  // Five frames a row, a quarter inch apart across and down.
  DocTypeLayout layout{1, 0, 1, 5, kInchUnit, kNanometresPerInch / 4, kInchUnit, kNanometresPerInch / 4};
};
