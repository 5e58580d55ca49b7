// The point filters through CorvMain and a recording surface: committed
// pixels, coverage, merge codes, and pixels without coverage.
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <tuple>

#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

using Pixel = std::array<uint16_t, 4>;

// Sends single pixels through the filters that work without neighbours and compares colour, alpha
// and merge code with exact values. ApplyOne builds a fresh one-pixel surface and block, applies
// the filter and returns the outcome as a Run, so no state but the filter's parameters and the two
// alpha fields passes from one call to the next. Channels lie in the order blue, green, red,
// alpha, while colour parameters are pushed red first. The block's alpha is the coverage on entry
// and part of the result on return. The noise and failed-read tests build their own surfaces
// instead, because they need several pixels or a scripted answer.
class PointFiltersTest : public ServedFilterTest {
 protected:
  // One pixel of source under one block pixel of the given coverage; the
  // block's colour channels start as 7, 8, 9.
  struct Run {
    HRESULT result;
    size_t commits;
    Pixel pixel;
    uint32_t mergeCode;
  };
  Run ApplyOne(IColorFilter* filter, const Pixel& source, uint16_t coverage, uint32_t role = 0) {
    RecordingSurface surface(1, 1);
    surface.SetPixel(0, 0, source.data());
    // Channel 0 is blue and channel 1 green, so the outline and fill colours cannot be mistaken
    // for each other or for a red source.
    surface.outline[0] = 65535;
    surface.outline[3] = outlineAlpha;
    surface.fill[1] = 65535;
    surface.fill[3] = fillAlpha;
    surface.background[0] = 1000;
    surface.background[1] = 2000;
    surface.background[2] = 3000;
    TestBlock block({0, 0, 1, 1}, coverage);
    // These small, distinct values show whether a pixel without coverage was skipped or computed:
    // a skipped one still reads 7, 8, 9.
    block.pixels[0] = 7;
    block.pixels[1] = 8;
    block.pixels[2] = 9;
    // An incoming code lets a test see whether the filter sets its own; Brightness, for one, must
    // turn it into 1003.
    block.block.mergeCode = 1002;
    // Braced initialisers are evaluated from left to right, so the commits are counted after Apply
    // has run. The pixel has to be copied afterwards, and the merge code stays 0 when nothing was
    // committed.
    Run run{filter->Apply(&surface, &block.block, role), surface.commits.size(), {}, 0};
    for (int k = 0; k < 4; ++k) run.pixel[k] = block.pixels[k];
    if (!surface.commits.empty()) run.mergeCode = surface.commits[0].mergeCode;
    return run;
  }

  // Tests change these two between calls to ApplyOne, which copies them into each new surface. A
  // changed value stays in force until the end of the test.
  uint16_t outlineAlpha = 65535;
  uint16_t fillAlpha = 65535;
};

// The number of values depends on the filter: two for brightness and contrast, one for Grayscale
// and Invert. The loops index them directly, so a shorter list would read past its end.
struct PointCase {
  const char* what;
  std::vector<int32_t> values;
  Pixel source;
  uint16_t coverage;
  Pixel expected;
  uint32_t mergeCode;
};

TEST_F(PointFiltersTest, BrightnessContrastMapsCoveredColourThroughItsLine) {
  IColorFilter* filter = Make(CLSID_BMPBrConCF);
  ASSERT_NE(filter, nullptr);
  // Even the neutral setting loses one level, 40000 to 39999, and 1 becomes 0. At contrast 100 the
  // line is a step: 32767 gives 0, 32768 gives 32767 and 32769 gives 65535. The alpha of the
  // result is the coverage, whatever the source alpha was.
  const PointCase cases[] = {
      {"neutral", {50, 50}, {0, 1, 40000, 65535}, 65535, {0, 0, 39999, 65535}, 1003},
      {"white at brightness 100", {100, 20}, {0, 300, 40000, 5}, 65535, {65535, 65535, 65535, 65535}, 1003},
      {"black at brightness 0", {0, 80}, {0, 300, 65535, 5}, 40000, {0, 0, 0, 40000}, 1003},
      {"flat grey at contrast 0", {50, 0}, {0, 300, 65535, 5}, 65535, {32767, 32767, 32767, 65535}, 1003},
      {"threshold at contrast 100", {50, 100}, {32767, 32768, 32769, 0}, 1, {0, 32767, 65535, 1}, 1003},
      {"coverage 0 untouched", {100, 50}, {0, 300, 40000, 5}, 0, {7, 8, 9, 0}, 1003},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PushInts(filter, {c.values[0], c.values[1]}), S_OK);
    const Run run = ApplyOne(filter, c.source, c.coverage);
    EXPECT_EQ(run.result, S_OK);
    EXPECT_EQ(run.commits, 1u);
    EXPECT_EQ(run.pixel, c.expected);
    EXPECT_EQ(run.mergeCode, c.mergeCode);
  }
}

TEST_F(PointFiltersTest, ColorizeTintsAlongBlackColourWhiteAndMixesByAlpha) {
  IColorFilter* filter = Make(CLSID_BMPColorizeCF);
  ASSERT_NE(filter, nullptr);
  struct Case {
    const char* what;
    int32_t r, g, b, a;
    Pixel source;
    uint16_t coverage;
    Pixel expected;
  };
  // Dark greys run from black to the colour and light ones from the colour to white, so mid grey
  // 32767 becomes nearly pure red. The colour's alpha then mixes with the source: at 32768 red is
  // halfway between 32767 and 65534, cut to 49150, and blue is half of 32767, cut to 16383. Unlike
  // most filters here, this one also computes pixels with coverage 0, so 7, 8, 9 are overwritten.
  const Case cases[] = {
      {"mid grey to red", 65535, 0, 0, 65535, {32767, 32767, 32767, 65535}, 65535, {0, 0, 65534, 65535}},
      {"black stays black", 65535, 0, 0, 65535, {0, 0, 0, 65535}, 65535, {0, 0, 0, 65535}},
      {"white ends one step below white", 65535, 0, 0, 65535, {65535, 65535, 65535, 65535}, 65535, {65534, 65534, 65535, 65535}},
      {"alpha 0 gives the source", 65535, 0, 0, 0, {10, 20, 30, 40}, 65535, {10, 20, 30, 40}},
      {"half strength", 65535, 0, 0, 32768, {32767, 32767, 32767, 65535}, 65535, {16383, 16383, 49150, 65535}},
      {"coverage 0 computed too", 65535, 0, 0, 65535, {0, 0, 0, 65535}, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PushInts(filter, {c.r, c.g, c.b, c.a}), S_OK);
    const Run run = ApplyOne(filter, c.source, c.coverage);
    EXPECT_EQ(run.result, S_OK);
    EXPECT_EQ(run.pixel, c.expected);
    EXPECT_EQ(run.mergeCode, 1003u);
  }
}

TEST_F(PointFiltersTest, GammaUsesOneCurvePerChannel) {
  IColorFilter* filter = Make(CLSID_BMPGammaCF);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(PushInts(filter, {200, 20, 100, 0}), S_OK);
  Run run = ApplyOne(filter, {65535, 32768, 32768, 65535}, 65535);
  EXPECT_EQ(run.result, S_OK);
  // The first value drives red and the second green, in hundredths of a gamma. 32768 is half of
  // full scale: red at 2.0 gives 65535 * 0.5^(1/2) = 46340, and green at 0.2 gives 65535 * 0.5^5 =
  // 2048.
  EXPECT_EQ(run.pixel, (Pixel{65535, 2048, 46340, 65535}));
  EXPECT_EQ(run.mergeCode, 1003u);
  // Only green changes; the others keep their curves.
  ASSERT_EQ(PushInts(filter, {200, 200, 100, 0}), S_OK);
  run = ApplyOne(filter, {0, 16384, 32768, 65535}, 65535);
  // Green now has gamma 2.0 as well: 16384 is a quarter of full scale, its root is a half, and
  // cutting the fraction gives 32767. Red stays at 46340.
  EXPECT_EQ(run.pixel, (Pixel{0, 32767, 46340, 65535}));
  run = ApplyOne(filter, {0, 16384, 32768, 65535}, 0);
  EXPECT_EQ(run.pixel, (Pixel{7, 8, 9, 0}));
}

TEST_F(PointFiltersTest, GrayscaleTakesTheMeanAndBlendsTheCoverage) {
  IColorFilter* filter = Make(CLSID_BMPGrayScaleCF);
  ASSERT_NE(filter, nullptr);
  // The colour is the full grey at any blend; the blend only scales the alpha. Rounding leaves
  // traces at both ends: full blend turns coverage 32767 into 32766, and no blend leaves 1 from
  // 40000 but 0 from 20000.
  const PointCase cases[] = {
      {"mean rounded down", {65535}, {0, 30000, 65535, 100}, 65535, {31845, 31845, 31845, 65535}, 1003},
      {"half blend", {32768}, {3, 3, 3, 100}, 65535, {3, 3, 3, 32768}, 1003},
      {"full blend loses one below half", {65535}, {3, 3, 3, 100}, 32767, {3, 3, 3, 32766}, 1003},
      {"no blend, high coverage", {0}, {3, 3, 3, 100}, 40000, {3, 3, 3, 1}, 1003},
      {"no blend, low coverage", {0}, {3, 3, 3, 100}, 20000, {3, 3, 3, 0}, 1003},
      {"coverage 0 untouched", {65535}, {3, 3, 3, 100}, 0, {7, 8, 9, 0}, 1003},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PushInts(filter, {c.values[0]}), S_OK);
    const Run run = ApplyOne(filter, c.source, c.coverage);
    EXPECT_EQ(run.pixel, c.expected);
    EXPECT_EQ(run.mergeCode, c.mergeCode);
  }
}

TEST_F(PointFiltersTest, InvertWeighsByCoverageAndMayKeepTheAlpha) {
  IColorFilter* filter = Make(CLSID_BMPInvertCF);
  ASSERT_NE(filter, nullptr);
  // Coverage mixes source and inverse in the colours and, with value 0, in the alpha too, so the
  // result's alpha is no longer the coverage. Black at 32768 lands at 32768 in all four channels.
  // Value 1 keeps the source alpha and needs its own merge code. Coverage 0 writes the source
  // pixel, not 7, 8, 9.
  const PointCase cases[] = {
      {"black to clear white", {0}, {0, 0, 0, 65535}, 65535, {65535, 65535, 65535, 0}, 1000},
      {"black to white keeping alpha", {1}, {0, 0, 0, 65535}, 65535, {65535, 65535, 65535, 65535}, 1001},
      {"half coverage meets the middle", {0}, {0, 0, 0, 0}, 32768, {32768, 32768, 32768, 32768}, 1000},
      {"coverage 0 gives the source", {0}, {10, 20, 30, 40}, 0, {10, 20, 30, 40}, 1000},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PushInts(filter, {c.values[0]}), S_OK);
    const Run run = ApplyOne(filter, c.source, c.coverage);
    EXPECT_EQ(run.result, S_OK);
    EXPECT_EQ(run.pixel, c.expected);
    EXPECT_EQ(run.mergeCode, c.mergeCode);
  }
}

TEST_F(PointFiltersTest, FadeMovesAlphaOrColourByTheAmount) {
  IColorFilter* filter = Make(CLSID_BMPFadeCF);
  ASSERT_NE(filter, nullptr);
  struct Case {
    const char* what;
    double amount;
    int32_t mode;
    Pixel source;
    uint16_t coverage;
    Pixel expected;
  };
  // The given colour: red 40000, green 30000, blue 20000, alpha 65535.
  const Case cases[] = {
      {"no fade", 0.0, 0, {10, 20, 30, 40000}, 65535, {10, 20, 30, 40000}},
      {"full fade to clear", 1.0, 0, {10, 20, 30, 40000}, 65535, {10, 20, 30, 0}},
      {"half fade", 0.5, 0, {10, 20, 30, 65535}, 65535, {10, 20, 30, 32767}},
      {"coverage 0 in mode 0", 1.0, 0, {10, 20, 30, 40000}, 0, {10, 20, 30, 40000}},
      {"full fade to the colour", 1.0, 2, {10, 20, 30, 65535}, 1, {20000, 30000, 40000, 65535}},
      {"clear pixel in mode 2", 0.5, 2, {10, 20, 30, 0}, 65535, {0, 0, 0, 0}},
      {"coverage 0 in mode 2", 1.0, 2, {10, 20, 30, 5}, 0, {10, 20, 30, 5}},
      {"full fade to the background", 1.0, 3, {10, 20, 30, 65535}, 65535, {1000, 2000, 3000, 65535}},
      {"a mode the page never offers", 1.0, 5, {10, 20, 30, 500}, 65535, {10, 20, 30, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the amount is a double. The colour goes in as red, green, blue and so appears in the
    // expected pixels as 20000, 30000, 40000.
    ASSERT_EQ(PushValues(filter, {c.amount, double(c.mode), 40000, 30000, 20000, 65535},
                         {true, false, false, false, false, false}),
              S_OK);
    const Run run = ApplyOne(filter, c.source, c.coverage);
    EXPECT_EQ(run.result, S_OK);
    EXPECT_EQ(run.pixel, c.expected);
    EXPECT_EQ(run.mergeCode, 1000u);
  }
  // Between clear and opaque the mix grows with the source alpha.
  ASSERT_EQ(PushValues(filter, {0.5, 2, 40000, 30000, 20000, 65535}, {true, false, false, false, false, false}), S_OK);
  Pixel last{};
  // The list places values right beside both ends, 0 and 1 as well as 65534 and 65535, so a jump
  // the wrong way between the special cases and the general mix would be caught.
  for (uint16_t alpha : {0, 1, 300, 20000, 40000, 65534, 65535}) {
    const Pixel now = ApplyOne(filter, {10, 20, 30, alpha}, 65535).pixel;
    // The source colour is darker than the custom one in all three channels, so none of them may
    // fall as the alpha rises.
    for (int k = 0; k < 4; ++k) EXPECT_GE(now[k], last[k]) << alpha;
    last = now;
  }
}

TEST_F(PointFiltersTest, SolidColorPaintsTheOutlineOrFillColour) {
  IColorFilter* filter = Make(CLSID_BMPDrawCF);
  ASSERT_NE(filter, nullptr);
  // Outline colour blue, fill colour green.
  Run run = ApplyOne(filter, {0, 0, 65535, 65535}, 40000);
  EXPECT_EQ(run.pixel, (Pixel{65535, 0, 0, 40000}));
  EXPECT_EQ(run.mergeCode, 1002u);
  run = ApplyOne(filter, {0, 0, 65535, 65535}, 40000, kColorFilterFill);
  EXPECT_EQ(run.pixel, (Pixel{0, 65535, 0, 40000}));
  EXPECT_EQ(run.mergeCode, 1002u);
  outlineAlpha = 32768;
  run = ApplyOne(filter, {0, 0, 65535, 65535}, 65535);
  // A half transparent outline is mixed with the source here: blue gets 32768 and the red source
  // keeps the remaining 32767. The result needs a different merge code from the opaque case.
  EXPECT_EQ(run.pixel, (Pixel{32768, 0, 32767, 32768}));
  EXPECT_EQ(run.mergeCode, 1004u);
  outlineAlpha = 0;
  run = ApplyOne(filter, {0, 0, 65535, 65535}, 65535);
  EXPECT_EQ(run.result, S_OK);
  // A fully clear outline succeeds without a commit, so a caller cannot take S_OK as proof that
  // something was painted.
  EXPECT_EQ(run.commits, 0u);
  // A clear fill behaves differently from a clear outline: it still commits, with the fill colour
  // at alpha 0. The outline alpha is still 0 at this point, so the commit also shows that the fill
  // role does not look at it.
  fillAlpha = 0;
  run = ApplyOne(filter, {0, 0, 65535, 65535}, 65535, kColorFilterFill);
  EXPECT_EQ(run.pixel, (Pixel{0, 65535, 0, 0}));
  EXPECT_EQ(run.mergeCode, 1002u);
  fillAlpha = 32768;
  run = ApplyOne(filter, {0, 0, 65535, 65535}, 0, kColorFilterFill);
  EXPECT_EQ(run.pixel, (Pixel{7, 8, 9, 0}));
}

TEST_F(PointFiltersTest, NoiseScalesCoverageAndKeepsTheIncomingMergeCode) {
  IColorFilter* filter = Make(CLSID_BMPNoiseCF);
  ASSERT_NE(filter, nullptr);
  RecordingSurface surface(3, 1);
  // The strength is a percentage of the coverage: 65535 * 1 / 100 is 655.35, cut to 655.
  for (const auto& [strength, mono, expected] : {std::tuple{100, 1, 65535}, std::tuple{1, 0, 655}}) {
    ASSERT_EQ(PushInts(filter, {strength, mono}), S_OK);
    TestBlock block({0, 0, 3, 1}, 65535);
    // Pixel 0 loses its coverage and must keep its 7, while pixel 1 keeps full coverage and is the
    // one measured below. The block is new in each round because Apply overwrites the coverage.
    block.pixels[3] = 0;
    block.pixels[0] = 7;
    block.block.mergeCode = 1007;
    ASSERT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
    EXPECT_EQ(block.pixels[0], 7);
    EXPECT_EQ(block.pixels[7], expected);
    // This works in both directions: mono noise must give three equal channels, and coloured noise
    // must not.
    EXPECT_EQ(mono == 1, block.pixels[4] == block.pixels[5] && block.pixels[5] == block.pixels[6]);
    EXPECT_EQ(surface.commits.back().mergeCode, 1007u);
  }
  // Noise does not depend on the source, so it must not ask the surface for it.
  EXPECT_EQ(surface.reads, 0);
}

TEST_F(PointFiltersTest, NoiseDrawsFromTheThreadsOwnUnseededGenerator) {
  IColorFilter* filter = Make(CLSID_BMPNoiseCF);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(PushInts(filter, {100, 0}), S_OK);
  RecordingSurface surface(2, 1);
  TestBlock block({0, 0, 2, 1}, 65535);
  // A fresh thread starts its generator where the runtime does: red, green, blue in turn.
  std::thread([&] { filter->Apply(&surface, &block.block, 0); }).join();
  // The channels are twice the first results of the Microsoft runtime's rand: 41, 18467 and 6334
  // give red 82, green 36934 and blue 12668. An additional or reordered draw would change the
  // list.
  const std::vector<uint16_t> expected = {12668, 36934, 82, 65535, 31448, 38338, 53000, 65535};
  EXPECT_EQ(block.pixels, expected);
}

TEST_F(PointFiltersTest, AFailedReadCommitsNothing) {
  struct Case {
    const CLSID* clsid;
    int32_t values;
    // Invert Colors and Fade answer every failed read with E_FAIL.
    bool plainFailure;
  };
  const Case cases[] = {{&CLSID_BMPBrConCF, 2, false},   {&CLSID_BMPColorizeCF, 4, false},
                        {&CLSID_BMPGammaCF, 4, false},   {&CLSID_BMPGrayScaleCF, 1, false},
                        {&CLSID_BMPInvertCF, 1, true},   {&CLSID_BMPFadeCF, 6, true},
                        {&CLSID_BMPSharpenCF, 1, false}, {&CLSID_BMPEmbossCF, 3, false},
                        {&CLSID_BMPDilateCF, 0, false},  {&CLSID_BMPErodeCF, 0, false}};
  // This code has no failure bit, so FAILED does not catch it and a filter has to test for it by
  // value. It means there is nothing to paint, which is a success without a commit.
  constexpr HRESULT kMissesCell = 0x40002;
  for (const Case& c : cases) {
    IColorFilter* filter = Make(*c.clsid);
    ASSERT_NE(filter, nullptr);
    // Dilate and Erode take no parameters and run without SetParams.
    if (c.values > 0) {
      ParamValue* array = ParamValue::NewArray(size_t(c.values));
      for (int32_t n = 0; n < c.values; ++n) {
        array[n].SetType(kParamInt);
        array[n].i = {100, 0, 65535};
      }
      ASSERT_EQ(filter->SetParams(array, c.values, FALSE), S_OK);
      ParamValue::DestroyArray(array);
    }
    for (HRESULT answer : {E_OUTOFMEMORY, kMissesCell}) {
      RecordingSurface surface(4, 4);
      surface.scriptedRead = true;
      surface.scriptedAnswer = answer;
      TestBlock block({0, 0, 4, 4}, 65535);
      const HRESULT result = filter->Apply(&surface, &block.block, 0);
      // The code for a missed cell is tested first because it gives S_OK for all filters,
      // including the two that turn real failures into E_FAIL. The others pass the surface's error
      // on unchanged.
      EXPECT_EQ(result, answer == kMissesCell ? S_OK : c.plainFailure ? E_FAIL : answer);
      EXPECT_TRUE(surface.commits.empty());
    }
    // A block beside the image: the surface may answer S_OK and leave the buffer as it was.
    RecordingSurface surface(4, 4);
    surface.scriptedRead = true;
    TestBlock block({8, 8, 12, 12}, 65535);
    EXPECT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
    EXPECT_TRUE(surface.commits.empty());
    // The filter has to notice by itself that the block and the image do not overlap. If it relied
    // on the answer to a read, it would commit a buffer nobody had filled.
    EXPECT_EQ(surface.reads, 0);
  }
}

}  // namespace
