// Contract and Expand on masks in memory: the documented edge cases, and the
// fast disc form against the plain scan of every disc cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "plugins/tools/selection/DiscMorphology.h"
#include "plugins/tools/selection/SelectionModifierIds.h"
#include "plugins/tools/tests/helpers/SelectionModifierObjects.h"
#include "plugins/tools/tests/helpers/SelectionTestSurface.h"

namespace {

// Leaves room for the largest area grown by the largest amount: 40 x 30 cells at amount 100 reach
// from -100 to 140 across and to 130 down.
constexpr RECT kCanvas = {-300, -300, 340, 340};

// The plain scan: the extreme of the mask over every cell of the disc, with
// the early ends of a decided value.
uint8_t PlainScan(const SelectionTestMask& mask, LONG x, LONG y, int64_t radius, bool expand) {
  const uint8_t centre = mask.Get(x, y);
  // The centre belongs to the disc, so a 0 there already fixes the minimum, and a 255 the maximum
  // in the next line.
  if (!expand && centre == 0) return 0;
  if (expand && centre == 255) return 255;
  int v = expand ? 0 : 255;
  for (int64_t dy = -radius; dy <= radius; ++dy) {
    for (int64_t dx = -radius; dx <= radius; ++dx) {
      // The disc test comes from the code under test, so this scan checks how the extreme is
      // found, not the disc's shape. The shape is pinned by the tests for amounts 1 and 2.
      if (!InsideDisc(dx, dy, radius)) continue;
      const int value = mask.Get(static_cast<LONG>(x + dx), static_cast<LONG>(y + dy));
      v = expand ? std::max(v, value) : std::min(v, value);
      if (v == (expand ? 255 : 0)) return static_cast<uint8_t>(v);
    }
  }
  return static_cast<uint8_t>(v);
}

// Changes the caller's mask in place and returns the result of Apply, so a test can also expect a
// failure. The amount is set before Apply runs.
HRESULT ApplyWith(REFCLSID clsid, SelectionTestMask& mask, int32_t amount) {
  ModifierHandle modifier(clsid);
  EXPECT_EQ(modifier.SetValue(amount), S_OK);
  SelectionTestSurface surface(&mask);
  return modifier->Apply(&surface);
}

void FillRandomSoft(SelectionTestMask& mask, const RECT& area, uint32_t seed) {
  std::mt19937 random(seed);
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      // About a quarter of the cells become 0, a quarter 255 and the rest a random value, so both
      // the decided extremes and soft edges occur. Plain remainders of mt19937 keep the pattern
      // the same for a given seed.
      const uint32_t pick = random() % 4;
      mask.Set(x, y, pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(random() % 256));
    }
  }
  // The bounds cover the whole area, even where the outermost cells happened to draw 0.
  mask.bounds = area;
}

TEST(MorphologyModifierTest, AmountZeroWritesTheMaskUnchanged) {
  for (const CLSID* clsid : {&CLSID_SELContract, &CLSID_SELExpand}) {
    SelectionTestMask mask(kCanvas);
    FillRandomSoft(mask, {0, 0, 17, 11}, 7);
    const auto before = mask.Snapshot();
    ASSERT_EQ(ApplyWith(*clsid, mask, 0), S_OK);
    EXPECT_EQ(mask.Snapshot(), before);
    // One write per row: the area is 11 rows high and amount 0 adds none.
    EXPECT_EQ(mask.writes, 11);
  }
}

TEST(MorphologyModifierTest, AmountOneTakesTheFourNeighboursOnly) {
  for (int64_t dy = -1; dy <= 1; ++dy) {
    // A diagonal neighbour has 1 + 1 = 2, more than the squared radius of 1, so only the centre
    // and its four direct neighbours remain.
    for (int64_t dx = -1; dx <= 1; ++dx) EXPECT_EQ(InsideDisc(dx, dy, 1), dx == 0 || dy == 0) << dx << "," << dy;
  }
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 6, 5}, 255);
  ASSERT_EQ(ApplyWith(CLSID_SELContract, mask, 1), S_OK);
  for (LONG y = -1; y < 6; ++y) {
    for (LONG x = -2; x < 8; ++x) {
      // The 6 x 5 block loses one cell on each side, because cells outside it count as 0: columns
      // 1..4 and rows 1..3 stay.
      const bool kept = x >= 1 && x < 5 && y >= 1 && y < 4;
      EXPECT_EQ(mask.Get(x, y), kept ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(MorphologyModifierTest, ContractOfATenSquareByThreeLeavesTheCentreFour) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 10, 10}, 255);
  ASSERT_EQ(ApplyWith(CLSID_SELContract, mask, 3), S_OK);
  // Rows -3..12 are written, each over columns -6..15.
  EXPECT_EQ(mask.writes, 16);
  for (LONG y = -6; y < 16; ++y) {
    for (LONG x = -6; x < 16; ++x) {
      // Three cells go from each side, 10 - 2 x 3 = 4, so a square of 4 x 4 cells is left.
      const bool kept = x >= 3 && x < 7 && y >= 3 && y < 7;
      EXPECT_EQ(mask.Get(x, y), kept ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(MorphologyModifierTest, ExpandOfOnePixelByTwoSelectsThirteenCells) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({5, 5, 6, 6}, 255);
  ASSERT_EQ(ApplyWith(CLSID_SELExpand, mask, 2), S_OK);
  int selected = 0;
  for (LONG y = -5; y < 15; ++y) {
    for (LONG x = -5; x < 15; ++x) {
      const LONG dx = x - 5;
      const LONG dy = y - 5;
      // The only selected pixel is (5, 5), so the result is the disc itself. Its rows hold 1, 3,
      // 5, 3 and 1 cells, which makes the 13 expected below.
      EXPECT_EQ(mask.Get(x, y), dx * dx + dy * dy <= 4 ? 255 : 0) << x << "," << y;
      selected += mask.Get(x, y) == 255;
    }
  }
  EXPECT_EQ(selected, 13);
}

TEST(MorphologyModifierTest, ARampShiftsOutwardForExpandAndInwardForContract) {
  // A horizontal ramp 0..240 over columns 10..30, the same on 60 rows.
  auto ramp = [](LONG x) { return static_cast<uint8_t>(std::clamp<LONG>((x - 10) * 12, 0, 240)); };
  for (bool expand : {false, true}) {
    SCOPED_TRACE(expand);
    SelectionTestMask mask(kCanvas);
    for (LONG y = 0; y < 60; ++y) {
      for (LONG x = 0; x < 31; ++x) mask.Set(x, y, ramp(x));
    }
    mask.bounds = {0, 0, 31, 60};
    ASSERT_EQ(ApplyWith(expand ? CLSID_SELExpand : CLSID_SELContract, mask, 4), S_OK);
    // The ramp rises with x, so the extreme lies 4 columns away in the same row: at x = 20 expand
    // gives ramp(24) = 168 and contract ramp(16) = 72. Row 30 is far from the top and bottom
    // edges, and x stops at 26 because x + 4 must stay within column 30.
    for (LONG x = 12; x < 27; ++x) EXPECT_EQ(mask.Get(x, 30), ramp(expand ? x + 4 : x - 4)) << x;
  }
}

TEST(MorphologyModifierTest, TheDiscFormEqualsThePlainScanOnRandomSoftMasks) {
  const RECT area = {3, -2, 19, 12};
  for (int64_t radius = 0; radius <= 20; ++radius) {
    for (bool expand : {false, true}) {
      SCOPED_TRACE(testing::Message() << "A " << radius << (expand ? " expand" : " contract"));
      SelectionTestMask mask(kCanvas);
      // Gives each pair of radius and mode its own seed, from 0 to 41, so a failing case can be
      // repeated alone.
      FillRandomSoft(mask, area, static_cast<uint32_t>(radius * 2 + expand));
      // Apply overwrites the mask, while the scan needs the values from before it, hence the copy.
      const SelectionTestMask original = mask;
      ASSERT_EQ(ApplyWith(expand ? CLSID_SELExpand : CLSID_SELContract, mask, static_cast<int32_t>(radius)), S_OK);
      const LONG a = static_cast<LONG>(radius);
      int wrong = 0;
      // The loops go one radius beyond the area on each side, since that is how far expand can
      // spread. Mismatches are summed to give one message per case instead of one per cell.
      for (LONG y = area.top - a; y < area.bottom + a; ++y) {
        for (LONG x = area.left - a; x < area.right + a; ++x) wrong += mask.Get(x, y) != PlainScan(original, x, y, radius, expand);
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(MorphologyModifierTest, TheDiscFormEqualsThePlainScanAtAmountHundred) {
  const RECT area = {0, 0, 40, 30};
  for (bool expand : {false, true}) {
    SCOPED_TRACE(expand);
    SelectionTestMask mask(kCanvas);
    FillRandomSoft(mask, area, 100 + expand);
    const SelectionTestMask original = mask;
    ASSERT_EQ(ApplyWith(expand ? CLSID_SELExpand : CLSID_SELContract, mask, 100), S_OK);
    int wrong = 0;
    // Checks a sample of 33 x 48 = 1584 cells, since a scan at this radius can visit up to 201 x
    // 201 = 40401 positions for each of them.
    for (LONG y = -100; y < 130; y += 7) {
      for (LONG x = -100; x < 140; x += 5) wrong += mask.Get(x, y) != PlainScan(original, x, y, 100, expand);
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(MorphologyModifierTest, AFailedRowReadEndsTheRunWithNothingWritten) {
  for (const CLSID* clsid : {&CLSID_SELContract, &CLSID_SELExpand}) {
    SelectionTestMask mask(kCanvas);
    mask.Fill({0, 0, 8, 8}, 255);
    // Lets a read fail while the run is under way. No write and an unchanged mask mean that a
    // modifier must finish its reads before it writes the first row.
    mask.failRead = 5;
    const auto before = mask.Snapshot();
    EXPECT_EQ(ApplyWith(*clsid, mask, 2), E_FAIL);
    EXPECT_EQ(mask.writes, 0);
    EXPECT_EQ(mask.Snapshot(), before);
  }
}

}  // namespace
