// Drop Shadow: the displaced, cut and tinted selection, its kernel, where
// its blocks grow, and the values no run should trust.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/DropShadow.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

// Runs the filter made from CLSID_BMPShadowCF over an 8 by 8 selection mask and checks the blocks
// it commits to a recording surface. The fixture makes the filter and marks a 2 by 2 square,
// columns and rows 3 and 4, as selected. Run pushes the values, then applies one block, and
// OpacityAt reads the newest commit, so a Run that commits has to come before it. Commits pile up
// on the one surface during a test. The weight function is tested alone, without a filter.
TEST(ShadowKernelTest, TheCentreLiesHalfATapRight) {
  const std::vector<std::vector<uint8_t>> expected = {{47}, {47, 211, 211}, {47, 138, 238, 238, 138}};
  // At l = 2 the weights mirror about index 2.5, 238 with 238 and 138 with 138, which leaves index
  // 0 without a partner.
  for (int64_t l = 0; l < 3; ++l) {
    std::vector<uint8_t> weights;
    for (int64_t i = 0; i <= 2 * l; ++i) weights.push_back(ShadowWeight(i, l));
    EXPECT_EQ(weights, expected[size_t(l)]) << l;
  }
}

class DropShadowTest : public ServedFilterTest {
 protected:
  void SetUp() override {
    ServedFilterTest::SetUp();
    filter_ = Make(CLSID_BMPShadowCF);
    ASSERT_NE(filter_, nullptr);
    surface_.mask.assign(64, 0);
    for (int32_t y = 3; y < 5; ++y) {
      for (int32_t x = 3; x < 5; ++x) surface_.mask[size_t(y) * 8 + size_t(x)] = 255;
    }
  }
  HRESULT Run(double dx, double dy, double blur, const RECT& area, uint16_t opacity = 0x8000) {
    EXPECT_EQ(PushValues(filter_, {dx, dy, blur, 0x4000, 0x4000, 0x4000, double(opacity)},
                         {false, false, true, false, false, false, false}),
              S_OK);
    TestBlock block(area, 65535);
    // The bounds stay the whole 8 by 8 whatever the area, so a smaller area acts as one block of a
    // larger run.
    block.block.bounds = {0, 0, 8, 8};
    return filter_->Apply(&surface_, &block.block, 0);
  }
  // Opacity of the committed pixel that lands on cell pixel (x, y).
  uint16_t OpacityAt(int32_t x, int32_t y) const {
    // x and y are cell positions, so the commit's own corner is subtracted below; a point outside
    // its area would index the wrong pixel or none.
    const CommittedBlock& commit = surface_.commits.back();
    const int32_t w = commit.area.right - commit.area.left;
    return commit.pixels[(size_t(y - commit.area.top) * size_t(w) + size_t(x - commit.area.left)) * 4 + 3];
  }

  IColorFilter* filter_ = nullptr;
  RecordingSurface surface_{8, 8};
};

TEST_F(DropShadowTest, AHardShadowIsTheSelectionMovedAndCutAway) {
  ASSERT_EQ(Run(1, 0, 0, {0, 0, 8, 8}), S_OK);
  ASSERT_EQ(surface_.commits.size(), 1u);
  const CommittedBlock& commit = surface_.commits[0];
  EXPECT_EQ(commit.mergeCode, 1015u);
  EXPECT_EQ(commit.area.left, 1);
  EXPECT_EQ(commit.area.top, 0);
  // 255 x 255 x 0x8000 >> 16 where the moved square leaves the selection.
  EXPECT_EQ(OpacityAt(5, 3), 32512);
  EXPECT_EQ(OpacityAt(5, 4), 32512);
  EXPECT_EQ(OpacityAt(4, 3), 0);
  EXPECT_EQ(OpacityAt(6, 3), 0);
  // Buffer column 4 of a commit that starts at column 1 is cell column 5, a pixel where the shadow
  // shows.
  const uint16_t* pixel = &commit.pixels[(size_t(3) * 8 + 4) * 4];
  EXPECT_EQ(pixel[0], 0x4000);
  EXPECT_EQ(pixel[2], 0x4000);
}

TEST_F(DropShadowTest, AVerticalTenMovesTheShadowTowardSmallerRows) {
  ASSERT_EQ(Run(0, 10, 0, {0, 0, 8, 8}), S_OK);
  EXPECT_EQ(surface_.commits[0].area.top, -10);
  ASSERT_EQ(Run(0, -2, 0, {0, 0, 8, 8}), S_OK);
  EXPECT_EQ(surface_.commits[1].area.top, 2);
  EXPECT_EQ(OpacityAt(3, 5), 32512);
  EXPECT_EQ(OpacityAt(3, 6), 32512);
  EXPECT_EQ(OpacityAt(3, 4), 0);
}

TEST_F(DropShadowTest, APartlySelectedPixelShadowsItselfByTheRest) {
  surface_.mask[0] = 100;
  ASSERT_EQ(Run(0, 0, 0, {0, 0, 8, 8}, 65535), S_OK);
  // 100 x (255 - 100) = 15500, and 15500 x 65535 >> 16 = 15499.
  EXPECT_EQ(OpacityAt(0, 0), 15499);
  EXPECT_EQ(OpacityAt(3, 3), 0);
  EXPECT_EQ(OpacityAt(2, 3), 0);
}

TEST_F(DropShadowTest, BlocksAtEveryEdgeOfTheBoundsGrowByTheBlur) {
  struct Case {
    RECT area;
    RECT committed;
  };
  const Case cases[] = {{{0, 0, 4, 4}, {-2, -2, 4, 4}},
                        {{4, 4, 8, 8}, {4, 4, 10, 10}},
                        {{4, 0, 6, 4}, {4, -2, 6, 4}},
                        {{2, 2, 6, 6}, {2, 2, 6, 6}}};
  // {4, 0, 6, 4} touches the bounds at its top alone, so only that side moves, from 0 to -2.
  for (const Case& c : cases) {
    ASSERT_EQ(Run(0, 0, 2, c.area), S_OK);
    const RECT& got = surface_.commits.back().area;
    EXPECT_EQ((std::vector<int32_t>{got.left, got.top, got.right, got.bottom}),
              (std::vector<int32_t>{c.committed.left, c.committed.top, c.committed.right, c.committed.bottom}));
  }
  // The soft edge past the bounds' right side is drawn, not cut.
  ASSERT_EQ(Run(4, 0, 2, {4, 0, 8, 8}), S_OK);
  // The square moved by 4 fills columns 7 and 8, so column 9 gets its opacity from the blur alone.
  EXPECT_GT(OpacityAt(9, 4), 0);
}

TEST_F(DropShadowTest, NoSelectionOrHostileValuesCommitNothing) {
  surface_.failSelection = true;
  EXPECT_EQ(Run(1, 1, 1, {0, 0, 8, 8}), E_FAIL);
  surface_.failSelection = false;
  EXPECT_EQ(Run(1e9, -1e9, 5, {0, 0, 8, 8}), E_OUTOFMEMORY);
  EXPECT_EQ(Run(3, 3, 1e9, {0, 0, 8, 8}), E_OUTOFMEMORY);
  EXPECT_TRUE(surface_.commits.empty());
}

}  // namespace
