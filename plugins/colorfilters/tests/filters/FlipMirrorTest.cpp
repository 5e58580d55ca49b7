// Flip and Mirror: the turn axis, the coverage blend, the selection's bounds
// and turned lines that lie outside the image.
#include <gtest/gtest.h>

#include <vector>

#include "pluginhost/contract/HostInfo.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

// Checks that flip swaps rows and mirror swaps columns by numbering the pixels of a small picture,
// applying a filter to one block and reading which source pixel each position received. Number
// writes the position into channel 0, and Channel0 lists that channel from the finished block in
// row order. The block's bounds set the turn axis, except where host info and a selection are
// given to the flip filter.
class FlipMirrorTest : public ServedFilterTest {
 protected:
  // Channel 0 of pixel (x, y) is 100 y + x, channel 3 opaque.
  void Number(RecordingSurface& surface) {
    // In a 4 by 4 cell the values run from 0 to 303 without repeats, so 201 can only be column 1
    // of row 2.
    PaintCell(surface, [](int32_t x, int32_t y, uint16_t* p) {
      p[0] = uint16_t(100 * y + x);
      p[1] = 7;
      p[2] = 9;
      p[3] = 65535;
    });
  }
  std::vector<uint16_t> Channel0(const TestBlock& block) {
    std::vector<uint16_t> values;
    for (size_t p = 0; p < block.pixels.size(); p += 4) values.push_back(block.pixels[p]);
    return values;
  }
};

TEST_F(FlipMirrorTest, TurnAboutTheBoundsAndBlendByCoverage) {
  IColorFilter* flip = Make(CLSID_BMPFlipCF);
  IColorFilter* mirror = Make(CLSID_BMPMirrorCF);
  ASSERT_NE(flip, nullptr);
  ASSERT_NE(mirror, nullptr);
  struct Case {
    const char* what;
    IColorFilter* filter;
    RECT area;
    RECT bounds;
    uint16_t coverage;
    std::vector<uint16_t> expected;
  };
  // A line y turns to top + bottom - 1 - y. In the tile case row 1 of bounds 0 to 4 reads row 2,
  // giving 201 and 202. With bounds -2 to 2, rows 0 and 1 turn to -1 and -2, and both read row 0.
  const Case cases[] = {
      {"flip, odd height keeps the middle", flip, {0, 0, 2, 3}, {0, 0, 2, 3}, 65535, {200, 201, 100, 101, 0, 1}},
      {"mirror", mirror, {0, 0, 3, 1}, {0, 0, 3, 1}, 65535, {2, 1, 0}},
      {"half coverage gives the mean toward the unfiltered", flip, {0, 0, 1, 2}, {0, 0, 1, 2}, 32768, {50, 50}},
      {"coverage 0 stays", mirror, {0, 0, 2, 1}, {0, 0, 2, 1}, 0, {0, 1}},
      {"a tile of larger bounds reads its mirrored rows", flip, {1, 1, 3, 2}, {0, 0, 4, 4}, 65535, {201, 202}},
      {"a turned line beyond the image is its nearest", flip, {0, 0, 1, 2}, {0, -2, 1, 2}, 65535, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSurface surface(4, 4);
    Number(surface);
    TestBlock block(c.area, c.coverage);
    block.block.bounds = c.bounds;
    ASSERT_EQ(c.filter->Apply(&surface, &block.block, 0), S_OK);
    ASSERT_EQ(surface.commits.size(), 1u);
    EXPECT_EQ(surface.commits[0].mergeCode, 1000u);
    EXPECT_EQ(Channel0(block), c.expected);
    // Channel 3 went in as coverage and comes out as the picture's alpha, even in the case with
    // coverage 0.
    EXPECT_EQ(block.pixels[3], 65535);
  }
}

TEST_F(FlipMirrorTest, FlipInTheDeformationMenuTurnsAboutTheSelection) {
  IColorFilter* flip = Make(CLSID_BMPFlipCF);
  IColorFilter* mirror = Make(CLSID_BMPMirrorCF);
  HostInfo info;
  info.category = 0x10000;
  ASSERT_EQ(flip->SetHostInfo(&info), S_OK);
  ASSERT_EQ(mirror->SetHostInfo(&info), S_OK);
  RecordingSurface surface(4, 4);
  Number(surface);
  surface.hasSelection = true;
  surface.selectionBounds = {0, 1, 4, 3};
  TestBlock block({0, 1, 1, 3}, 65535);
  ASSERT_EQ(flip->Apply(&surface, &block.block, 0), S_OK);
  // The selection covers rows 1 and 2, so row 1 reads 1 + 3 - 1 - 1 = 2 and row 2 reads 1.
  EXPECT_EQ(Channel0(block), (std::vector<uint16_t>{200, 100}));
  TestBlock beside({0, 1, 1, 2}, 65535);
  beside.block.bounds = {0, 0, 2, 4};
  ASSERT_EQ(mirror->Apply(&surface, &beside.block, 0), S_OK);
  // Mirror has the same host info but keeps to the block's bounds: column 0 of 0 to 2 reads column
  // 1. Turning about the selection, 4 columns wide, would have given 103.
  EXPECT_EQ(Channel0(beside), (std::vector<uint16_t>{101}));
}

}  // namespace
