// The stroke rasteriser's tables: coverage entries, the stamps of short
// segments in both walks, Step spacing, the dropout and the tip buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "plugins/tools/brushes/BrushCoverage.h"
#include "plugins/tools/brushes/BrushPlugin.h"
#include "plugins/tools/tests/helpers/ToolTestHost.h"

namespace {

// The centre of a pixel in path coordinates, where one pixel is 16384 units: C(2) is 2 * 16384 +
// 8192 = 40960.
int32_t C(int32_t pixel) { return pixel * 16384 + 8192; }

// One recorded block reduced to its corner and first coverage, so that a whole stroke can be
// compared as an ordered list.
struct Stamp {
  LONG x, y;
  uint32_t coverage;
  bool operator==(const Stamp& o) const { return x == o.x && y == o.y && coverage == o.coverage; }
};

// Lets gtest print the stamps of a failed comparison as (x,y:coverage) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Stamp& s) {
  return out << "(" << s.x << "," << s.y << ":" << s.coverage << ")";
}

// A brush whose values are set directly, stroking lines through the test surface.
class BrushStrokeTest : public ::testing::Test {
 protected:
  // The plainest brush: one opaque pixel with a step of 1. It prepares no tip, so a test calls
  // PrepareTip itself at the point where its drag begins.
  void SetUp() override { SetBrush(1, 1, 1.0, 1.0, 1, 0.0, 1.0); }

  // Writes straight into the parameter array, past the clamping in SetSize. Buffers made by an
  // earlier PrepareTip are not touched, which the changed-size test relies on.
  void SetBrush(int32_t width, int32_t height, double opacity, double density, int32_t step, double rotation,
                double hardness) {
    ParamValue* v = brush_.params();
    auto integer = [](ParamValue& value, int32_t n) {
      value.SetType(kParamInt);
      value.i = {n, 1, 100};
    };
    auto real = [](ParamValue& value, double d) {
      value.SetType(kParamDouble);
      value.d = {d, 0, 360};
    };
    integer(v[kBrushWidth], width);
    integer(v[kBrushHeight], height);
    real(v[kBrushOpacity], opacity);
    real(v[kBrushDensity], density);
    integer(v[kBrushStep], step);
    integer(v[kBrushLockSizes], 0);
    real(v[kBrushRotation], rotation);
    real(v[kBrushHardness], hardness);
  }

  // Each stamp's top-left pixel and the coverage of its first pixel.
  std::vector<Stamp> Stroke(const std::vector<std::pair<POINT, POINT>>& segments, bool antialiased) {
    // The brush takes its choice of walk from this canvas flag: 1 for the antialiased walk, 0 for
    // the pixel walk.
    surface_.canvasInfo[0] = antialiased ? 1 : 0;
    // Only the surface's record is cleared. The brush keeps its state, so two calls in a row act
    // as two parts of one drag unless PrepareTip comes between them.
    surface_.outlineBlocks.clear();
    PathHandle path = nullptr;
    surface_.CreatePath(&path);
    for (const auto& s : segments) surface_.AddLine(&path, &s.first, &s.second);
    RECT dirty{};
    EXPECT_EQ(brush_.StrokePath(&surface_, &path, &dirty), S_OK);
    surface_.DeletePath(&path);
    std::vector<Stamp> stamps;
    for (const RecordedBlock& b : surface_.outlineBlocks) stamps.push_back({b.area.left, b.area.top, b.coverage[0]});
    return stamps;
  }

  BMPRoundPF brush_{nullptr};
  ToolTestSurface surface_;
};

// Nine cells hold what one sample adds to a pixel and its eight neighbours, with cell 4 for the
// pixel itself. At 6, 6 the sample lies off centre, so cells 0, 1 and 3 gain coverage and the far
// side gets 0; at 8, 8, the centre, cell 0 falls from 255 to 63 while cell 4 stays 4095.
TEST(BrushCoverageTest, OneSampleAtSixSixteenths) {
  const BrushCoverageTable table;
  const uint16_t* cells = table.Cells(6, 6);
  const uint16_t expected[9] = {255, 1023, 0, 1023, 4095, 0, 0, 0, 0};
  for (int n = 0; n < 9; ++n) EXPECT_EQ(cells[n], expected[n]) << n;
  EXPECT_EQ(table.Cells(8, 8)[4], 4095);
  EXPECT_EQ(table.Cells(8, 8)[0], 63);
}

TEST_F(BrushStrokeTest, ThePixelWalkStampsEveryPixelAndTheEndTwice) {
  brush_.PrepareTip(&surface_);
  // Pixels 2 to 6 give five stamps and the segment's end adds a sixth on pixel 6. The comparison
  // also fixes their order.
  const std::vector<Stamp> expected = {{2, 2, 65535}, {3, 2, 65535}, {4, 2, 65535},
                                       {5, 2, 65535}, {6, 2, 65535}, {6, 2, 65535}};
  EXPECT_EQ(Stroke({{{C(2), C(2)}, {C(6), C(2)}}}, false), expected);
}

// A segment of no length must not fall through to the antialiased window, whose single sample
// would leave only faint coverage; it gives one stamp at 65535 instead.
TEST_F(BrushStrokeTest, AClickIsOneFullStampInEitherWalk) {
  brush_.PrepareTip(&surface_);
  const std::vector<Stamp> one = {{7, 9, 65535}};
  EXPECT_EQ(Stroke({{{C(7), C(9)}, {C(7), C(9)}}}, false), one);
  EXPECT_EQ(Stroke({{{C(7), C(9)}, {C(7), C(9)}}}, true), one);
}

// 1024 units are a sixteenth of a pixel. Each of the three samples adds 4095 to the middle pixel,
// hence 12285 at (2, 2). The nine pixels come out from the highest x and y down to the lowest.
TEST_F(BrushStrokeTest, TheAntialiasedWalkEmitsTheWindowAtTheEnd) {
  brush_.PrepareTip(&surface_);
  // A sixteenth of a pixel to the right: three samples at 8, 9 and 10 sixteenths.
  const std::vector<Stamp> expected = {{3, 3, 285},   {3, 2, 2301},  {3, 1, 285}, {2, 3, 1533}, {2, 2, 12285},
                                       {2, 1, 1533},  {1, 3, 94},    {1, 2, 766}, {1, 1, 94}};
  EXPECT_EQ(Stroke({{{C(2), C(2)}, {C(2) + 1024, C(2)}}}, true), expected);
}

TEST_F(BrushStrokeTest, StepSpacingContinuesAcrossCallsAndNeedsStrongCoverage) {
  SetBrush(1, 1, 1.0, 1.0, 5, 0.0, 1.0);
  brush_.PrepareTip(&surface_);
  const std::vector<Stamp> first = {{0, 0, 65535}, {5, 0, 65535}, {10, 0, 65535}, {15, 0, 65535}, {20, 0, 65535}};
  EXPECT_EQ(Stroke({{{C(0), C(0)}, {C(20), C(0)}}}, false), first);
  // The last stamp fell on pixel 20, so this stroke, which starts there, does not repeat it.
  // Stamps follow at 25 and 30, and the end at 32 is short of the next one at 35.
  const std::vector<Stamp> second = {{25, 0, 65535}, {30, 0, 65535}};
  EXPECT_EQ(Stroke({{{C(20), C(0)}, {C(32), C(0)}}}, false), second);
  // A fresh drag starts again.
  brush_.PrepareTip(&surface_);
  // After PrepareTip the spacing no longer remembers pixel 20, so it is stamped at once; pixel 21
  // is only one of the five pixels further on.
  EXPECT_EQ(Stroke({{{C(20), C(0)}, {C(21), C(0)}}}, false).size(), 1u);
  // Antialiased, only pixels above 32800 can take a stamp, each one whole.
  brush_.PrepareTip(&surface_);
  // The line runs 3000 units off the row's centre, so some coverage spills into the neighbouring
  // rows. That spill stays too weak for a stamp, which is why only row 0 may appear.
  const auto smooth = Stroke({{{C(0), C(0) + 3000}, {C(30), C(0) + 3000}}}, true);
  // An empty result would let the loop below pass without checking anything.
  ASSERT_FALSE(smooth.empty());
  for (const Stamp& s : smooth) {
    EXPECT_EQ(s.coverage, 65535u);
    EXPECT_EQ(s.y, 0);
  }
}

// The tip is prepared for 1 x 1 and then grows to 40 x 30, so a stroke that kept the old buffers
// would write 1200 pixels into room for one.
TEST_F(BrushStrokeTest, AChangedSizeBetweenPrepareAndStrokeGetsBuffersOfItsOwn) {
  brush_.PrepareTip(&surface_);
  SetBrush(40, 30, 1.0, 1.0, 1, 0.0, 1.0);
  const auto stamps = Stroke({{{C(50), C(50)}, {C(50), C(50)}}}, false);
  ASSERT_EQ(stamps.size(), 1u);
  EXPECT_EQ(surface_.outlineBlocks[0].area.right - surface_.outlineBlocks[0].area.left, 40);
  // The tip is centred on the pixel clicked: 50 - 40 / 2 = 30 across and 50 - 30 / 2 = 35 down.
  EXPECT_EQ(stamps[0].x, 30);
  EXPECT_EQ(stamps[0].y, 35);
  brush_.ReleaseTip(&surface_);
  // Without PrepareTip at all.
  EXPECT_EQ(Stroke({{{C(5), C(5)}, {C(5), C(5)}}}, false).size(), 1u);
}

TEST_F(BrushStrokeTest, APathWithoutSegmentsStampsNothing) {
  PathHandle path = nullptr;
  surface_.CreatePath(&path);
  // Starts non-empty, so a right edge of 0 afterwards proves that StrokePath reset the rectangle
  // and did not just leave it alone.
  RECT dirty{1, 1, 2, 2};
  EXPECT_EQ(brush_.StrokePath(&surface_, &path, &dirty), S_OK);
  EXPECT_EQ(dirty.right, 0);
  EXPECT_TRUE(surface_.outlineBlocks.empty());
  surface_.DeletePath(&path);
}

TEST(BrushDropoutTest, HalfDensityClearsOnlyTheFirstOfFivePixels) {
  uint16_t pixels[20];
  for (int n = 0; n < 5; ++n) pixels[n * 4 + 3] = 65535;
  const SIZE size{5, 1};
  // Notes the first number that seed 77 yields, then seeds again. If the dropout drew from
  // std::rand itself, the next number would differ.
  std::srand(77);
  const int expected = std::rand();
  std::srand(77);
  ApplyDensityDropout(pixels, &size, 0.5);
  EXPECT_EQ(std::rand(), expected) << "the thread's generator is left alone";
  EXPECT_EQ(pixels[3], 0);
  for (int n = 1; n < 5; ++n) EXPECT_EQ(pixels[n * 4 + 3], 65535) << n;
  uint16_t single[4] = {0, 0, 0, 65535};
  const SIZE one{1, 1};
  // A tip of a single pixel keeps its coverage even at density 0.
  ApplyDensityDropout(single, &one, 0.0);
  EXPECT_EQ(single[3], 65535);
}

TEST(BrushStampTest, TheScaledStampEqualsThePlainDivisionOnSeededTips) {
  uint32_t seed = 12345;
  const auto next = [&] {
    // Unsigned arithmetic wraps, and the fixed seed gives the same tips on every run. The shift
    // drops the low bits, which repeat quickly in a generator of this kind.
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint16_t>(seed >> 8);
  };
  // 257 is prime, so a loop that takes pixels in pairs, fours or eights must also handle a
  // remainder.
  std::vector<uint16_t> tip(4 * 257);
  std::vector<uint16_t> stamp(tip.size());
  for (uint32_t strength : {0u, 1u, 2u, 255u, 32767u, 32768u, 65533u, 65534u, 7777u, 40000u}) {
    for (uint16_t& word : tip) word = next();
    // Makes sure that full and zero coverage occur in every round, whatever the generator gives.
    tip[3] = 65535;
    tip[7] = 0;
    ScaleStamp(stamp.data(), tip.data(), 257, strength);
    for (size_t n = 0; n < tip.size(); ++n) {
      // Only the fourth word is scaled; colour words are copied as they are. The largest product,
      // 65535 * 65534 = 4294770690, still fits in 32 unsigned bits.
      const uint32_t expected = n % 4 == 3 ? tip[n] * strength / 65535 : tip[n];
      ASSERT_EQ(stamp[n], expected) << n << " at strength " << strength;
    }
  }
}

struct TipCase {
  const char* what;
  bool round;
  int32_t width, height;
  double opacity, rotation, hardness;
  // The box around the turned tip: 10 x 6 at 90 degrees becomes 6 x 10, and a 10 x 10 square at 45
  // degrees has a diagonal of 14.14, cut to 14.
  SIZE buffer;
  // Coverage at (x, y) of the buffer.
  std::vector<std::pair<POINT, uint32_t>> samples;
};

TEST(BrushTipTest, TipsOfTheTable) {
  // With m as the distance from the centre relative to the edge, hardness 0 gives 1 - m: the
  // corner pixel of the 4 x 4 rectangle has m = 1.5 / 2 = 0.75, so 0.25 * 65535 = 16383. Hardness
  // 0.5 gives 1 - m * m, or 0.4375 * 65535 = 28671 for the same pixel.
  const TipCase cases[] = {
      {"round 1 x 1", true, 1, 1, 1.0, 0, 0.0, {1, 1}, {{{0, 0}, 65535}}},
      {"round 2 x 2, m = 0.707", true, 2, 2, 1.0, 0, 0.0, {2, 2}, {{{0, 0}, 19194}, {{1, 1}, 19194}}},
      {"round 10 x 10 turned", true, 10, 10, 1.0, 45, 1.0, {10, 10}, {{{5, 5}, 65535}, {{0, 0}, 0}}},
      {"round 10 x 6 at 90", true, 10, 6, 1.0, 90, 1.0, {6, 10}, {{{3, 5}, 65535}}},
      {"rectangle 10 x 10 at 45", false, 10, 10, 1.0, 45, 1.0, {14, 14}, {{{7, 7}, 65535}, {{0, 0}, 0}}},
      {"rectangle, hardness 1, half opacity", false, 4, 4, 0.5, 0, 1.0, {4, 4}, {{{0, 0}, 32767}, {{3, 3}, 32767}}},
      {"rectangle, hardness 0", false, 4, 4, 1.0, 0, 0.0, {4, 4}, {{{0, 0}, 16383}, {{1, 1}, 49151}}},
      {"rectangle, hardness 0.5", false, 4, 4, 1.0, 0, 0.5, {4, 4}, {{{0, 0}, 28671}, {{1, 1}, 61439}}},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.what);
    BMPRoundPF round(nullptr);
    BMPRectanglePF rectangle(nullptr);
    // The cast gives both branches the type BrushPlugin&; two unrelated derived types would not
    // compile here.
    BrushPlugin& brush = c.round ? static_cast<BrushPlugin&>(round) : rectangle;
    ParamValue* v = brush.params();
    const SIZE size{c.width, c.height};
    brush.SetSize(&size, FALSE);
    for (auto [index, value] : {std::pair{kBrushOpacity, c.opacity}, std::pair{kBrushDensity, 1.0},
                                std::pair{kBrushRotation, c.rotation}, std::pair{kBrushHardness, c.hardness}}) {
      v[index].SetType(kParamDouble);
      v[index].d = {value, 0, 360};
    }
    SIZE buffer{};
    ASSERT_EQ(brush.GetTipSize(&buffer), S_OK);
    EXPECT_EQ(buffer.cx, c.buffer.cx);
    EXPECT_EQ(buffer.cy, c.buffer.cy);
    // Filled with 7, so the check for 0 in the first word shows that RenderTip writes the colour
    // words too.
    std::vector<uint16_t> pixels(static_cast<size_t>(buffer.cx) * buffer.cy * 4, 7);
    ASSERT_EQ(brush.RenderTip(buffer.cx, buffer.cy, pixels.data()), S_OK);
    for (const auto& [at, coverage] : c.samples) {
      const size_t n = (static_cast<size_t>(at.y) * buffer.cx + at.x) * 4;
      EXPECT_NEAR(pixels[n + 3], coverage, 1) << at.x << "," << at.y;
      EXPECT_EQ(pixels[n], 0);
    }
    // The tips are symmetric about their centre.
    for (LONG y = 0; y < buffer.cy; ++y) {
      for (LONG x = 0; x < buffer.cx; ++x) {
        const size_t a = (static_cast<size_t>(y) * buffer.cx + x) * 4 + 3;
        // The partner is the pixel after a half turn, not a mirror image, so the check also holds
        // for turned tips: in a 4 x 4 buffer (0, 1) pairs with (3, 2).
        const size_t b = (static_cast<size_t>(buffer.cy - 1 - y) * buffer.cx + (buffer.cx - 1 - x)) * 4 + 3;
        EXPECT_NEAR(pixels[a], pixels[b], 1);
      }
    }
  }
}

TEST(BrushTipTest, ARoundTipRenderedSmallerThanItsCircleStaysInItsBuffer) {
  BMPRoundPF round(nullptr);
  const SIZE size{20, 20};
  round.SetSize(&size, FALSE);
  // Holds exactly 5 x 5 pixels, so a loop over the full circle of 20 would run past its end.
  std::vector<uint16_t> pixels(5 * 5 * 4);
  EXPECT_EQ(round.RenderTip(5, 5, pixels.data()), S_OK);
}

TEST(BrushTipTest, SizesAreClampedAndCountsChecked) {
  BMPRectanglePF brush(nullptr);
  const SIZE asked{0, 250};
  EXPECT_EQ(brush.SetSize(&asked, FALSE), S_OK);
  SIZE size{};
  brush.GetSize(&size);
  EXPECT_EQ(size.cx, 1);
  EXPECT_EQ(size.cy, 100);
  ParamValue seven[7];
  // Seven values are fewer than the eight parameters that SetBrush fills. The call must fail
  // before it stores anything, so the width is still the clamped 1.
  EXPECT_EQ(brush.SetParams(seven, 7, FALSE), E_FAIL);
  EXPECT_EQ(brush.params()[kBrushWidth].i.value, 1);
  // A stored width far beyond the page's limit makes a tip of 100.
  brush.params()[kBrushWidth].i.value = 2000000000;
  brush.GetTipSize(&size);
  EXPECT_EQ(size.cx, 100);
}

}  // namespace
