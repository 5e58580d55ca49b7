// Slide and Wave through the test host on opaque frames, where the host's
// compositing is a copy: the ends of the range, the displacement table and
// the wavelength.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plugins/tools/transitions/MovingTransitions.h"
#include "plugins/tools/transitions/TransitionIds.h"
#include "plugins/tools/tests/helpers/TransitionObjects.h"

namespace {

// Opaque frames whose pixels tell their position.
void Paint(RenderCells& cells) {
  for (int32_t y = 0; y < cells.start.height; ++y) {
    for (int32_t x = 0; x < cells.start.width; ++x) {
      // The column is in channel 0 here but in channel 1 of the end frame, whose channel 0 is a
      // constant 1000. As 1000 is no multiple of 257, the frames differ at every pixel. The
      // remainder by 200 keeps samples within 16 bits, the largest being 199 x 257 = 51143.
      cells.start.Set(x, y, 257u * static_cast<uint32_t>(x % 200), 100, 257u * static_cast<uint32_t>(y % 200), 65535);
      cells.end.Set(x, y, 1000, 257u * static_cast<uint32_t>(x % 200), 257u * static_cast<uint32_t>(y % 200), 65535);
    }
  }
}

TEST(SlideTest, TheDisplacementTableFollowsTheFrameDiagonal) {
  struct Case {
    double angle;
    int32_t g, h;
  };
  // For a 200 x 100 frame the offset keeps the direction of the angle until it meets the nearer
  // side, so 45 degrees gives (100, 100), not (200, 100). At 359.99 the sideways part is about
  // -0.02 and must become 0, not -1.
  const Case cases[] = {{0, 0, 100},    {45, 100, 100}, {90, 200, 0},   {135, 100, -100}, {180, 0, -100},
                        {225, -100, -100}, {270, -200, 0}, {315, -100, 100}, {359.99, 0, 100}};
  for (const Case& c : cases) {
    const SlideOffset offset = FullSlideOffset(c.angle, 200, 100);
    EXPECT_EQ(offset.g, c.g) << c.angle;
    EXPECT_EQ(offset.h, c.h) << c.angle;
  }
}

TEST(SlideTest, InAndOutGiveTheStartAtZeroAndTheEndAtOne) {
  for (int32_t mode : {1, 0}) {
    SCOPED_TRACE(mode);
    TransitionHandle slide(CLSID_TRNSlide);
    ASSERT_EQ(slide.Set({Real(45), Int(mode)}), S_OK);
    RenderCells cells(200, 100, true);
    Paint(cells);
    TransitionTestHost host;
    ASSERT_EQ(cells.Render(slide.get(), host, 0.0f), S_OK);
    EXPECT_EQ(cells.out, cells.start);
    ASSERT_EQ(cells.Render(slide.get(), host, 1.0f), S_OK);
    EXPECT_EQ(cells.out, cells.end);
    // Neither end of the range uses the 64-bit write that the half-way render needs.
    EXPECT_EQ(host.calls[TransitionTestHost::kWrite64], 0);
  }
}

TEST(SlideTest, HalfWayTheMovingFrameIsOffsetByHalfTheDisplacement) {
  for (int32_t mode : {1, 0}) {
    SCOPED_TRACE(mode);
    TransitionHandle slide(CLSID_TRNSlide);
    ASSERT_EQ(slide.Set({Real(45), Int(mode)}), S_OK);
    RenderCells cells(300, 280, true);
    Paint(cells);
    TransitionTestHost host;
    ASSERT_EQ(cells.Render(slide.get(), host, 0.5f), S_OK);
    // (g, h) = (280, 280): the moving frame is at (140, 140); tiles of 256 cut it in four.
    const TestCell& moving = mode == 1 ? cells.end : cells.start;
    const TestCell& still = mode == 1 ? cells.start : cells.end;
    // The points lie in the first and last tile and on the moving frame's left edge, x = 140.
    // Taking 140 off both coordinates gives the source pixel, so (299, 279) shows (159, 139).
    for (auto [x, y] : {std::pair{150, 150}, std::pair{299, 279}, std::pair{140, 200}}) {
      for (int c = 0; c < 4; ++c) EXPECT_EQ(cells.out.At(x, y, c), moving.At(x - 140, y - 140, c)) << x << "," << y;
    }
    // These points lie just left of the moving frame, far outside it and above it, where the still
    // frame must show in place.
    for (auto [x, y] : {std::pair{139, 150}, std::pair{10, 10}, std::pair{299, 100}}) {
      for (int c = 0; c < 4; ++c) EXPECT_EQ(cells.out.At(x, y, c), still.At(x, y, c)) << x << "," << y;
    }
    EXPECT_EQ(host.calls[TransitionTestHost::kWrite64], 1);
  }
}

// The displacement of each written row (or column), read off the written rectangles.
std::vector<int32_t> Displacements(const TransitionTestHost& host, int32_t length, bool vertical) {
  std::vector<int32_t> shifts;
  for (const auto& written : host.written) {
    const LONG start = vertical ? written.area.top : written.area.left;
    const LONG end = vertical ? written.area.bottom : written.area.right;
    // A shifted line touches one border of the frame. With a length of 60, an area from 5 to 60
    // means +5, one from 0 to 55 means -5, and the whole line gives 0.
    shifts.push_back(start > 0 ? start : end - length);
  }
  return shifts;
}

TEST(WaveTest, TheEndsOfTheRangeAreTheStartAndTheEnd) {
  for (int32_t orientation : {0, 1}) {
    TransitionHandle wave(CLSID_TRNWave);
    ASSERT_EQ(wave.Set({Int(10), Int(orientation), Real(20), Int(15)}), S_OK);
    RenderCells cells(60, 100, true);
    Paint(cells);
    TransitionTestHost host;
    ASSERT_EQ(cells.Render(wave.get(), host, 0.0f), S_OK);
    EXPECT_EQ(cells.out, cells.start);
    ASSERT_EQ(cells.Render(wave.get(), host, 1.0f), S_OK);
    EXPECT_EQ(cells.out, cells.end);
  }
}

TEST(WaveTest, TenWavesOverAHundredPixelsRepeatEveryTenInBothOrientations) {
  for (int32_t orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    TransitionHandle wave(CLSID_TRNWave);
    ASSERT_EQ(wave.Set({Int(10), Int(orientation), Real(20), Int(0)}), S_OK);
    RenderCells cells(60, 100, true);
    Paint(cells);
    TransitionTestHost host;
    ASSERT_EQ(cells.Render(wave.get(), host, 0.5f), S_OK);
    // Orientation 1 shifts the 60 columns vertically along a length of 100; orientation 0 shifts
    // the 100 rows along a length of 60.
    const int32_t lines = orientation ? 60 : 100;
    const std::vector<int32_t> shifts = Displacements(host, orientation ? 100 : 60, orientation != 0);
    // One write per line is needed here, because the index into shifts stands for the line number.
    ASSERT_EQ(shifts.size(), static_cast<size_t>(lines));
    int moved = 0;
    for (int32_t i = 0; i + 10 < lines; ++i) {
      // Lines ten apart share a phase, with one pixel allowed for rounding. This holds for the 60
      // columns too, so the wavelength there is 10 and not 60 / 10 = 6.
      EXPECT_LE(std::abs(shifts[i] - shifts[i + 10]), 1) << i;
      moved += shifts[i] != 0;
    }
    // Without this a wave that moved nothing would pass the comparison above.
    EXPECT_GT(moved, lines / 2);
    EXPECT_EQ(shifts[0], 0);
  }
}

TEST(WaveTest, AShiftOfTheWholeRowLeavesTheRowOut) {
  TransitionHandle wave(CLSID_TRNWave);
  ASSERT_EQ(wave.Set({Int(1), Int(0), Real(1e12), Int(0)}), S_OK);
  RenderCells cells(30, 20, true);
  Paint(cells);
  TransitionTestHost host;
  ASSERT_EQ(cells.Render(wave.get(), host, 0.5f), S_OK);
  // A row pushed out by its full width of 30 is not read at all, so fewer than 20 reads remain,
  // while the render still succeeds.
  EXPECT_LT(host.calls[TransitionTestHost::kRead64], 20);
  // Rows that are written must keep at least one pixel; an empty or reversed area never reaches
  // the host.
  for (const auto& written : host.written) EXPECT_LT(written.area.left, written.area.right);
}

}  // namespace
