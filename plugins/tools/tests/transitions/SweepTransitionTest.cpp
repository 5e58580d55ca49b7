// Clock, Slats and Wipe through the test host: exact key pixels, the
// documented ends at t = 0 and 1, and the turned patterns above 180 degrees.
#include <gtest/gtest.h>

#include <string>

#include "plugins/tools/transitions/ClockSweep.h"
#include "plugins/tools/transitions/TransitionIds.h"
#include "plugins/tools/tests/helpers/TransitionObjects.h"

namespace {

// The two key pixels differ in all three colour channels and share an opaque alpha. Pattern tells
// them apart by channel 0 alone, so 10 and 210 have to stay distinct there.
constexpr uint32_t kStart[4] = {10, 20, 30, 255};
constexpr uint32_t kEnd[4] = {210, 120, 70, 255};

void Paint(RenderCells& cells) {
  cells.start.Fill(kStart[0], kStart[1], kStart[2], kStart[3]);
  cells.end.Fill(kEnd[0], kEnd[1], kEnd[2], kEnd[3]);
}

// Each output pixel as a letter: S start, E end, M anything between.
std::string Pattern(const TestCell& out) {
  std::string letters;
  for (int32_t y = 0; y < out.height; ++y) {
    for (int32_t x = 0; x < out.width; ++x) {
      const uint32_t blue = out.At(x, y, 0);
      letters += blue == kStart[0] ? 'S' : blue == kEnd[0] ? 'E' : 'M';
    }
  }
  return letters;
}

// Reversing the row-major letters is a half turn of the picture: pixel (x, y) lands on (width - 1
// - x, height - 1 - y).
std::string Reversed(std::string text) { return {text.rbegin(), text.rend()}; }

// The end pixel mixed over the opaque start pixel by coverage k.
uint32_t Mixed(int channel, uint32_t k) {
  const int p = static_cast<int>(kStart[channel]);
  const int q = static_cast<int>(kEnd[channel]);
  return static_cast<uint32_t>(p + (q - p) * static_cast<int>(k * 255 / 255) / 255);
}

TEST(ClockTest, TheSeamIsMixedByItsCoverageOnceTheSweepHasBegun) {
  TransitionHandle clock(CLSID_TRNClock);
  ASSERT_EQ(clock.Set({Real(0), Int(0), Int(0)}), S_OK);
  RenderCells cells(8, 8);
  Paint(cells);
  TransitionTestHost host;
  // At t = 0 every pixel has a corner beyond hi = 0, so none leaves the start.
  ASSERT_EQ(cells.Render(clock.get(), host, 0.0f), S_OK);
  EXPECT_EQ(Pattern(cells.out), std::string(64, 'S'));
  // Column 3 straddles x = 0; its pixels above the centre lie across the
  // start line and keep the start by their seam coverage, k = 127.
  ASSERT_EQ(cells.Render(clock.get(), host, 0.1f), S_OK);
  for (int32_t y = 4; y < 8; ++y) {
    for (int c = 0; c < 4; ++c) {
      // Multiplying by 32897 and shifting right by 23 divides by 255, rounding down. The end
      // weighs 255 - 127 = 128, so channel 0 is (210 * 128 + 10 * 127) / 255 = 28150 / 255 = 110.
      // The largest sum, 255 * 255, still fits 32 bits after the multiplication.
      EXPECT_EQ(cells.out.At(3, y, c), (kEnd[c] * 128 + kStart[c] * 127) * 32897u >> 23) << y;
    }
  }
  EXPECT_EQ(cells.out.At(3, 2, 0), kStart[0]);
  ASSERT_EQ(cells.Render(clock.get(), host, 1.0f), S_OK);
  EXPECT_EQ(Pattern(cells.out), std::string(64, 'E'));
}

// Exact equality needs the same long double steps in the same order, so the expected values are
// written out rather than simplified; a shortened formula could differ in its last bits. The start
// comes to about -1.57, minus a quarter turn, and a fade of 100 half way gives lo = 0.
TEST(ClockTest, CounterClockwiseNinetyIsReducedToMinusNinety) {
  const ClockSweep sweep(90.0, 0, true, 0.0f, 8, 8);
  EXPECT_EQ(sweep.start, 6.283186L - 90 * 0.017453294444444444L - 6.283186L);
  EXPECT_LT(sweep.start, 0);
  const ClockSweep full(0.0, 100, false, 0.5f, 8, 8);
  EXPECT_EQ(full.lo, 12.566372L * 0.5L - 6.283186L);
}

// An 8 x 6 frame has its centre on a pixel corner, which pixel (3, 2) touches. At t = 0 a weight
// of 255 gives that pixel wholly to the start, whichever way the hand points.
TEST(ClockTest, TheCentrePixelOfAnEvenFrameIsNeverOnTheSeam) {
  for (double angle : {0.0, 45.0, 180.0, 300.0}) {
    const ClockSweep sweep(angle, 0, false, 0.0f, 8, 6);
    EXPECT_EQ(sweep.StartWeight(3, 2), 255) << angle;
  }
}

// Only the presence of all three letters is checked, so this proves that a band of mixed pixels
// exists at half time but not where it lies or how it grades.
TEST(ClockTest, TheFadeBandMixesBehindTheHand) {
  TransitionHandle clock(CLSID_TRNClock);
  ASSERT_EQ(clock.Set({Real(0), Int(25), Int(1)}), S_OK);
  RenderCells cells(20, 20);
  Paint(cells);
  TransitionTestHost host;
  ASSERT_EQ(cells.Render(clock.get(), host, 0.5f), S_OK);
  const std::string pattern = Pattern(cells.out);
  EXPECT_NE(pattern.find('S'), std::string::npos);
  EXPECT_NE(pattern.find('E'), std::string::npos);
  EXPECT_NE(pattern.find('M'), std::string::npos);
}

TEST(SlatsTest, NinetyDegreesGivesTheSameExactRowEverywhere) {
  TransitionHandle slats(CLSID_TRNSlats);
  ASSERT_EQ(slats.Set({Int(2), Real(90), Int(0)}), S_OK);
  RenderCells cells(10, 3);
  Paint(cells);
  TransitionTestHost host;
  ASSERT_EQ(cells.Render(slats.get(), host, 0.5f), S_OK);
  // The three adjacent literals join into one string of 30 letters, a literal for each row. At 90
  // degrees the pattern changes along x only, so the rows must be equal.
  EXPECT_EQ(Pattern(cells.out), "SSSMEESSME" "SSSMEESSME" "SSSMEESSME");
  // The edge pixel has coverage 127, which gives 109, 69 and 49 in channels 0 to 2.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(cells.out.At(3, 1, c), Mixed(c, 127));
  EXPECT_EQ(cells.out.At(3, 1, 3), 255u);
}

// The angles lie on both sides of 180 degrees, and 108 is the 12 x 9 pixels of the frame. Both
// ends are rendered by one object, so the second call must not depend on the first.
TEST(SlatsTest, FadeZeroShowsTheStartAtZeroAndTheEndAtOne) {
  for (double angle : {0.0, 20.0, 90.0, 200.0, 270.0}) {
    SCOPED_TRACE(angle);
    TransitionHandle slats(CLSID_TRNSlats);
    ASSERT_EQ(slats.Set({Int(3), Real(angle), Int(0)}), S_OK);
    RenderCells cells(12, 9);
    Paint(cells);
    TransitionTestHost host;
    ASSERT_EQ(cells.Render(slats.get(), host, 0.0f), S_OK);
    EXPECT_EQ(Pattern(cells.out), std::string(108, 'S'));
    ASSERT_EQ(cells.Render(slats.get(), host, 1.0f), S_OK);
    EXPECT_EQ(Pattern(cells.out), std::string(108, 'E'));
  }
}

// The angles form two pairs, 20 with 200 and 90 with 270, each a half turn apart. Only the letters
// are compared, so two mixed pixels match whatever their weights are.
TEST(SlatsTest, AFadeZoneMixesAtTheStartAndTurnedAnglesTurnThePattern) {
  for (int32_t fade : {0, 50}) {
    for (float t : {0.0f, 0.3f, 0.5f}) {
      SCOPED_TRACE(testing::Message() << "fade " << fade << " t " << t);
      std::string patterns[4];
      const double angles[4] = {20, 200, 90, 270};
      for (int n = 0; n < 4; ++n) {
        TransitionHandle slats(CLSID_TRNSlats);
        ASSERT_EQ(slats.Set({Int(3), Real(angles[n]), Int(fade)}), S_OK);
        RenderCells cells(14, 9);
        Paint(cells);
        TransitionTestHost host;
        ASSERT_EQ(cells.Render(slats.get(), host, t), S_OK);
        patterns[n] = Pattern(cells.out);
      }
      EXPECT_EQ(patterns[1], Reversed(patterns[0]));
      EXPECT_EQ(patterns[3], Reversed(patterns[2]));
      // With a fade, slats already show mixed pixels at t = 0, so a whole start frame may be
      // expected of them only when the fade is 0.
      if (fade == 50 && t == 0.0f) {
        EXPECT_NE(patterns[0].find('M'), std::string::npos);
      }
    }
  }
}

// Half of ten columns is five. At 90 degrees the end image holds the right half and at 270 the
// left. The second Set reuses the same object, so new parameters must take effect on the next
// render.
TEST(WipeTest, NinetyDegreesMovesAVerticalEdgeAlongTheRows) {
  TransitionHandle wipe(CLSID_TRNWipe);
  ASSERT_EQ(wipe.Set({Real(90), Int(0)}), S_OK);
  RenderCells cells(10, 2);
  Paint(cells);
  TransitionTestHost host;
  ASSERT_EQ(cells.Render(wipe.get(), host, 0.5f), S_OK);
  EXPECT_EQ(Pattern(cells.out), "SSSSSEEEEE" "SSSSSEEEEE");
  ASSERT_EQ(wipe.Set({Real(270), Int(0)}), S_OK);
  ASSERT_EQ(cells.Render(wipe.get(), host, 0.5f), S_OK);
  EXPECT_EQ(Pattern(cells.out), "EEEEESSSSS" "EEEEESSSSS");
}

TEST(WipeTest, AngleZeroMovesAlongTheColumnsWithItsFade) {
  TransitionHandle wipe(CLSID_TRNWipe);
  ASSERT_EQ(wipe.Set({Real(0), Int(50)}), S_OK);
  RenderCells cells(3, 8);
  Paint(cells);
  TransitionTestHost host;
  // B = 4 and o = 4 - 0.5 x 1.5 x 8 = -2 at the first row: rows 0, 1 start,
  // row 2 mixed by 0, rows 3..5 by 63, 127 and 191, rows 6, 7 end.
  ASSERT_EQ(cells.Render(wipe.get(), host, 0.5f), S_OK);
  EXPECT_EQ(Pattern(cells.out), "SSS" "SSS" "SSS" "MMM" "MMM" "MMM" "EEE" "EEE");
  // Coverage 63 gives 10 + 200 * 63 / 255 = 59 in channel 0; coverage 191 gives 20 + 100 * 191 /
  // 255 = 94 in channel 1.
  EXPECT_EQ(cells.out.At(0, 3, 0), Mixed(0, 63));
  EXPECT_EQ(cells.out.At(0, 5, 1), Mixed(1, 191));
  // Even with a fade of 50 the wipe is whole at both ends: the 3 x 8 = 24 pixels are all start,
  // then all end.
  for (float t : {0.0f, 1.0f}) {
    ASSERT_EQ(cells.Render(wipe.get(), host, t), S_OK);
    EXPECT_EQ(Pattern(cells.out), std::string(24, t == 0 ? 'S' : 'E'));
  }
}

TEST(WipeTest, TurnedAnglesTurnThePatternAndFadeZeroStartsWithTheStart) {
  for (int32_t fade : {0, 50}) {
    for (float t : {0.0f, 0.4f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "fade " << fade << " t " << t);
      std::string patterns[2];
      const double angles[2] = {20, 200};
      for (int n = 0; n < 2; ++n) {
        TransitionHandle wipe(CLSID_TRNWipe);
        ASSERT_EQ(wipe.Set({Real(angles[n]), Int(fade)}), S_OK);
        RenderCells cells(13, 7);
        Paint(cells);
        TransitionTestHost host;
        ASSERT_EQ(cells.Render(wipe.get(), host, t), S_OK);
        patterns[n] = Pattern(cells.out);
      }
      EXPECT_EQ(patterns[1], Reversed(patterns[0]));
      // The ends are checked for both fades, as a wipe's fade band lies outside the frame at t = 0
      // and 1. The comparison with 0.4f is exact because t holds that same literal. 91 is 13 x 7.
      if (t != 0.4f) {
        EXPECT_EQ(patterns[0], std::string(91, t == 0.0f ? 'S' : 'E'));
      }
    }
  }
}

}  // namespace
