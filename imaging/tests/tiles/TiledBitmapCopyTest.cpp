/*
 * Tests copying, compositing, masking, dithering and palette building between tiled bitmaps.
 * Helpers fill bitmaps with seeded random or uniform 32-bit pixels, one operation runs, and the
 * result is read back pixel by pixel and compared with a value computed independently or with a
 * second route to the same result. Sizes are chosen so that work crosses tile edges or ends inside
 * a tile. Null arguments and areas without overlap are tested too, since the operations answer
 * them with different statuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"
#include "imaging/tests/helpers/TiledTestPixels.h"

namespace {

// What CopyFromAt must leave: source pixels of the clip moved to (x, y),
// everything else as it was.
void ExpectPlacedCopy(const TiledBitmap& source, const TiledBitmap& before, const TiledBitmap& after, RECT clip,
                      int32_t x, int32_t y) {
  for (int32_t ty = 0; ty < after.Height(); ++ty) {
    for (int32_t tx = 0; tx < after.Width(); ++tx) {
      // Maps a target pixel back to its source: with clip.left 3 and x 29, target column 29 reads
      // source column 3. Walking the target rather than the source also catches pixels written
      // outside the placed area.
      const int32_t sx = tx - x + clip.left;
      const int32_t sy = ty - y + clip.top;
      const bool inside = sx >= std::max(clip.left, 0) && sx < std::min(clip.right, source.Width()) &&
                          sy >= std::max(clip.top, 0) && sy < std::min(clip.bottom, source.Height());
      const uint32_t expected = inside ? Pixel32(source, sx, sy) : Pixel32(before, tx, ty);
      ASSERT_EQ(Pixel32(after, tx, ty), expected) << "at " << tx << "," << ty;
    }
  }
}

TEST(TiledBitmapCopyTest, CopiesAcrossTileEdgesAtOddOffsetsForEveryTileSize) {
  for (int32_t tileSize : {32, 64, 128, 256}) {
    TiledBitmap source, before, after;
    // At tile size 32 the source is 71 x 41 and the target 67 x 37, so both end in partly used
    // tiles and the first case, placed at column 29, runs past the target's right edge.
    MakeRandom32(source, 2 * tileSize + 7, tileSize + 9, tileSize, 1);
    MakeRandom32(before, 2 * tileSize + 3, tileSize + 5, tileSize, 2);
    struct Case {
      RECT clip;
      int32_t x, y;
    };
    const Case cases[] = {
        {{3, 5, tileSize + 11, tileSize + 1}, tileSize - 3, 7},
        {{tileSize - 1, 1, 2 * tileSize + 7, tileSize + 9}, 1, tileSize - 1},
        {{-20, -20, 2 * tileSize + 50, tileSize + 50}, 5, 3},
    };
    for (const Case& c : cases) {
      // Same size and seed as before, which therefore serves as the picture of the target ahead of
      // each copy. Reusing the previous result would mix the cases.
      MakeRandom32(after, 2 * tileSize + 3, tileSize + 5, tileSize, 2);
      ASSERT_EQ(after.CopyFromAt(&source, &c.clip, c.x, c.y), kStatusOk);
      SCOPED_TRACE(::testing::Message() << "tile size " << tileSize << " to " << c.x << "," << c.y);
      // The clip is cut to the source first and its remaining corner is then placed at (x, y). For
      // the clip starting at -20, source pixel (0, 0) lands on (5, 3), not 20 pixels further on.
      ExpectPlacedCopy(source, before, after, IntersectRects(c.clip, source.Bounds()), c.x, c.y);
    }
  }
}

TEST(TiledBitmapCopyTest, PlacementEdges) {
  TiledBitmap source, target;
  MakeRandom32(source, 40, 30, 32, 3);
  MakeFilled32(target, 40, 30, 32, 0x11223344);
  // A negative position drops the first ten rows and columns. Source (39, 29), the last pixel,
  // lands on (29, 19), so column 30 keeps its fill.
  ASSERT_EQ(target.CopyFromAt(&source, nullptr, -10, -10), kStatusOk);
  EXPECT_EQ(Pixel32(target, 0, 0), Pixel32(source, 10, 10));
  EXPECT_EQ(Pixel32(target, 29, 19), Pixel32(source, 39, 29));
  EXPECT_EQ(Pixel32(target, 30, 0), 0x11223344u);

  MakeFilled32(target, 40, 30, 32, 0x11223344);
  // Positions just past the right and bottom edges, and the empty and inverted clips below, count
  // as success with nothing to do.
  EXPECT_EQ(target.CopyFromAt(&source, nullptr, 40, 0), kStatusOk);
  EXPECT_EQ(target.CopyFromAt(&source, nullptr, 0, 30), kStatusOk);
  const RECT empty = {5, 5, 5, 9};
  EXPECT_EQ(target.CopyFromAt(&source, &empty, 0, 0), kStatusOk);
  const RECT inverted = {9, 9, 5, 5};
  EXPECT_EQ(target.CopyFromAt(&source, &inverted, 0, 0), kStatusOk);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(Pixel32(target, x, y), 0x11223344u);
  }
  EXPECT_EQ(target.CopyFromAt(nullptr, nullptr, 0, 0), kStatusInvalidArgument);
}

TEST(TiledBitmapCopyTest, CopyToConvertsAndClips) {
  TiledBitmap source, wide;
  MakeRandom32(source, 70, 20, 64, 4);
  ASSERT_EQ(wide.Create(9, 50, 40, 64, 1, 75, 75), kStatusOk);
  const RECT clip = {-5, 3, 200, 200};
  ASSERT_EQ(source.CopyTo(&wide, &clip), kStatusOk);
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 50; ++x) {
      const uint16_t* out = reinterpret_cast<const uint16_t*>(RawPixel(wide, x, y));
      // CopyTo keeps coordinates, so the clip leaves rows 3 to 19: it starts at 3 and the source
      // is 20 high. All 50 columns are covered.
      const bool inside = y >= 3 && y < 20;
      // An absent tile has no pixel address, which is acceptable only where nothing was copied.
      if (!out) {
        ASSERT_FALSE(inside);
        continue;
      }
      const uint32_t in = inside ? Pixel32(source, x, y) : 0;
      // Multiplying by 257 repeats the byte in both halves of the 16-bit channel: 0x80 becomes
      // 0x8080 and 0xFF becomes 0xFFFF.
      for (int k = 0; k < 4; ++k) ASSERT_EQ(out[k], ((in >> (8 * k)) & 0xFF) * 257) << x << "," << y;
    }
  }
  const RECT outside = {100, 0, 120, 10};
  // Unlike CopyFromAt, CopyTo reports failure when the clip misses the source; it starts at column
  // 100 and the source is 70 wide.
  EXPECT_EQ(source.CopyTo(&wide, &outside), kStatusFailed);
  EXPECT_EQ(source.CopyTo(nullptr, nullptr), kStatusInvalidArgument);
}

TEST(TiledBitmapCopyTest, CopyToIndexedFindsEntriesThroughTheInversePalette) {
  TiledBitmap source, indexed;
  MakeFilled32(source, 10, 10, 64, 0xFF000000);
  SetPixel32(source, 1, 0, 0xFFFFFFFF);
  SetPixel32(source, 2, 0, 0xFF0000FF);  // blue 255: cube entry 5 x 36
  ASSERT_EQ(indexed.Create(2, 10, 10, 64, 1, 75, 75), kStatusOk);
  ASSERT_EQ(source.CopyTo(&indexed, nullptr), kStatusOk);
  const uint8_t* row = indexed.Tile(0)->pixels;
  // Compares the colour behind the index, so the test does not depend on where the palette keeps
  // it.
  EXPECT_EQ(indexed.Palette()[row[0]], 0xFF000000u);
  EXPECT_EQ(indexed.Palette()[row[1]], 0xFFFFFFFFu);
  EXPECT_EQ(indexed.Palette()[row[2]], 0xFF0000FFu);
}

TEST(TiledBitmapCopyTest, CompositeOntoEqualsTheSpanCompositor) {
  for (uint32_t mode : {11u, 14u, 20u, 21u, 27u, 30u}) {
    TiledBitmap source, destination;
    MakeRandom32(source, 100, 70, 32, 5 + mode);
    MakeRandom32(destination, 90, 80, 32, 6 + mode);
    std::vector<uint32_t> expected(90 * 80);
    const BlendDesc blend = FullBlend(mode);
    // Runs the row compositor directly on copies of the rows. This has to happen before
    // CompositeOnto, which changes the destination in place.
    SpanCompositor reference;
    ASSERT_EQ(reference.Setup(8, kSpanFlags32, &blend, 0, 0, 0, 0), kStatusOk);
    for (int32_t y = 0; y < 80; ++y) {
      uint32_t d[90], s[90];
      for (int32_t x = 0; x < 90; ++x) {
        d[x] = Pixel32(destination, x, y);
        s[x] = y < 70 ? Pixel32(source, x, y) : 0;
      }
      // The source has 70 rows and the destination 80. A count of zero leaves d as read, so the
      // last ten rows are expected unchanged.
      reference.n = y < 70 ? 90 : 0;
      reference.blend(reference, d, s);
      for (int32_t x = 0; x < 90; ++x) expected[size_t(y) * 90 + x] = d[x];
    }
    ASSERT_EQ(source.CompositeOnto(&destination, nullptr, blend), kStatusOk);
    for (int32_t y = 0; y < 80; ++y) {
      for (int32_t x = 0; x < 90; ++x) {
        ASSERT_EQ(Pixel32(destination, x, y), expected[size_t(y) * 90 + x]) << "mode " << mode << " at " << x << "," << y;
      }
    }
  }
}

TEST(TiledBitmapCopyTest, MaskedCopiesTouchOnlyCoveredPixels) {
  TiledBitmap source, mask, target;
  MakeRandom32(source, 70, 10, 32, 7);
  // Colour bits are full and the top byte is zero, which shows that only the top byte of the mask
  // decides coverage.
  MakeFilled32(mask, 70, 10, 32, 0x00FFFFFF);
  MakeFilled32(target, 70, 10, 32, 0x55555555);
  ASSERT_EQ(target.CopyMaskedFrom(&source, &mask, nullptr, 0, 0), kStatusOk);
  for (int32_t x = 0; x < 70; ++x) ASSERT_EQ(Pixel32(target, x, 3), 0x55555555u);

  // Columns 31 and 32 lie on both sides of a tile edge. A mask value of 1 already copies the whole
  // source pixel; there is no weighting here.
  SetPixel32(mask, 31, 3, 0x01000000);
  SetPixel32(mask, 32, 3, 0x01000000);
  SetPixel32(mask, 40, 4, 0xFF000000);
  ASSERT_EQ(target.CopyMaskedFrom(&source, &mask, nullptr, 0, 0), kStatusOk);
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 70; ++x) {
      const bool covered = (y == 3 && (x == 31 || x == 32)) || (y == 4 && x == 40);
      ASSERT_EQ(Pixel32(target, x, y), covered ? Pixel32(source, x, y) : 0x55555555u) << x << "," << y;
    }
  }
  EXPECT_EQ(target.CopyMaskedFrom(&source, nullptr, nullptr, 0, 0), kStatusInvalidArgument);
}

TEST(TiledBitmapCopyTest, MaskWeightGivesAboutHalfTheSource) {
  TiledBitmap source, mask, target;
  MakeFilled32(source, 40, 4, 32, 0xFFFFFFFF);
  MakeFilled32(mask, 40, 4, 32, 0x80000000);
  MakeFilled32(target, 40, 4, 32, 0xFF000000);
  const BlendDesc blend = FullBlend(11);
  ASSERT_EQ(target.CompositeMaskedFrom(&source, &mask, &blend, nullptr, 0, 0), kStatusOk);
  const uint32_t pixel = Pixel32(target, 35, 2);
  // White over black at weight 128 of 255 gives 128; the tolerance of 1 allows for rounding.
  // Column 35 lies in the second tile.
  EXPECT_NEAR(double(pixel & 0xFF), 128.0, 1.0);
  EXPECT_EQ(pixel >> 24, 0xFFu);
  EXPECT_EQ(target.CompositeMaskedFrom(&source, &mask, nullptr, nullptr, 0, 0), kStatusInvalidArgument);
}

TEST(TiledBitmapCopyTest, DitherWithStrengthZeroMatchesThePlainCopy) {
  TiledBitmap source, plain, dithered;
  MakeRandom32(source, 45, 37, 32, 8);
  ASSERT_EQ(plain.Create(2, 45, 37, 32, 1, 75, 75), kStatusOk);
  ASSERT_EQ(dithered.Create(2, 45, 37, 32, 1, 75, 75), kStatusOk);
  ASSERT_EQ(source.CopyTo(&plain, nullptr), kStatusOk);
  ASSERT_EQ(source.DitherTo(&dithered, nullptr, 0), kStatusOk);
  for (int32_t i = 0; i < plain.TileCount(); ++i) {
    // Whole blocks are compared, including the parts of the edge tiles beyond 45 x 37, so both
    // routes must leave the same bytes there as well.
    ASSERT_EQ(std::memcmp(plain.Tile(i)->pixels, dithered.Tile(i)->pixels, size_t(plain.TileBytes())), 0) << i;
  }
  EXPECT_EQ(source.DitherTo(nullptr, nullptr, 0), kStatusInvalidArgument);
}

TEST(TiledBitmapCopyTest, PaletteOfThreeColours) {
  TiledBitmap source, indexed;
  MakeFilled32(source, 20, 20, 32, 0xFF000000);
  SetPixel32(source, 3, 3, 0xFFFC0000);
  SetPixel32(source, 4, 4, 0xFF00FC00);
  // The palette comes from the 20 x 20 source; the smaller size of the receiving bitmap plays no
  // part.
  ASSERT_EQ(indexed.Create(1, 4, 4, 32, 1, 75, 75), kStatusOk);
  ASSERT_EQ(source.MakePaletteFor(&indexed), kStatusOk);
  EXPECT_EQ(indexed.PaletteCount(), 3u);
  std::vector<uint32_t> colors(indexed.Palette(), indexed.Palette() + 3);
  // Sorted because the order of the entries is not part of what is tested. Entries 3 to 15 must be
  // zero.
  std::sort(colors.begin(), colors.end());
  EXPECT_EQ(colors, (std::vector<uint32_t>{0xFF000000u, 0xFF00FC00u, 0xFFFC0000u}));
  for (int i = 3; i < 16; ++i) EXPECT_EQ(indexed.Palette()[i], 0u);
  TiledBitmap noPalette;
  ASSERT_EQ(noPalette.Create(8, 4, 4, 32, 1, 75, 75), kStatusOk);
  EXPECT_EQ(source.MakePaletteFor(&noPalette), kStatusFailed);
}

}  // namespace
