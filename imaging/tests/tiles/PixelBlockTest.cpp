/*
 * Checks how a tiled bitmap exchanges rectangular pixel blocks with a caller's flat buffer:
 * reading, compositing, gating or mixing through a mask, and compositing over a second bitmap. The
 * tests fill bitmaps with seeded random or constant pixels, describe a buffer with a small block
 * record, call the bitmap, then compare pixels, or raw tile bytes, with a result worked out
 * another way. That other result is a snapshot, the per-pixel reference functions, or a longer
 * route through the bitmap's own calls. The closing tests cover single pixels, whole-bitmap passes
 * and flattening. Areas are half-open and often start at negative coordinates, so clipping to the
 * bitmap is exercised along with the pixel arithmetic.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/BlendMode.h"
#include "imaging/pixels/BlendPixel.h"
#include "imaging/pixels/MaskedMix.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "platform/errors.h"
#include "pluginhost/contract/FilterBlock.h"

namespace {

// The block borrows the pointer, so the caller's vector must outlive it and hold width times
// height pixels of the given kind. The rows are packed: the buffers here are sized and indexed
// with no padding between rows.
FilterBlock Block(RECT area, int32_t kind, void* pixels) {
  FilterBlock block;
  block.area = area;
  block.kind = kind;
  block.pixels = pixels;
  return block;
}

// The block spans columns -2 to 3 and rows 30 to 33, so it hangs over the left edge and also
// crosses from one 32-pixel tile row into the next.
TEST(PixelBlockTest, ReadBlockZeroesOrClampsOutsideTheBitmap) {
  TiledBitmap bitmap;
  MakeRandom32(bitmap, 70, 40, 32, 11);
  std::vector<uint32_t> plain(6 * 4), clamped(6 * 4);
  FilterBlock a = Block({-2, 30, 4, 34}, kBlockPixels32, plain.data());
  FilterBlock b = Block({-2, 30, 4, 34}, kBlockPixels32, clamped.data());
  ASSERT_EQ(bitmap.ReadBlock(&a), kStatusOk);
  ASSERT_EQ(bitmap.ReadBlockClamped(&b), kStatusOk);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      // Block column x is bitmap column x - 2. Columns 0 and 1 lie outside: the plain read gives
      // zero there, while the clamped read repeats column 0 of the same row, which is what the max
      // yields.
      const uint32_t inside = Pixel32(bitmap, std::max(x - 2, 0), 30 + y);
      EXPECT_EQ(plain[size_t(y * 6 + x)], x < 2 ? 0u : inside);
      EXPECT_EQ(clamped[size_t(y * 6 + x)], inside);
    }
  }
  // A corner beyond right and bottom repeats the corner pixel in both directions.
  std::vector<uint32_t> corner(3 * 3);
  // In a 70 by 40 bitmap just the block's first pixel, (69, 39), is inside; the other eight must
  // be copies of it.
  FilterBlock c = Block({69, 39, 72, 42}, kBlockPixels32, corner.data());
  ASSERT_EQ(bitmap.ReadBlockClamped(&c), kStatusOk);
  for (uint32_t pixel : corner) EXPECT_EQ(pixel, Pixel32(bitmap, 69, 39));
}

TEST(PixelBlockTest, BlockEntirelyOutsideAndBadBlocks) {
  TiledBitmap bitmap;
  MakeRandom32(bitmap, 20, 20, 32, 12);
  // The filler value shows whether a failing call touched the buffer. The clamped read has to come
  // first, because the plain read that follows wipes the filler.
  std::vector<uint32_t> pixels(4, 0xABCDEF01u);
  FilterBlock outside = Block({30, 0, 32, 2}, kBlockPixels32, pixels.data());
  // With nothing inside the bitmap there is no edge pixel to repeat, so the clamped read fails and
  // leaves the buffer alone. The plain read fails too, but still zeroes the block, so a caller
  // sees empty pixels and not stale ones.
  EXPECT_EQ(bitmap.ReadBlockClamped(&outside), kStatusFailed);
  for (uint32_t p : pixels) EXPECT_EQ(p, 0xABCDEF01u);
  EXPECT_EQ(bitmap.ReadBlock(&outside), kStatusFailed);
  for (uint32_t p : pixels) EXPECT_EQ(p, 0u);

  // A missing block or missing pixels is reported as E_FAIL, a different status from the
  // kStatusFailed given for an unknown kind or an area that misses the bitmap.
  EXPECT_EQ(bitmap.ReadBlock(nullptr), Status(E_FAIL));
  FilterBlock noPixels = Block({0, 0, 2, 2}, kBlockPixels32, nullptr);
  EXPECT_EQ(bitmap.ReadBlock(&noPixels), Status(E_FAIL));
  FilterBlock badKind = Block({0, 0, 2, 2}, 2, pixels.data());
  EXPECT_EQ(bitmap.ReadBlock(&badKind), kStatusFailed);
  EXPECT_EQ(bitmap.CompositeBlock(&badKind, FullBlend(11), kSpanFlags32), kStatusFailed);
  // An inverted area is empty: nothing is cleared or written.
  pixels.assign(4, 7);
  // Right and bottom are below left and top, so width and height are -2. Both calls must refuse
  // before using those sizes for a clear or a copy; the refilled 7s reveal any write.
  FilterBlock inverted = Block({5, 5, 3, 3}, kBlockPixels32, pixels.data());
  EXPECT_EQ(bitmap.ReadBlock(&inverted), kStatusFailed);
  EXPECT_EQ(bitmap.CompositeBlock(&inverted, FullBlend(27), kSpanFlags32), kStatusFailed);
  for (uint32_t p : pixels) EXPECT_EQ(p, 7u);
}

// Reading a block and laying it back over the same pixels at full opacity must change nothing,
// whatever alpha the random data holds. That catches both a shifted row or column and any rounding
// in the blend.
TEST(PixelBlockTest, BlocksReadAndWrittenBackStayUnchangedAt8And16Bits) {
  TiledBitmap narrow;
  MakeRandom32(narrow, 100, 70, 64, 13);
  // This is 93 by 64 pixels, with three columns left of the bitmap. Those are read as zeros and
  // must be dropped again on the way back, not written into column 0.
  const RECT area = {-3, 5, 90, 69};
  std::vector<uint32_t> before;
  for (int32_t y = 0; y < 70; ++y)
    for (int32_t x = 0; x < 100; ++x) before.push_back(Pixel32(narrow, x, y));
  std::vector<uint32_t> block32(93 * 64);
  FilterBlock a = Block(area, kBlockPixels32, block32.data());
  ASSERT_EQ(narrow.ReadBlock(&a), kStatusOk);
  ASSERT_EQ(narrow.CompositeBlock(&a, FullBlend(27), kSpanFlags32), kStatusOk);
  for (int32_t y = 0; y < 70; ++y)
    for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(Pixel32(narrow, x, y), before[size_t(y * 100 + x)]);

  TiledBitmap wide;
  // Format 9 stores four 16-bit channels per pixel, so its tiles are filled and compared as 16-bit
  // words, half as many as TileBytes counts.
  ASSERT_EQ(wide.Create(9, 100, 70, 64, 1, 75, 75), kStatusOk);
  wide.AllocateAllTiles(true);
  std::mt19937 random(14);
  for (int32_t i = 0; i < wide.TileCount(); ++i) {
    auto* words = reinterpret_cast<uint16_t*>(wide.Tile(i)->pixels);
    for (int32_t k = 0; k < wide.TileBytes() / 2; ++k) words[k] = uint16_t(random());
  }
  // Whole tiles are saved, including the parts beyond the 100 by 70 image, so a write that strays
  // past the image edge is caught as well.
  std::vector<uint16_t> snapshot;
  for (int32_t i = 0; i < wide.TileCount(); ++i) {
    auto* words = reinterpret_cast<uint16_t*>(wide.Tile(i)->pixels);
    snapshot.insert(snapshot.end(), words, words + wide.TileBytes() / 2);
  }
  std::vector<uint16_t> block64(93 * 64 * 4);
  FilterBlock b = Block(area, kBlockPixels64, block64.data());
  ASSERT_EQ(wide.ReadBlock(&b), kStatusOk);
  const auto* raw = reinterpret_cast<const uint16_t*>(RawPixel(wide, 7, 9));
  // Bitmap pixel (7, 9) sits in block row 9 - 5 = 4 and column 7 + 3 = 10, so its first word is (4
  // * 93 + 10) * 4 = 1528. A 64-bit read of a 16-bit bitmap must give the stored eight bytes
  // exactly.
  EXPECT_EQ(std::memcmp(&block64[size_t(((9 - 5) * 93 + (7 + 3)) * 4)], raw, 8), 0);
  ASSERT_EQ(wide.CompositeBlock(&b, FullBlend(27), kSpanFlags64), kStatusOk);
  // Counts 16-bit words into the snapshot, in the same tile order in which it was gathered.
  size_t at = 0;
  for (int32_t i = 0; i < wide.TileCount(); ++i) {
    auto* words = reinterpret_cast<uint16_t*>(wide.Tile(i)->pixels);
    ASSERT_EQ(std::memcmp(words, &snapshot[at], size_t(wide.TileBytes())), 0) << "tile " << i;
    at += size_t(wide.TileBytes() / 2);
  }
}

// A block's Normal blends, straight, gated or mixed through a mask, give the
// per-pixel definition's pixels at either width, opaque sources or not.
TEST(PixelBlockTest, NormalBlendsOfBlocksMatchThePerPixelDefinition) {
  // One combination of bitmap depth, block width, blend and mask route. Block width and bitmap
  // depth vary independently, so widening and narrowing are covered as well as the matching pairs.
  struct Case {
    int32_t format;
    int32_t kind;
    uint32_t mode;
    // When false, the blend runs at the partial opacity set further down.
    bool fullOpacity;
    bool translucentPixel;  // one pixel in every row below full alpha
    uint32_t flags;
    int through;  // 0 no mask, 1 gated by a mask, 2 mixed by its coverage
  };
  // Red is the third channel in memory, index 2; with its write bit cleared the bitmap must keep
  // its old red while the other channels change.
  const uint32_t noRed = kSpanFlags32 & ~kSpanWriteRed;
  const Case cases[] = {
      {8, kBlockPixels32, kBlendNormal, true, false, kSpanFlags32, 0},
      {8, kBlockPixels32, kBlendNormalKeepAlpha, true, false, kSpanFlags32, 0},
      {8, kBlockPixels32, kBlendNormalKeepAlpha, true, true, kSpanFlags32, 0},
      {8, kBlockPixels32, kBlendNormal, false, false, kSpanFlags32, 0},
      {8, kBlockPixels32, kBlendNormalKeepAlpha, true, false, kSpanFlags32, 2},
      {8, kBlockPixels64, kBlendNormalKeepAlpha, true, false, kSpanFlags32, 0},
      {8, kBlockPixels64, kBlendNormal, true, true, noRed, 0},
      {8, kBlockPixels64, kBlendNormalKeepAlpha, true, false, kSpanFlags32, 1},
      {9, kBlockPixels64, kBlendNormal, true, false, kSpanFlags32, 0},
      {9, kBlockPixels64, kBlendNormalKeepAlpha, true, false, noRed, 0},
      {9, kBlockPixels64, kBlendNormalKeepAlpha, true, true, kSpanFlags32, 0},
      {9, kBlockPixels64, kBlendNormalKeepAlpha, false, false, kSpanFlags32, 0},
      {9, kBlockPixels64, kBlendNormal, true, false, kSpanFlags32, 1},
      {9, kBlockPixels64, kBlendNormalKeepAlpha, true, true, kSpanFlags32, 2},
  };
  const RECT area = {-3, 5, 90, 69};
  const int32_t width = 93, height = 64;
  // The part of the area that lies on the bitmap: 90 by 64 pixels. Expected values are kept at
  // this size, while the source block keeps its full 93 columns.
  const RECT inside = {0, 5, 90, 69};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " kind " << c.kind << " mode " << c.mode
                                    << " full " << c.fullOpacity << " translucent " << c.translucentPixel
                                    << " through " << c.through);
    TiledBitmap bitmap;
    ASSERT_EQ(bitmap.Create(c.format, 100, 70, 32, 1, 75, 75), kStatusOk);
    bitmap.AllocateAllTiles(true);
    // The seed depends on the case alone, so a failing case gives the same pixels on every run.
    std::mt19937 random(uint32_t(c.format * 100 + c.mode));
    for (int32_t i = 0; i < bitmap.TileCount(); ++i) {
      uint8_t* bytes = bitmap.Tile(i)->pixels;
      for (int32_t k = 0; k < bitmap.TileBytes(); ++k) bytes[k] = uint8_t(random());
    }
    const bool wide = c.kind == kBlockPixels64;
    const size_t pixelBytes = wide ? 8 : 4;
    std::vector<uint8_t> source(size_t(width * height) * pixelBytes);
    for (uint8_t& byte : source) byte = uint8_t(random());
    for (int32_t p = 0; p < width * height; ++p) {
      // Alpha is the last channel: byte 3 of a 32-bit pixel, bytes 6 and 7 of a 64-bit one. Both
      // bytes get the same value, so 0x80 becomes 0x8080 and 0xFF becomes full 0xFFFF.
      uint8_t* alpha = &source[size_t(p) * pixelBytes + (wide ? 6 : 3)];
      // Block column 40 is bitmap column 37. One translucent pixel in the middle of an opaque row
      // means a shortcut for opaque runs has to stop there and resume correctly after it.
      const bool translucent = c.translucentPixel && p % width == 40;
      alpha[0] = translucent ? 0x80 : 0xFF;
      if (wide) alpha[1] = translucent ? 0x80 : 0xFF;
    }
    BlendDesc blend = FullBlend(c.mode);
    if (!c.fullOpacity) {
      // The descriptor carries opacity at both depths, so the two are set to agree: 0x90 is the
      // high byte of 0x9000.
      blend.opacity16 = 0x9000;
      blend.opacity8 = 0x90;
    }
    // The definition, over the destination read at the block's width.
    std::vector<uint8_t> expected(source.size());
    // The buffer starts as the destination, since the reference functions blend in place over what
    // it holds.
    FilterBlock before = Block(inside, c.kind, expected.data());
    ASSERT_EQ(bitmap.ReadBlock(&before), kStatusOk);
    // Kept for the masked cases, which must restore the destination wherever the mask lets nothing
    // through.
    const std::vector<uint8_t> old = expected;
    // A mask of random coverage, a quarter of it none.
    TiledBitmap mask;
    MakeRandom32(mask, 100, 70, 32, 21);
    for (int32_t y = 0; y < 70; ++y) {
      for (int32_t x = 0; x < 100; ++x) {
        // Coverage is the mask's alpha, so clearing the top byte and leaving the colour also shows
        // that the mask's colour has no say.
        if ((x + y) % 4 == 0) SetPixel32(mask, x, y, Pixel32(mask, x, y) & 0x00FFFFFF);
      }
    }
    std::vector<uint8_t> coverage(source.size());
    FilterBlock masked = Block(inside, c.kind, coverage.data());
    ASSERT_EQ(mask.ReadBlock(&masked), kStatusOk);
    for (int32_t y = 0; y < height; ++y) {
      // The source row is 93 pixels wide and starts three columns left of the bitmap, hence the +
      // 3; the expected row is 90 wide. Mixing up the two strides would shear the picture.
      const uint8_t* from = &source[(size_t(y * width) + 3) * pixelBytes];
      uint8_t* to = &expected[size_t(y * 90) * pixelBytes];
      if (wide) {
        blend_pixel::ReferenceSpan64(blend, 90, reinterpret_cast<uint16_t*>(to),
                                     reinterpret_cast<const uint16_t*>(from));
      } else {
        blend_pixel::ReferenceSpan32(blend, 90, reinterpret_cast<uint32_t*>(to),
                                     reinterpret_cast<const uint32_t*>(from));
      }
    }
    if (c.through != 0) {
      std::vector<uint8_t> blended = expected;
      // Start again from the old destination and bring in the blended pixels one by one, so
      // uncovered pixels stay as they were.
      expected = old;
      for (int32_t p = 0; p < 90 * height; ++p) {
        const size_t at = size_t(p) * pixelBytes;
        // Looks at the top byte of alpha. The mask has 8-bit channels, which widen by repeating
        // the byte, so that byte is zero exactly when the coverage is zero, at either block width.
        const bool covered = coverage[at + pixelBytes - 1] != 0;
        if (!covered) continue;
        // Gating is all or nothing: coverage of 1 lets the blended pixel through as fully as 255
        // does. The other route weighs old against blended by the coverage.
        if (c.through == 1) {
          std::memcpy(&expected[at], &blended[at], pixelBytes);
        } else if (wide) {
          MaskedMix64(reinterpret_cast<uint16_t*>(&expected[at]), reinterpret_cast<const uint16_t*>(&blended[at]),
                      reinterpret_cast<const uint16_t*>(&coverage[at]), 1);
        } else {
          MaskedMix32(reinterpret_cast<uint32_t*>(&expected[at]), reinterpret_cast<const uint32_t*>(&blended[at]),
                      reinterpret_cast<const uint32_t*>(&coverage[at]), 1);
        }
      }
    }
    // The bitmap is compared at 64 bits whatever the block's width, because a 32-bit read would
    // hide differences in the low bytes of a 16-bit bitmap.
    const size_t wideBytes = size_t(90 * height) * 8;
    std::vector<uint8_t> unchanged(wideBytes);
    FilterBlock kept = Block(inside, kBlockPixels64, unchanged.data());
    ASSERT_EQ(bitmap.ReadBlock(&kept), kStatusOk);
    // The full area goes in, outside columns included, so the bitmap does the clipping that the
    // expected values had done by hand.
    FilterBlock block = Block(area, c.kind, source.data());
    const Status composed = c.through == 0   ? bitmap.CompositeBlock(&block, blend, c.flags)
                            : c.through == 1 ? bitmap.CompositeBlockGated(&block, &mask, blend, c.flags)
                                             : bitmap.CompositeBlockMasked(&block, &mask, blend, c.flags);
    ASSERT_EQ(composed, kStatusOk);
    std::vector<uint8_t> after(wideBytes);
    FilterBlock result = Block(inside, kBlockPixels64, after.data());
    ASSERT_EQ(bitmap.ReadBlock(&result), kStatusOk);
    for (int32_t p = 0; p < 90 * height; ++p) {
      const auto* got = reinterpret_cast<const uint16_t*>(&after[size_t(p) * 8]);
      // This is the destination read at 64 bits before the composite, not the outer copy, which
      // has the block's width.
      const auto* old = reinterpret_cast<const uint16_t*>(&unchanged[size_t(p) * 8]);
      for (int k = 0; k < 4; ++k) {
        // An 8-bit expected channel is widened by repeating its byte, for instance 0x80 * 0x101 =
        // 0x8080, to be comparable with the 64-bit read.
        uint32_t want = wide ? reinterpret_cast<const uint16_t*>(&expected[size_t(p) * 8])[k]
                             : uint32_t{expected[size_t(p) * 4 + size_t(k)]} * 0x101;
        // A 16-bit result stored in 8 bits keeps its high byte.
        if (c.format == 8) want = (want >> 8) * 0x101;
        // The reference functions take no write flags and have changed red too, so the old value
        // is put back here. It comes last because it was read from the bitmap and already has the
        // stored precision.
        if (k == 2 && !(c.flags & kSpanWriteRed)) want = old[k];
        ASSERT_EQ(got[k], want) << "pixel " << p << " channel " << k;
      }
    }
  }
}

TEST(PixelBlockTest, GatedAndMaskedBlendsFollowTheMask) {
  TiledBitmap bitmap, mask;
  MakeFilled32(bitmap, 4, 1, 32, 0xFF102030);
  // The mask is white with zero alpha, and its one open pixel is black with full alpha, so a gate
  // that looked at colour would get both wrong.
  MakeFilled32(mask, 4, 1, 32, 0x00FFFFFF);
  SetPixel32(mask, 1, 0, 0xFF000000);
  std::vector<uint32_t> pixels(4, 0xFFFFFFFF);
  FilterBlock block = Block({0, 0, 4, 1}, kBlockPixels32, pixels.data());
  ASSERT_EQ(bitmap.CompositeBlockGated(&block, &mask, FullBlend(27), kSpanFlags32), kStatusOk);
  EXPECT_EQ(Pixel32(bitmap, 0, 0), 0xFF102030u);
  EXPECT_EQ(Pixel32(bitmap, 1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel32(bitmap, 2, 0), 0xFF102030u);

  // Pixel 2 now has about half coverage. The masked composite works on the result of the gated
  // one, where pixel 1 is already white and pixels 0, 2 and 3 still have the first colour.
  SetPixel32(mask, 2, 0, 0x80000000);
  ASSERT_EQ(bitmap.CompositeBlockMasked(&block, &mask, FullBlend(27), kSpanFlags32), kStatusOk);
  EXPECT_EQ(Pixel32(bitmap, 0, 0), 0xFF102030u);
  EXPECT_EQ(Pixel32(bitmap, 1, 0), 0xFFFFFFFFu);
  const uint32_t half = Pixel32(bitmap, 2, 0);
  // Blue goes from 0x30 = 48 towards 255. The midpoint is 151.5, and coverage of 128 out of 255
  // gives about 151.9, within the tolerance of one step.
  EXPECT_NEAR(double(half & 0xFF), (0x30 + 0xFF) / 2.0, 1.0);
  EXPECT_EQ(half >> 24, 0xFFu);
  EXPECT_EQ(bitmap.CompositeBlockGated(&block, nullptr, FullBlend(27), kSpanFlags32), kStatusInvalidArgument);
}

// A block composited over another bitmap's tiles leaves what copying those
// tiles first and compositing would: the same tiles present, solid or absent
// and the same bytes, whether a tile is covered wholly or in part, stored,
// solid or absent below, already written above, or only some channels change.
TEST(PixelBlockTest, ABlockOverAnotherBitmapEqualsCopyingItsTilesFirst) {
  // Bitmaps are 100 by 70 in 32-pixel tiles, four columns by three rows. The area decides which
  // tiles are covered wholly, in part or not at all.
  struct Case {
    int32_t format;
    int32_t kind;
    uint32_t mode;
    uint32_t flags;
    RECT area;
  };
  const uint32_t noRed = kSpanFlags32 & ~kSpanWriteRed;
  // For example, the area from (-5, -3) to (90, 66) covers the first two tile columns and rows
  // wholly, cuts through the third of each and misses the fourth column. The area up to (64, 64)
  // fits four tiles exactly, and the one from -40 contains the whole bitmap.
  const Case cases[] = {
      {8, kBlockPixels64, kBlendNormalKeepAlpha, kSpanFlags32, {-5, -3, 90, 66}},
      {8, kBlockPixels32, kBlendNormal, kSpanFlags32, {0, 0, 64, 64}},
      {8, kBlockPixels64, kBlendNormalKeepAlpha, noRed, {-5, -3, 90, 66}},
      {9, kBlockPixels64, kBlendNormalKeepAlpha, kSpanFlags32, {10, 0, 100, 70}},
      {9, kBlockPixels64, kBlendCopy, kSpanFlags32, {-40, -40, 140, 110}},
      {9, kBlockPixels64, kBlendNormal, noRed, {0, 0, 64, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " kind " << c.kind << " mode " << c.mode
                                    << " flags " << c.flags << " left " << c.area.left);
    TiledBitmap under;
    ASSERT_EQ(under.Create(c.format, 100, 70, 32, 1, 75, 75), kStatusOk);
    under.AllocateAllTiles(true);
    std::mt19937 random(21);
    for (int32_t i = 0; i < under.TileCount(); ++i) {
      for (int32_t k = 0; k < under.TileBytes(); ++k) under.Tile(i)->pixels[k] = uint8_t(random());
    }
    // Tile (1, 0) solid, (2, 1) absent below.
    TileRecord* solid = under.TileAt(1, 0);
    // The tile's own pixels are released before it is marked solid, so its content comes from the
    // record's colour and pattern. Freeing without marking, as done for (2, 1), leaves the tile
    // absent.
    under.FreeTile(solid);
    solid->flags = kTileSolid;
    const uint16_t colour[4] = {0x1010, 0x2020, 0x3030, 0x8080};
    const uint8_t pattern[8] = {0x10, 0x20, 0x30, 0x80, 0x10, 0x20, 0x30, 0x80};
    std::memcpy(solid->color, colour, sizeof colour);
    std::memcpy(solid->pattern, pattern, sizeof pattern);
    under.FreeTile(under.TileAt(2, 1));

    // Tile (1, 1) already written above.
    TiledBitmap copied, over;
    // Both upper bitmaps must start out identical, or the final comparison would say nothing about
    // the two routes. The written tile is filled completely, so its earlier content does not
    // matter.
    for (TiledBitmap* above : {&copied, &over}) {
      ASSERT_EQ(above->Create(c.format, 100, 70, 32, 1, 75, 75), kStatusOk);
      TileRecord* written = above->TileAt(1, 1);
      ASSERT_EQ(above->AllocateTile(written, false), kStatusOk);
      std::memset(written->pixels, 0x5A, size_t(above->TileBytes()));
    }
    // The buffer covers the whole area, outside parts included: the largest case is 180 * 150 =
    // 27000 pixels, or 216000 bytes at eight bytes each.
    const int64_t pixels = int64_t{c.area.right - c.area.left} * (c.area.bottom - c.area.top);
    std::vector<uint8_t> source(size_t(pixels) * (c.kind == kBlockPixels64 ? 8 : 4));
    for (uint8_t& b : source) b = uint8_t(random());
    FilterBlock a = Block(c.area, c.kind, source.data());
    FilterBlock b = Block(c.area, c.kind, source.data());
    // The long route transfers the lower tiles into the upper bitmap and then composites as usual.
    // The short route is handed the lower bitmap and must end in the same state with one call.
    ASSERT_EQ(under.TransferTiles(&copied, &c.area, kTransferIfEmpty), kStatusOk);
    ASSERT_EQ(copied.CompositeBlock(&a, FullBlend(c.mode), c.flags), kStatusOk);
    ASSERT_EQ(over.CompositeBlockOver(&b, under, FullBlend(c.mode), c.flags), kStatusOk);
    // Every tile is compared, not just those under the area, so a tile wrongly brought up from
    // below is noticed. The state is checked first, as it decides whether stored bytes or the
    // solid pattern can be compared.
    for (int32_t i = 0; i < over.TileCount(); ++i) {
      const TileRecord& want = *copied.Tile(i);
      const TileRecord& got = *over.Tile(i);
      ASSERT_EQ(got.IsEmpty(), want.IsEmpty()) << "tile " << i;
      ASSERT_EQ(got.IsSolid(), want.IsSolid()) << "tile " << i;
      if (want.pixels) {
        ASSERT_NE(got.pixels, nullptr) << "tile " << i;
        ASSERT_EQ(std::memcmp(got.pixels, want.pixels, size_t(over.TileBytes())), 0) << "tile " << i;
      } else if (want.IsSolid()) {
        ASSERT_EQ(std::memcmp(got.pattern, want.pattern, sizeof want.pattern), 0) << "tile " << i;
      }
    }
  }
  TiledBitmap under, sameLayout, otherLayout;
  MakeRandom32(under, 100, 70, 32, 22);
  MakeRandom32(sameLayout, 100, 70, 32, 23);
  // Same image size but 64-pixel tiles: tiles of the two bitmaps do not correspond, so the call
  // must refuse the pair.
  MakeRandom32(otherLayout, 100, 70, 64, 22);
  std::vector<uint32_t> block(4);
  FilterBlock small = Block({0, 0, 2, 2}, kBlockPixels32, block.data());
  EXPECT_EQ(otherLayout.CompositeBlockOver(&small, under, FullBlend(27), kSpanFlags32), kStatusInvalidArgument);
  FilterBlock outside = Block({200, 0, 202, 2}, kBlockPixels32, block.data());
  EXPECT_EQ(sameLayout.CompositeBlockOver(&outside, under, FullBlend(27), kSpanFlags32), kStatusFailed);
}

TEST(PixelBlockTest, MaskedMixCases) {
  // C has alpha 0x80, so a result that kept D's alpha or became opaque is told apart from one that
  // took C's.
  const uint32_t c = 0x80336699;
  struct Case {
    uint32_t d, mask, expected;
  };
  const Case cases[] = {
      {0xFF102030, 0x00000000, 0xFF102030},  // no coverage leaves D
      {0xFF102030, 0xFF000000, 0x80336699},  // full coverage gives C with C's alpha
      {0x00000000, 0x01000000, 0x00336699},  // transparent D takes C's colour
      {0x00000000, 0x00000000, 0x00000000},
  };
  for (const Case& k : cases) {
    // The mix is done in place, so it works on a copy of the constant case.
    uint32_t d = k.d;
    MaskedMix32(&d, &c, &k.mask, 1);
    EXPECT_EQ(d & 0x00FFFFFF, k.expected & 0x00FFFFFF) << std::hex << k.d << " " << k.mask;
    // At coverage 1 of 255 the resulting alpha is about 128 / 255, roughly one half, and depends
    // on rounding. For that case the colour alone is checked.
    if (k.mask != 0x01000000) {
      EXPECT_EQ(d >> 24, k.expected >> 24);
    }
  }
  uint16_t d64[4] = {0, 0, 0, 0};
  // Colours of 100 to 300 nearly vanish when cut to their high bytes (100 becomes 0), so exact
  // results show that the mix keeps 16 bits throughout.
  const uint16_t c64[4] = {100, 200, 300, 40000};
  const uint16_t m64[4] = {0, 0, 0, 65535};
  MaskedMix64(d64, c64, m64, 1);
  EXPECT_EQ(d64[0], 100);
  EXPECT_EQ(d64[2], 300);
  EXPECT_EQ(d64[3], 40000);
}

TEST(PixelBlockTest, SinglePixels) {
  TiledBitmap bitmap;
  MakeFilled32(bitmap, 40, 40, 32, 0xFF000000);
  uint16_t out[4];
  // Column 40 is the first one outside a 40-pixel-wide bitmap; the limit is exclusive.
  EXPECT_EQ(bitmap.GetPixel({40, 0}, out), kStatusFailed);
  EXPECT_EQ(bitmap.GetPixel({0, -1}, out), kStatusFailed);
  EXPECT_EQ(bitmap.BlendPixel({-1, 0}, 0xFFFFFFFF, 11, kSpanFlags32), kStatusFailed);
  // Column 33 lies in the second tile column, so the tile lookup and the offset within the tile
  // both matter.
  ASSERT_EQ(bitmap.BlendPixel({33, 5}, 0xFF123456, 11, kSpanFlags32), kStatusOk);
  EXPECT_EQ(Pixel32(bitmap, 33, 5), 0xFF123456u);
  ASSERT_EQ(bitmap.GetPixel({33, 5}, out), kStatusOk);
  // Channels come out blue, green, red, alpha, with each 8-bit value repeated into both bytes:
  // 0x56 becomes 0x5656.
  EXPECT_EQ(out[0], 0x5656);
  EXPECT_EQ(out[2], 0x1212);
  EXPECT_EQ(out[3], 0xFFFF);
  const uint16_t white[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  ASSERT_EQ(bitmap.BlendPixel64({1, 1}, white, 11, kSpanFlags32), kStatusOk);
  EXPECT_EQ(Pixel32(bitmap, 1, 1), 0xFFFFFFFFu);
  // The eraser's operation takes alpha away by the source's alpha.
  ASSERT_EQ(bitmap.BlendPixel({2, 2}, 0xFF000000, 30, kSpanFlags32), kStatusOk);
  EXPECT_EQ(Pixel32(bitmap, 2, 2) >> 24, 0u);
}

TEST(PixelBlockTest, WholeBitmapPasses) {
  TiledBitmap bitmap;
  MakeFilled32(bitmap, 70, 40, 32, 0);
  const uint32_t colors[2] = {0xFFFF0000, 0xFF0000FF};
  // The two colours alternate by tile like a chessboard. Tiles whose column plus row is even take
  // the second colour: (33, 33) is in tile (1, 1), while (32, 0) is in tile (1, 0) and takes the
  // first.
  bitmap.Fill(colors, 0);
  EXPECT_EQ(Pixel32(bitmap, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(Pixel32(bitmap, 32, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel32(bitmap, 0, 32), 0xFFFF0000u);
  EXPECT_EQ(Pixel32(bitmap, 33, 33), 0xFF0000FFu);
  EXPECT_EQ(Pixel32(bitmap, 95, 63), 0xFFFF0000u);  // beyond the image, inside the tile

  RECT bounds;
  const uint32_t clear[2] = {0, 0};
  bitmap.Fill(clear, 0);
  // A bitmap with no alpha anywhere is still a success; the -1 bounds are what tell the caller
  // that nothing was found.
  ASSERT_EQ(bitmap.GetOpaqueBounds(&bounds), kStatusOk);
  EXPECT_EQ(bounds.left, -1);
  EXPECT_EQ(bounds.bottom, -1);
  // Alpha of 1 is enough to count. Right and bottom are exclusive, so one pixel at (3, 7) gives 3,
  // 7, 4, 8.
  SetPixel32(bitmap, 3, 7, 0x01000000);
  ASSERT_EQ(bitmap.GetOpaqueBounds(&bounds), kStatusOk);
  EXPECT_TRUE(bounds.left == 3 && bounds.top == 7 && bounds.right == 4 && bounds.bottom == 8);
  // The second pixel is in another tile, so bounds found per tile have to be joined: right and
  // bottom grow to 66 and 34 while left and top stay.
  SetPixel32(bitmap, 65, 33, 0x01000000);
  ASSERT_EQ(bitmap.GetOpaqueBounds(&bounds), kStatusOk);
  EXPECT_TRUE(bounds.left == 3 && bounds.top == 7 && bounds.right == 66 && bounds.bottom == 34);
  TiledBitmap empty;
  ASSERT_EQ(empty.Create(8, 0, 0, 32, 1, 75, 75), kStatusOk);
  EXPECT_EQ(empty.GetOpaqueBounds(&bounds), kStatusFailed);
  // The bounds still held 66 from the call before, so -1 proves they are reset even when the call
  // fails.
  EXPECT_EQ(bounds.right, -1);

  TiledBitmap random;
  MakeRandom32(random, 50, 40, 32, 15);
  const uint32_t sample = Pixel32(random, 40, 35);
  ASSERT_EQ(random.InvertAlpha(nullptr), kStatusOk);
  // Flipping the alpha bits equals 255 minus alpha, for instance 0x40 becomes 0xBF. A null area
  // means the whole bitmap, and a second pass restores the pixel exactly.
  EXPECT_EQ(Pixel32(random, 40, 35), sample ^ 0xFF000000u);
  ASSERT_EQ(random.InvertAlpha(nullptr), kStatusOk);
  EXPECT_EQ(Pixel32(random, 40, 35), sample);
  // Columns 60 to 63 still fall inside the second 32-pixel tile but beyond the image's 50 columns,
  // so the failure shows that areas are clipped to the image and not to its tiles.
  const RECT outside = {60, 0, 70, 10};
  EXPECT_EQ(random.InvertAlpha(&outside), kStatusFailed);
  EXPECT_EQ(random.OffsetCopyTo(1, 1, &outside, &outside), kStatusUnsupported);
}

TEST(PixelBlockTest, FlattenOnColorByThreshold) {
  TiledBitmap bitmap;
  MakeFilled32(bitmap, 8, 8, 32, 0x7FFFFFFF);
  SetPixel32(bitmap, 1, 0, 0x80FFFFFF);
  // The threshold of 128 is inclusive. Alpha 0x7F = 127 falls short and the pixel becomes fully
  // transparent; 0x80 = 128 reaches it and is blended onto the colour and made opaque.
  bitmap.FlattenOnColor(0xFF000000, 128);
  EXPECT_EQ(Pixel32(bitmap, 0, 0), 0u);
  const uint32_t mixed = Pixel32(bitmap, 1, 0);
  EXPECT_EQ(mixed >> 24, 0xFFu);
  // White at alpha 128 over black gives 255 * 128 / 255 = 128, with one step allowed for rounding.
  EXPECT_NEAR(double(mixed & 0xFF), 128.0, 1.0);
}

}  // namespace
