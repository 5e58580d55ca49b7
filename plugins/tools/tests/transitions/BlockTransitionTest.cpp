// Fade, Dissolve and Mosaic through the test host: the documented mixes at
// t = 0, 0.5 and 1, the seeded order of the blocks and its independence of
// the thread's generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "plugins/tools/transitions/RuntimeRandom.h"
#include "plugins/tools/transitions/TransitionIds.h"
#include "plugins/tools/tests/helpers/TransitionObjects.h"

namespace {

// Renders Fade, Dissolve and Mosaic over two flat frames, so that one channel tells which frame an
// output pixel came from. RenderCells holds the frames and the output and runs a transition
// against a TransitionTestHost, whose call counts and written areas the tests read afterwards. The
// expected Dissolve order is drawn again from a RuntimeRandom with seed 1. Paint scales by 257 for
// deep cells because 255 x 257 = 65535, and fills the output with 1, a value neither frame
// contains, so that pixels left unwritten stand out.
void Paint(RenderCells& cells, bool deep) {
  const uint32_t scale = deep ? 257 : 1;
  cells.start.Fill(10 * scale, 20 * scale, 30 * scale, 255 * scale);
  cells.end.Fill(200 * scale, 100 * scale, 50 * scale, 255 * scale);
  cells.out.Fill(1, 1, 1, 1);
}

// Channel 0 is enough after Paint, which gives it 10 in the start frame and 200 in the end frame.
// With equal frames both helpers would answer true.
bool IsEnd(const RenderCells& cells, int32_t x, int32_t y) { return cells.out.At(x, y, 0) == cells.end.At(x, y, 0); }
bool IsStart(const RenderCells& cells, int32_t x, int32_t y) {
  return cells.out.At(x, y, 0) == cells.start.At(x, y, 0);
}

// These are the first numbers of the Microsoft C runtime's rand after srand(1). The block order
// depends on them, so another generator would change which blocks switch first.
TEST(RuntimeRandomTest, SeedOneGivesTheRuntimeSequence) {
  RuntimeRandom random(1);
  for (int32_t expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(random.Next(), expected);
}

TEST(FadeTest, MixesByTheHostsBlendInBothDepths) {
  for (bool deep : {false, true}) {
    SCOPED_TRACE(deep);
    TransitionHandle fade(CLSID_TRNFade);
    ASSERT_EQ(fade.Set({}), S_OK);
    RenderCells cells(4, 3, deep);
    Paint(cells, deep);
    TransitionTestHost host;
    ASSERT_EQ(cells.Render(fade.get(), host, 0.0f), S_OK);
    EXPECT_EQ(cells.out, cells.start);
    ASSERT_EQ(cells.Render(fade.get(), host, 1.0f), S_OK);
    EXPECT_EQ(cells.out, cells.end);
    ASSERT_EQ(cells.Render(fade.get(), host, 0.5f), S_OK);
    const uint32_t full = deep ? 65535 : 255;
    // Half of 255 is 127.5 and is cut to 127. Channel 0 then becomes (10 x 128 + 200 x 127) / 255
    // = 104 in integer division. The deep products also stay within 32 bits.
    const uint32_t opacity = deep ? 32767 : 127;
    const uint32_t start = cells.start.At(0, 0, 0);
    const uint32_t end = cells.end.At(0, 0, 0);
    EXPECT_EQ(cells.out.At(2, 1, 0), (start * (full - opacity) + end * opacity) / full);
    // Three renders make three copies and three blends, so the ends of the range take the same
    // path as the middle.
    EXPECT_EQ(host.calls[TransitionTestHost::kCopy], 3);
    EXPECT_EQ(host.calls[TransitionTestHost::kBlend], 3);
  }
}

TEST(DissolveTest, BlocksSwitchInTheSeededOrderAndStaySwitched) {
  TransitionHandle dissolve(CLSID_TRNDissolve);
  ASSERT_EQ(dissolve.Set({Int(2), Int(2)}), S_OK);
  RenderCells cells(8, 5, false);
  Paint(cells, false);
  TransitionTestHost host;
  // Four columns, three rows of 2 x 2 blocks, the last row cut by the frame.
  RuntimeRandom random(1);
  std::vector<int32_t> draws;
  // One draw per block, row by row: 4 columns x 3 rows = 12.
  for (int n = 0; n < 12; ++n) draws.push_back(random.Next());
  std::set<int> before;
  for (float t : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
    SCOPED_TRACE(t);
    ASSERT_EQ(cells.Render(dissolve.get(), host, t), S_OK);
    std::set<int> switched;
    for (int n = 0; n < 12; ++n) {
      const int32_t x = (n % 4) * 2;
      const int32_t y = (n / 4) * 2;
      // A block switches once t reaches its draw divided by 32767. The first draw, 41, gives
      // 0.00125 and is switched at 0.2; the second, 18467, gives 0.56 and waits until 0.8.
      const bool expected = t >= draws[n] / 32767.0;
      EXPECT_EQ(IsEnd(cells, x, y), expected) << n;
      // The opposite corner of the block must agree. Blocks 8 to 11 start at y = 4, the frame's
      // last row, so y + 1 is held at 4.
      EXPECT_EQ(IsEnd(cells, x + 1, std::min(y + 1, 4)), expected) << n;
      if (expected) switched.insert(n);
    }
    // Blocks may only be added as t grows; one that fell back would flicker during playback.
    for (int n : before) EXPECT_TRUE(switched.count(n)) << n;
    before = switched;
  }
  EXPECT_EQ(before.size(), 12u);
}

TEST(DissolveTest, PreviewScaleAndHugeBlocksGiveTheDocumentedSizes) {
  TransitionHandle dissolve(CLSID_TRNDissolve);
  ASSERT_EQ(dissolve.Set({Int(2), Int(1000000000)}), S_OK);
  RenderCells cells(6, 4, false);
  Paint(cells, false);
  TransitionTestHost host;
  ASSERT_EQ(cells.Render(dissolve.get(), host, 1.0f, 0.25f), S_OK);
  // Width 2 x 0.25 truncates to 0 and is raised to 1; the height covers the frame.
  ASSERT_EQ(host.written.size(), 6u);
  // Each of the six writes is one full column: the scaled height of 250000000 is clipped to the
  // frame's 4 rows.
  for (size_t n = 0; n < host.written.size(); ++n) {
    const RECT& area = host.written[n].area;
    EXPECT_EQ(area.right - area.left, 1);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.bottom, 4);
  }
  EXPECT_EQ(cells.out, cells.end);
}

TEST(DissolveTest, RenderLeavesTheThreadsGeneratorAlone) {
  std::srand(5);
  const int first = std::rand();
  // Seeding again rewinds the generator, so the rand after the render repeats the first value
  // unless the render drew from it or seeded it.
  std::srand(5);
  TransitionHandle dissolve(CLSID_TRNDissolve);
  ASSERT_EQ(dissolve.Set({Int(1), Int(1)}), S_OK);
  RenderCells cells(3, 3, false);
  TransitionTestHost host;
  ASSERT_EQ(cells.Render(dissolve.get(), host, 0.5f), S_OK);
  EXPECT_EQ(std::rand(), first);
}

TEST(MosaicTest, TileEdgesComeFromIntegerDivision) {
  TransitionHandle mosaic(CLSID_TRNMosaic);
  ASSERT_EQ(mosaic.Set({Int(10), Int(10)}), S_OK);
  RenderCells cells(25, 25, false);
  Paint(cells, false);
  TransitionTestHost host;
  ASSERT_EQ(cells.Render(mosaic.get(), host, 1.0f), S_OK);
  std::set<LONG> edges;
  for (const auto& written : host.written) {
    edges.insert(written.area.left);
    edges.insert(written.area.right);
  }
  // Edge i lies at i x 25 / 10, cut to an integer: 25 / 10 gives 2, 50 / 10 gives 5, 75 / 10 gives
  // 7. Tiles are thus 2 or 3 pixels wide and leave no gap or overlap.
  EXPECT_EQ(edges, (std::set<LONG>{0, 2, 5, 7, 10, 12, 15, 17, 20, 22, 25}));
  EXPECT_EQ(cells.out, cells.end);
}

TEST(MosaicTest, OneTileSwitchesAtTheFirstDrawAndTheOrderIsTheSameForEveryLayer) {
  TransitionHandle mosaic(CLSID_TRNMosaic);
  ASSERT_EQ(mosaic.Set({Int(1), Int(1)}), S_OK);
  RenderCells cells(5, 4, false);
  Paint(cells, false);
  TransitionTestHost host;
  // The only tile takes the first draw, 41 / 32767 = 0.00125, which lies between the two times
  // tried here.
  ASSERT_EQ(cells.Render(mosaic.get(), host, 0.001f), S_OK);
  EXPECT_EQ(cells.out, cells.start);
  ASSERT_EQ(cells.Render(mosaic.get(), host, 0.0013f), S_OK);
  EXPECT_EQ(cells.out, cells.end);

  ASSERT_EQ(mosaic.Set({Int(3), Int(2)}), S_OK);
  RenderCells layerA(9, 6, false);
  RenderCells layerB(9, 6, true);
  Paint(layerA, false);
  Paint(layerB, true);
  ASSERT_EQ(layerA.Render(mosaic.get(), host, 0.5f), S_OK);
  // The same transition and host render a second layer of another depth. Its tiles match only if
  // the draws start afresh with each render.
  ASSERT_EQ(layerB.Render(mosaic.get(), host, 0.5f), S_OK);
  int switched = 0;
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 9; ++x) {
      EXPECT_EQ(IsEnd(layerA, x, y), IsEnd(layerB, x, y));
      // Each pixel comes from exactly one frame; a tile is never mixed.
      EXPECT_NE(IsEnd(layerA, x, y), IsStart(layerA, x, y));
      switched += IsEnd(layerA, x, y);
    }
  }
  EXPECT_GT(switched, 0);
  // The frame has 9 x 6 = 54 pixels, so half way some tiles, but not all, must have switched.
  EXPECT_LT(switched, 54);
}

TEST(BlockTransitionTest, AFailedHostCallIsAnswered) {
  struct Case {
    const CLSID* clsid;
    TransitionTestHost::Call call;
  };
  const Case cases[] = {{&CLSID_TRNFade, TransitionTestHost::kCopy},     {&CLSID_TRNFade, TransitionTestHost::kBlend},
                        {&CLSID_TRNDissolve, TransitionTestHost::kCopy}, {&CLSID_TRNDissolve, TransitionTestHost::kRead},
                        {&CLSID_TRNDissolve, TransitionTestHost::kWrite}, {&CLSID_TRNMosaic, TransitionTestHost::kRead},
                        {&CLSID_TRNMosaic, TransitionTestHost::kWrite}};
  for (const Case& c : cases) {
    TransitionHandle transition(*c.clsid);
    if (*c.clsid == CLSID_TRNFade) {
      ASSERT_EQ(transition.Set({}), S_OK);
    } else {
      ASSERT_EQ(transition.Set({Int(2), Int(2)}), S_OK);
    }
    RenderCells cells(6, 6, false);
    TransitionTestHost host;
    host.failKind = c.call;
    host.failAt = 0;
    // At t = 1 every block has switched, so the read and write calls of the block transitions are
    // reached, and Fade still copies and blends.
    EXPECT_EQ(cells.Render(transition.get(), host, 1.0f), E_FAIL) << c.call;
  }
}

}  // namespace
