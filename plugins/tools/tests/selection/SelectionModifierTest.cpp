// Feather, Adapt To Image and Change Opacity on masks in memory, and what
// all five modifiers do without a selection or with hostile stored values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plugins/tools/selection/Feather.h"
#include "plugins/tools/selection/SelectionModifierIds.h"
#include "plugins/tools/tests/helpers/SelectionModifierObjects.h"
#include "plugins/tools/tests/helpers/SelectionTestSurface.h"

namespace {

// Starts below zero and ends well past the filled areas, so coverage that spreads outwards by a
// few pixels still lands inside the mask.
constexpr RECT kCanvas = {-40, -40, 80, 80};
const CLSID* const kAll[] = {&CLSID_SELContract, &CLSID_SELExpand, &CLSID_SELFeather, &CLSID_SELMap,
                             &CLSID_SELOpacity};

// Makes a new modifier for each call, so no value carries over between calls. The value is set
// before Apply, and the HRESULT of Apply is handed back for the test to judge.
HRESULT ApplyWith(REFCLSID clsid, SelectionTestSurface& surface, int32_t value) {
  ModifierHandle modifier(clsid);
  EXPECT_EQ(modifier.SetValue(value), S_OK);
  return modifier->Apply(&surface);
}

// Wraps the mask in a surface of 20 by 20 for tests that need no image pixels of their own.
HRESULT ApplyWith(REFCLSID clsid, SelectionTestMask& mask, int32_t value) {
  SelectionTestSurface surface(&mask, {0, 0, 20, 20});
  return ApplyWith(clsid, surface, value);
}

// Each kernel has 2 * amount + 1 weights, and the returned number is their sum, the divisor of the
// blur. For amount 1 that is 47 + 211 + 211 = 469.
TEST(FeatherTest, KernelsFollowTheBell) {
  struct Case {
    int64_t amount;
    std::vector<uint8_t> weights;
    uint32_t sum;
  };
  const Case cases[] = {
      {0, {47}, 47},
      {1, {47, 211, 211}, 469},
      {2, {47, 138, 238, 238, 138}, 799},
      {3, {47, 107, 186, 246, 246, 186, 107}, 1125},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> weights(c.weights.size());
    EXPECT_EQ(FeatherKernel(c.amount, weights.data()), c.sum) << c.amount;
    EXPECT_EQ(weights, c.weights) << c.amount;
  }
}

TEST(FeatherTest, AmountZeroKeepsTheMaskAndAFullRegionStaysFull) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 30, 30}, 255);
  mask.Set(4, 4, 77);
  const auto before = mask.Snapshot();
  ASSERT_EQ(ApplyWith(CLSID_SELFeather, mask, 0), S_OK);
  EXPECT_EQ(mask.Snapshot(), before);
  ASSERT_EQ(ApplyWith(CLSID_SELFeather, mask, 3), S_OK);
  // The pixel lies more than three pixels from each edge of the region and from the 77 at (4, 4),
  // so its whole neighbourhood is 255 and the weighted mean must be 255 again.
  EXPECT_EQ(mask.Get(15, 15), 255);
}

TEST(FeatherTest, AHardEdgeBecomes114And229AtAmountOne) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({10, 0, 20, 30}, 255);
  ASSERT_EQ(ApplyWith(CLSID_SELFeather, mask, 1), S_OK);
  EXPECT_EQ(mask.Get(8, 15), 0);
  // Row 15 is far from the upper and lower edges, so only the horizontal weights matter. One
  // weight of 211 falls on selected pixels at x = 9, giving 255 * 211 / 469 = 114. At x = 10 two
  // do, giving 255 * 422 / 469 = 229. Fractions are dropped.
  EXPECT_EQ(mask.Get(9, 15), 114);
  EXPECT_EQ(mask.Get(10, 15), 229);
  EXPECT_EQ(mask.Get(11, 15), 255);
  // The finished result goes back to the mask in one write, not row by row.
  EXPECT_EQ(mask.writes, 1);
}

TEST(FeatherTest, ProgressRunsThroughBothPassesAndACancelLeavesTheMask) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 6, 4}, 255);
  ASSERT_EQ(ApplyWith(CLSID_SELFeather, mask, 2), S_OK);
  // 12 rows in the row pass, 8 in the column pass.
  ASSERT_EQ(mask.progress.size(), 20u);
  EXPECT_FLOAT_EQ(mask.progress[0], 0.0f);
  // Entry 12 is the first report of the column pass, so each pass covers half of the range
  // whatever its number of rows. The last report stays below 1.
  EXPECT_FLOAT_EQ(mask.progress[12], 0.5f);
  EXPECT_LT(mask.progress[19], 1.0f);

  // The three points lie inside the row pass, at the first report of the column pass and further
  // into it. None may leave a trace, because the mask is written only after both passes are done.
  for (int cancelAt : {3, 12, 15}) {
    SelectionTestMask cancelled(kCanvas);
    cancelled.Fill({0, 0, 6, 4}, 255);
    cancelled.cancelProgress = cancelAt;
    const auto before = cancelled.Snapshot();
    EXPECT_EQ(ApplyWith(CLSID_SELFeather, cancelled, 2), HRESULT(-1)) << cancelAt;
    EXPECT_EQ(cancelled.writes, 0);
    EXPECT_EQ(cancelled.Snapshot(), before);
  }
}

TEST(FeatherTest, AFailedReadWritesNothing) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 6, 4}, 255);
  mask.failRead = 0;
  EXPECT_EQ(ApplyWith(CLSID_SELFeather, mask, 2), E_FAIL);
  EXPECT_EQ(mask.writes, 0);
}

// Value 1 scales coverage by the brightness of the image and value 0 by its alpha. With value 1, a
// colour of 10, 20, 30 turns 255 into 20 even at alpha 0, and the grey of 90 turns 100 into 100 *
// 90 / 255 = 35.
TEST(MapTest, TransparencyAndIntensityScaleTheCoverage) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 4, 1}, 255);
  mask.Set(3, 0, 100);
  SelectionTestSurface surface(&mask, {0, 0, 20, 20});
  surface.SetPixel(0, 0, 255, 255, 254, 255);
  surface.SetPixel(1, 0, 10, 20, 30, 0);
  surface.SetPixel(2, 0, 0, 0, 0, 128);
  surface.SetPixel(3, 0, 90, 90, 90, 51);
  ModifierHandle map(CLSID_SELMap);
  ASSERT_EQ(map.SetValue(1), S_OK);
  ASSERT_EQ(map->Apply(&surface), S_OK);
  EXPECT_EQ(mask.Get(0, 0), 254);
  EXPECT_EQ(mask.Get(1, 0), 20);
  EXPECT_EQ(mask.Get(2, 0), 0);
  EXPECT_EQ(mask.Get(3, 0), 35);
  // The second run works on the coverage the first one left. The last pixel goes from 35 to 35 *
  // 51 / 255 = 7; from the original 100 it would have been 20.
  ASSERT_EQ(map.SetValue(0), S_OK);
  ASSERT_EQ(map->Apply(&surface), S_OK);
  EXPECT_EQ(mask.Get(0, 0), 254);
  EXPECT_EQ(mask.Get(1, 0), 0);
  EXPECT_EQ(mask.Get(3, 0), 7);
}

TEST(MapTest, AnotherModeLeavesTheRowsAndAFailedImageReadStops) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 3, 3}, 200);
  SelectionTestSurface surface(&mask, {0, 0, 20, 20});
  surface.SetPixel(0, 0, 0, 0, 0, 0);
  // 7 is neither of the two modes. The pixel at (0, 0) is black with alpha 0, so either mode would
  // have cleared it, yet 200 stays and the call succeeds.
  EXPECT_EQ(ApplyWith(CLSID_SELMap, surface, 7), S_OK);
  EXPECT_EQ(mask.Get(0, 0), 200);
  surface.readBlockResult = E_FAIL;
  // Sets the count back so that it covers the failing call alone.
  mask.writes = 0;
  EXPECT_EQ(ApplyWith(CLSID_SELMap, surface, 0), E_FAIL);
  EXPECT_EQ(mask.writes, 0);
}

TEST(MapTest, ACancelKeepsTheRowsAlreadyWritten) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 2, 4}, 255);
  mask.cancelProgress = 1;
  SelectionTestSurface surface(&mask, {0, 0, 20, 20});
  // Makes the first pixel of each row transparent, so a 0 in column 0 shows that the row has been
  // processed.
  for (LONG y = 0; y < 4; ++y) surface.SetPixel(0, y, 0, 0, 0, 0);
  // This modifier writes row by row, unlike Feather. The cancel arrives after rows 0 and 1 are
  // written, and those stay changed while row 2 keeps its 255.
  EXPECT_EQ(ApplyWith(CLSID_SELMap, surface, 0), HRESULT(-1));
  EXPECT_EQ(mask.Get(0, 0), 0);
  EXPECT_EQ(mask.Get(0, 1), 0);
  EXPECT_EQ(mask.Get(0, 2), 255);
}

// The scaling is a percentage with the fraction dropped: 255 at 50 gives 127. Results above 255
// stop there, as 26 at 1000 would be 260. A negative scaling acts as 0, and 1 << 30 must saturate
// and not wrap around.
TEST(OpacityTest, ScalingMultipliesAndSaturates) {
  struct Case {
    int32_t scaling;
    uint8_t in;
    uint8_t out;
  };
  const Case cases[] = {{100, 201, 201}, {50, 255, 127}, {1000, 26, 255}, {1000, 25, 250},
                        {0, 255, 0},     {-5, 255, 0},   {1 << 30, 1, 255}};
  for (const Case& c : cases) {
    SelectionTestMask mask(kCanvas);
    mask.Fill({0, 0, 3, 2}, c.in);
    EXPECT_EQ(ApplyWith(CLSID_SELOpacity, mask, c.scaling), S_OK);
    EXPECT_EQ(mask.Get(2, 1), c.out) << c.scaling << " " << int{c.in};
  }
}

TEST(SelectionModifierTest, WithoutASelectionEveryModifierFailsAndWritesNothing) {
  for (const CLSID* clsid : kAll) {
    // The null mask stands for a missing selection. The same surface is used twice, so the second
    // call must fail just as the first did.
    SelectionTestSurface surface(nullptr, {0, 0, 4, 4});
    EXPECT_EQ(ApplyWith(*clsid, surface, 3), E_FAIL);
    EXPECT_EQ(ApplyWith(*clsid, surface, 3), E_FAIL);
  }
}

TEST(SelectionModifierTest, AFailedBoundsIsAnsweredBeforeAnyRead) {
  for (const CLSID* clsid : kAll) {
    SelectionTestMask mask(kCanvas);
    // A code different from E_FAIL shows that the modifier passes on the answer of the bounds call
    // and does not put its own in its place.
    mask.boundsResult = HRESULT(0x80004444u);
    EXPECT_EQ(ApplyWith(*clsid, mask, 2), HRESULT(0x80004444u));
    EXPECT_EQ(mask.reads, 0);
    EXPECT_EQ(mask.writes, 0);
  }
}

TEST(SelectionModifierTest, HostileAmountsGiveADefinedResult) {
  for (const CLSID* clsid : {&CLSID_SELContract, &CLSID_SELExpand, &CLSID_SELFeather}) {
    SelectionTestMask mask(kCanvas);
    mask.Fill({0, 0, 5, 5}, 255);
    // A different value inside the block makes a change visible that a uniform area could hide.
    mask.Set(2, 2, 90);
    const auto before = mask.Snapshot();
    // A negative amount succeeds without touching the mask, whereas an amount too large to work
    // with is refused. The mask must be the same after both.
    EXPECT_EQ(ApplyWith(*clsid, mask, -5), S_OK);
    EXPECT_EQ(mask.Snapshot(), before);
    EXPECT_EQ(ApplyWith(*clsid, mask, 1 << 30), E_FAIL);
    EXPECT_EQ(mask.Snapshot(), before);
  }
}

TEST(SelectionModifierTest, BeyondTheImageTheMaskCountsAsUnselected) {
  // The host's mask ends with the image; what the test mask holds beyond it is never read.
  SelectionTestMask mask(kCanvas);
  // The fill reaches five pixels to the left of the image, while the bounds set below start at 0.
  // Reading past the image edge would therefore find selected pixels.
  mask.Fill({-5, 0, 6, 6}, 255);
  mask.bounds = {0, 0, 6, 6};
  SelectionTestSurface surface(&mask, {0, 0, 12, 12});
  surface.reportsCanvas = true;
  EXPECT_EQ(ApplyWith(CLSID_SELContract, surface, 2), S_OK);
  // Contracting by 2 keeps a pixel only if the two on either side are selected. x = 1 would need x
  // = -1, which lies outside the image and counts as empty, so it is cleared. x = 2 needs 0 to 4
  // and stays, and x = 4 fails at 6.
  EXPECT_EQ(mask.Get(1, 3), 0);
  EXPECT_EQ(mask.Get(2, 3), 255);
  EXPECT_EQ(mask.Get(3, 3), 255);
  EXPECT_EQ(mask.Get(4, 3), 0);
}

TEST(SelectionModifierTest, SetParamsWithTwoValuesFailsAndKeepsTheValue) {
  SelectionTestMask mask(kCanvas);
  mask.Fill({0, 0, 3, 2}, 200);
  ModifierHandle opacity(CLSID_SELOpacity);
  ASSERT_EQ(opacity.SetValue(50), S_OK);
  ParamValue two[2];
  // Carries a 0 that would clear the mask if the refused call stored it. The 50 set before must
  // survive and give 200 * 50 / 100 = 100.
  two[0].SetType(kParamInt);
  two[0].i = {0, 0, 1000};
  EXPECT_EQ(opacity->SetParams(two, 2, FALSE), E_FAIL);
  SelectionTestSurface surface(&mask, {0, 0, 20, 20});
  ASSERT_EQ(opacity->Apply(&surface), S_OK);
  EXPECT_EQ(mask.Get(0, 0), 100);
}

}  // namespace
