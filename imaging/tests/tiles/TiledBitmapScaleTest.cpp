/*
 * Checks how TiledBitmap resamples pixels, through StretchTo with nearest (0) and bilinear (1)
 * quality and through TransformTo with a TransformRecord. Each test fills a source and a target
 * with known pixels, runs one call and compares the target with positions or colours worked out by
 * hand. Targets often start with a marker colour, so that pixels the call must leave alone can be
 * told from those it writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"
#include "imaging/tiles/TransformRecord.h"
#include "imaging/tests/helpers/TiledTestPixels.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A checkerboard of one-pixel cells, black at (0, 0).
void MakeChecker(TiledBitmap& bitmap, int32_t width, int32_t height) {
  MakeFilled32(bitmap, width, height, 32, 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) SetPixel32(bitmap, x, y, (x + y) % 2 ? kWhite : kBlack);
  }
}

uint32_t Checker(int32_t x, int32_t y) { return (x + y) % 2 ? kWhite : kBlack; }

TEST(TiledBitmapScaleTest, NearestSamplesTheDocumentedColumns) {
  TiledBitmap source, target;
  MakeFilled32(source, 4, 1, 32, 0);
  // The low byte of each source pixel is its own column, so a target pixel tells which column it
  // was sampled from.
  for (int32_t x = 0; x < 4; ++x) SetPixel32(source, x, 0, kBlack | uint32_t(x));
  MakeFilled32(target, 7, 1, 32, 0);
  ASSERT_EQ(source.StretchTo(&target, nullptr, nullptr, 0), kStatusOk);
  // The step is 4/6 of a column less a tiny fraction, as the last target column must fall just
  // short of 4. Column 3 therefore lands just under 2 and reads 1, column 5 lands at 3.33 and
  // column 6 just under 4, both reading 3.
  const uint32_t columns[7] = {0, 0, 1, 1, 2, 3, 3};
  for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(Pixel32(target, x, 0), kBlack | columns[x]) << x;
}

TEST(TiledBitmapScaleTest, NearestCheckerboardUpAndDown) {
  struct Case {
    int32_t from, to;
    std::vector<int32_t> samples;  // the source column (and row) of each target column
  };
  // From 8 to 4 the step is just under 8/3, so the positions 0, 2.67, 5.33 and 7.99 give 0, 2, 5
  // and 7. A single target column has no span to divide by and reads column 0.
  const Case cases[] = {
      {2, 4, {0, 0, 1, 1}},
      {4, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
      {8, 4, {0, 2, 5, 7}},
      {5, 1, {0}},
  };
  for (const Case& c : cases) {
    TiledBitmap source, target;
    MakeChecker(source, c.from, c.from);
    MakeFilled32(target, c.to, c.to, 32, 0x12345678);
    ASSERT_EQ(source.StretchTo(&target, nullptr, nullptr, 0), kStatusOk);
    for (int32_t y = 0; y < c.to; ++y) {
      for (int32_t x = 0; x < c.to; ++x) {
        ASSERT_EQ(Pixel32(target, x, y), Checker(c.samples[size_t(x)], c.samples[size_t(y)]))
            << c.from << " to " << c.to << " at " << x << "," << y;
      }
    }
  }
}

TEST(TiledBitmapScaleTest, NearestAcrossSourceTilesAndIntoARectangle) {
  TiledBitmap source, target;
  MakeRandom32(source, 300, 3, 32, 21);
  MakeFilled32(target, 200, 3, 64, 0x12345678);
  const RECT rect = {10, 0, 160, 3};  // half width: every second source column
  ASSERT_EQ(source.StretchTo(&target, &rect, nullptr, 0), kStatusOk);
  // The same step in 32.32 fixed point: 300 source columns over 149 gaps, about 2.013, less one
  // unit. Offset 75 reads column 151, and offset 149 stays just below 300 and reads the last
  // column, 299. Without the subtraction a division with no remainder would end one column past
  // the source.
  const int64_t step = (int64_t(300) << 32) / 149 - 1;
  for (int32_t x = 0; x < 200; ++x) {
    const bool inside = x >= 10 && x < 160;
    const uint32_t expected = inside ? Pixel32(source, int32_t(((x - 10) * step) >> 32), 1) : 0x12345678u;
    ASSERT_EQ(Pixel32(target, x, 1), expected) << x;
  }
}

// A clip limits which pixels are written but must not move the sampling grid. The right half drawn
// through a clip has to equal the right half of the full stretch, and a null rectangle has to act
// like one that covers the whole target.
TEST(TiledBitmapScaleTest, ClippedTargetSamplesTheSamePositions) {
  for (int32_t quality : {0, 1}) {
    TiledBitmap source, whole, half, clipOnly;
    MakeRandom32(source, 37, 23, 32, 22);
    MakeFilled32(whole, 90, 50, 32, 0);
    MakeFilled32(half, 90, 50, 32, 0);
    MakeFilled32(clipOnly, 90, 50, 32, 0);
    const RECT rect = {0, 0, 90, 50};
    const RECT rightHalf = {45, 0, 90, 50};
    ASSERT_EQ(source.StretchTo(&whole, &rect, nullptr, quality), kStatusOk);
    ASSERT_EQ(source.StretchTo(&half, &rect, &rightHalf, quality), kStatusOk);
    ASSERT_EQ(source.StretchTo(&clipOnly, nullptr, &rightHalf, quality), kStatusOk);
    for (int32_t y = 0; y < 50; ++y) {
      for (int32_t x = 0; x < 90; ++x) {
        const uint32_t expected = x >= 45 ? Pixel32(whole, x, y) : 0u;
        ASSERT_EQ(Pixel32(half, x, y), expected) << quality << " at " << x << "," << y;
        ASSERT_EQ(Pixel32(clipOnly, x, y), expected) << quality << " at " << x << "," << y;
      }
    }
  }
}

TEST(TiledBitmapScaleTest, BilinearMeansAndTransparentNeighbours) {
  TiledBitmap source, target;
  MakeFilled32(source, 2, 2, 32, 0);
  SetPixel32(source, 0, 0, 0xFF000000);
  SetPixel32(source, 1, 0, 0xFF00FF00);
  SetPixel32(source, 0, 1, 0xFFFF0000);
  SetPixel32(source, 1, 1, 0xFF0000FF);
  MakeFilled32(target, 3, 3, 32, 0);
  ASSERT_EQ(source.StretchTo(&target, nullptr, nullptr, 1), kStatusOk);
  // Corners are the source pixels; the centre is the mean within rounding.
  EXPECT_EQ(Pixel32(target, 0, 0), 0xFF000000u);
  const uint32_t centre = Pixel32(target, 1, 1);
  // Red, green and blue are each full in just one of the four source pixels, so each channel
  // averages 255 / 4 = 63.75. The tolerance lets 63, 64 and 65 pass.
  for (int shift : {0, 8, 16}) EXPECT_NEAR(double((centre >> shift) & 0xFF), 255 / 4.0, 1.5) << shift;
  EXPECT_EQ(centre >> 24, 0xFFu);

  MakeFilled32(source, 2, 1, 32, 0);
  SetPixel32(source, 0, 0, 0xFFFF0000);
  SetPixel32(source, 1, 0, 0x0000FF00);  // green but fully transparent
  MakeFilled32(target, 3, 1, 32, 0);
  ASSERT_EQ(source.StretchTo(&target, nullptr, nullptr, 1), kStatusOk);
  const uint32_t middle = Pixel32(target, 1, 0);
  // The colour stays pure red although the other neighbour is green: colour is weighted by alpha,
  // and a fully transparent pixel adds none. A plain mean would show green here. Only the alpha is
  // halved.
  EXPECT_EQ(middle & 0x00FFFFFF, 0x00FF0000u);
  EXPECT_NEAR(double(middle >> 24), 127.5, 1.0);

  // With a single source pixel there is no neighbour to blend with, so all nine target pixels must
  // repeat it exactly.
  MakeFilled32(source, 1, 1, 32, 0xFF336699);
  MakeFilled32(target, 3, 3, 32, 0);
  ASSERT_EQ(source.StretchTo(&target, nullptr, nullptr, 1), kStatusOk);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(Pixel32(target, x, y), 0xFF336699u);
}

// An unknown quality and a null target give different error codes, while a rectangle with no width
// or one outside the target counts as success with nothing to do. The final loop covers all these
// calls at once: none may have changed the 7s.
TEST(TiledBitmapScaleTest, BadArgumentsAndEmptyTargets) {
  TiledBitmap source, target;
  MakeChecker(source, 4, 4);
  MakeFilled32(target, 4, 4, 32, 7);
  EXPECT_EQ(source.StretchTo(&target, nullptr, nullptr, 2), kStatusFailed);
  EXPECT_EQ(source.StretchTo(nullptr, nullptr, nullptr, 0), kStatusInvalidArgument);
  const RECT empty = {2, 2, 2, 4};
  EXPECT_EQ(source.StretchTo(&target, &empty, nullptr, 0), kStatusOk);
  const RECT outside = {10, 10, 20, 20};
  EXPECT_EQ(source.StretchTo(&target, &outside, nullptr, 1), kStatusOk);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Pixel32(target, x, y), 7u);
}

TEST(TiledBitmapScaleTest, TransformIdentityAndOrigin) {
  TiledBitmap source, target;
  MakeChecker(source, 40, 6);
  MakeFilled32(target, 40, 6, 32, 0x12345678);
  TransformRecord identity;
  ASSERT_EQ(source.TransformTo(&target, nullptr, identity), kStatusOk);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(Pixel32(target, x, y), Checker(x, y)) << x << "," << y;

  // An origin of -5 moves the picture five columns to the right. The target still holds the
  // checkerboard of the previous call, so zeros in columns 0 to 4 prove that TransformTo clears
  // what the source does not cover.
  const POINT origin = {-5, 0};
  ASSERT_EQ(source.TransformTo(&target, &origin, identity), kStatusOk);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      ASSERT_EQ(Pixel32(target, x, y), x < 5 ? 0u : Checker(x - 5, y)) << x << "," << y;
    }
  }

  TransformRecord twice;
  twice.c = 2.0;  // across: c x a
  MakeFilled32(target, 80, 6, 32, 0);
  ASSERT_EQ(source.TransformTo(&target, nullptr, twice), kStatusOk);
  // Even target columns fall on whole source columns, for example 10 on 5. The odd ones between
  // them and the last pair, 78 and 79, are not checked.
  for (int32_t x = 0; x < 78; x += 2) EXPECT_EQ(Pixel32(target, x, 0), Checker(x / 2, 0)) << x;

  TransformRecord flat;
  flat.b = 0.0;
  EXPECT_EQ(source.TransformTo(&target, nullptr, flat), kStatusFailed);
  EXPECT_EQ(source.TransformTo(nullptr, nullptr, identity), kStatusInvalidArgument);
}

}  // namespace
