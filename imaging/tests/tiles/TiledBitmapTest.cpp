/*
 * Checks how TiledBitmap lays out, stores, moves and reads its tiles. A tile is absent, solid (a
 * flag with a pattern and a colour in its TileRecord, no pixel block) or stored (a block of its
 * own), and most tests follow how a call moves a tile between these states. Several set a state by
 * writing straight into the record that Tile() returns. The memory tests compare
 * GetAllocatedBytes() before and after a step, so an allocation added between the two readings
 * changes their result.
 */
#include "imaging/tiles/TiledBitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/base/Memory.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"

namespace {

// Copies the bytes out instead of casting the pointer, so the offset need not be a multiple of
// four.
uint32_t HeaderWord(const TiledBitmap& bitmap, size_t offset) {
  uint32_t value;
  std::memcpy(&value, bitmap.BitmapInfo() + offset, sizeof value);
  return value;
}

TEST(TiledBitmapCreateTest, LayoutOfTheTiles) {
  struct Case {
    int32_t format, width, height, tileSize;
    int32_t shift, across, down, rowBytes, tileBytes;
  };
  // Requested tile sizes of 100 and 0 both end up as 64. Counts round up: 1000 columns in tiles of
  // 64 need 16 tiles. A row of a 1-bit tile 32 wide takes 4 bytes and the tile 4 x 32 = 128. An
  // empty bitmap has no tiles but still knows its tile size and byte counts.
  const Case cases[] = {
      {8, 1000, 1, 64, 6, 16, 1, 256, 16384},  {8, 10, 10, 100, 6, 1, 1, 256, 16384},
      {8, 10, 10, 0, 6, 1, 1, 256, 16384},     {0, 33, 65, 32, 5, 2, 3, 4, 128},
      {7, 64, 64, 64, 6, 1, 1, 192, 12288},    {9, 257, 256, 256, 8, 2, 1, 2048, 524288},
      {1, 129, 1, 128, 7, 2, 1, 64, 8192},     {11, 0, 0, 64, 6, 0, 0, 256, 16384},
  };
  for (const Case& c : cases) {
    TiledBitmap bitmap;
    ASSERT_EQ(bitmap.Create(c.format, c.width, c.height, c.tileSize, 1, 75, 75), kStatusOk);
    EXPECT_EQ(bitmap.TileShift(), c.shift) << c.format << " " << c.tileSize;
    EXPECT_EQ(bitmap.TileSize(), 1 << c.shift);
    EXPECT_EQ(bitmap.TilesAcross(), c.across);
    EXPECT_EQ(bitmap.TilesDown(), c.down);
    EXPECT_EQ(bitmap.TileCount(), c.across * c.down);
    EXPECT_EQ(bitmap.TileRowBytes(), c.rowBytes);
    EXPECT_EQ(bitmap.TileBytes(), c.tileBytes);
    EXPECT_EQ(bitmap.Bounds().right, c.width);
    EXPECT_EQ(bitmap.Bounds().bottom, c.height);
    // Create makes records only; no tile has content until something allocates or fills it.
    for (int32_t i = 0; i < bitmap.TileCount(); ++i) EXPECT_FALSE(bitmap.HasContent(i));
  }
}

// Create must reject bad arguments before it touches the current picture: size, format and the
// allocated tile 0 all have to survive the failed calls.
TEST(TiledBitmapCreateTest, BadFormatLeavesTheBitmapAsItWas) {
  TiledBitmap bitmap;
  ASSERT_EQ(bitmap.Create(8, 100, 50, 64, 1, 75, 75), kStatusOk);
  ASSERT_EQ(bitmap.AllocateTile(bitmap.Tile(0), true), kStatusOk);
  for (int32_t format : {12, 13, -1}) {
    EXPECT_EQ(bitmap.Create(format, 10, 10, 64, 1, 75, 75), kStatusFailed);
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.Format(), 8);
    EXPECT_TRUE(bitmap.HasContent(0));
  }
  EXPECT_EQ(bitmap.Create(8, -1, 10, 64, 1, 75, 75), kStatusFailed);
  // At 32 pixels a tile this asks for 2^26 tiles each way, 2^52 in all, far more than a 32-bit
  // count can hold.
  EXPECT_EQ(bitmap.Create(8, 0x7FFFFFFF, 0x7FFFFFFF, 32, 1, 75, 75), kStatusFailed);
  EXPECT_EQ(bitmap.Width(), 100);
}

TEST(TiledBitmapCreateTest, HeaderAndDefaultPalettes) {
  TiledBitmap bitmap;
  ASSERT_EQ(bitmap.Create(2, 20, 30, 64, 1, 75, 150), kStatusOk);
  // A 40-byte header followed by 256 palette entries of 4 bytes, 1064 bytes together.
  EXPECT_EQ(bitmap.BitmapInfoSize(), 40u + 4 * 256);
  EXPECT_EQ(HeaderWord(bitmap, 0), 40u);
  EXPECT_EQ(HeaderWord(bitmap, 4), 20u);
  // A negative height marks the rows as running from top to bottom.
  EXPECT_EQ(int32_t(HeaderWord(bitmap, 8)), -30);
  EXPECT_EQ(HeaderWord(bitmap, 12) & 0xFFFF, 1u);
  EXPECT_EQ(HeaderWord(bitmap, 14) >> 16, 0u);  // bit count left alone
  EXPECT_EQ(HeaderWord(bitmap, 20), 0u);        // image size left alone
  // Dots per inch are stored as pixels per metre and cut, not rounded: 75 / 0.0254 = 2952.76 gives
  // 2952, and 150 gives 5905.
  EXPECT_EQ(HeaderWord(bitmap, 24), 2952u);
  EXPECT_EQ(HeaderWord(bitmap, 28), 5905u);
  // The first 216 entries are a colour cube with six levels per channel in steps of 51. Red runs
  // fastest, then green every 6 entries, then blue every 36, so white is 5 + 30 + 180 = 215. A
  // grey ramp fills 216 to 254, and the last entry is fully transparent.
  const uint32_t* palette = bitmap.Palette();
  EXPECT_EQ(palette[0], 0xFF000000u);
  EXPECT_EQ(palette[1], 0xFF330000u);             // red 51
  EXPECT_EQ(palette[6], 0xFF003300u);             // green 51
  EXPECT_EQ(palette[36], 0xFF000033u);            // blue 51
  EXPECT_EQ(palette[215], 0xFFFFFFFFu);
  EXPECT_EQ(palette[216], 0xFF000000u);
  EXPECT_EQ(palette[217], 0xFF060606u);
  EXPECT_EQ(palette[254], 0xFFF8F8F8u);
  EXPECT_EQ(palette[255], 0u);

  ASSERT_EQ(bitmap.Create(1, 4, 4, 64, 1, 75, 75), kStatusOk);
  EXPECT_EQ(bitmap.PaletteCount(), 16u);
  EXPECT_EQ(bitmap.Palette()[1], 0xFFFF0000u);
  EXPECT_EQ(bitmap.Palette()[15], 0xFFC0C0C0u);
  ASSERT_EQ(bitmap.Create(0, 4, 4, 64, 1, 75, 75), kStatusOk);
  EXPECT_EQ(bitmap.Palette()[1], 0xFFFFFFFFu);
  ASSERT_EQ(bitmap.Create(3, 4, 4, 64, 1, 75, 75), kStatusOk);
  EXPECT_EQ(bitmap.PaletteCount(), 65536u);
  EXPECT_EQ(bitmap.Palette()[65535], 0u);
  ASSERT_EQ(bitmap.Create(8, 4, 4, 64, 1, 75, 75), kStatusOk);
  // Format 8 has no palette, so Create must also drop the one left by the previous format and
  // shrink the info block to the bare header.
  EXPECT_EQ(bitmap.Palette(), nullptr);
  EXPECT_EQ(bitmap.BitmapInfoSize(), 40u);
}

TEST(TiledBitmapCreateTest, FormatTables) {
  // Indexed by format code. A code outside the table answers 0 bits, which lets a caller detect it
  // without a status.
  const int32_t bits[] = {1, 4, 8, 16, 8, 16, 16, 24, 32, 64, 16, 32};
  for (int32_t format = 0; format < 12; ++format) EXPECT_EQ(TiledBitmap::BitsPerPixel(format), bits[format]);
  EXPECT_EQ(TiledBitmap::BitsPerPixel(12), 0);
  EXPECT_EQ(TiledBitmap::BitsPerPixel(-1), 0);
  EXPECT_EQ(TiledBitmap::PaletteSize(3), 65536u);
  EXPECT_EQ(TiledBitmap::PaletteSize(4), 0u);
}

// 10000 pixels need 157 tiles each way, 24649 in all; with 16384 bytes of pixels each they would
// take about 400 MB. Only the record table may be paid for up front.
TEST(TiledBitmapMemoryTest, LargeTransparentCellAllocatesNoPixels) {
  const int64_t before = GetAllocatedBytes();
  {
    RefPtr<TiledBitmap> bitmap(new TiledBitmap);
    ASSERT_EQ(bitmap->Create(8, 10000, 10000, 64, 1, 75, 75), kStatusOk);
    const int64_t table = int64_t(bitmap->TileCount()) * int64_t(sizeof(TileRecord));
    // The 4096 bytes leave room for the object and its header but not for one tile block of 16384,
    // so even a single early allocation fails the test.
    EXPECT_LT(GetAllocatedBytes() - before, table + 4096);
    EXPECT_EQ(bitmap->AllocateTile(bitmap->Tile(5), true), kStatusOk);
    EXPECT_GE(GetAllocatedBytes() - before, table + 16384);
  }
  // The inner block has ended and released the bitmap by now, so the table and the tile block must
  // both be gone.
  EXPECT_EQ(GetAllocatedBytes(), before);
}

TEST(TiledBitmapMemoryTest, FreeAllReleasesEverythingButKeepsTheFormat) {
  TiledBitmap bitmap;
  ASSERT_EQ(bitmap.Create(2, 130, 70, 64, 0, 75, 75), kStatusOk);
  bitmap.AllocateAllTiles(false);
  for (int32_t i = 0; i < bitmap.TileCount(); ++i) EXPECT_TRUE(bitmap.HasContent(i));
  bitmap.FreeAll();
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.TileSize(), 0);
  EXPECT_EQ(bitmap.Format(), 2);
  // 130 x 70 pixels make 3 x 2 tiles. The count stays at 6 after FreeAll although width and tile
  // size are 0, so a count above zero does not mean that there are tiles to read.
  EXPECT_EQ(bitmap.TileCount(), 6);
  EXPECT_FALSE(bitmap.HasContent(0));
  EXPECT_EQ(bitmap.BitmapInfo(), nullptr);
}

// Two bitmaps of equal layout, each with two 64-pixel tiles side by side: tile 0 on the left and
// tile 1 on the right. Make puts a tile into a chosen state, and StateOf and ByteOf read back what
// a transfer made of it.
class TileTransferTest : public ::testing::Test {
 protected:
  enum State { kAbsent, kStored, kSolid };

  void SetUp() override {
    ASSERT_EQ(source.Create(8, 128, 64, 64, 1, 75, 75), kStatusOk);
    ASSERT_EQ(destination.Create(8, 128, 64, 64, 1, 75, 75), kStatusOk);
  }

  // FreeTile has to come before the memset, as clearing the record first would lose the pointer to
  // its block. A record of zeros is the absent state, which is why kAbsent needs no branch.
  static void Make(TiledBitmap& bitmap, int32_t index, State state, uint8_t fill) {
    TileRecord* tile = bitmap.Tile(index);
    bitmap.FreeTile(tile);
    std::memset(tile, 0, sizeof *tile);
    if (state == kStored) {
      ASSERT_EQ(bitmap.AllocateTile(tile, false), kStatusOk);
      std::memset(tile->pixels, fill, size_t(bitmap.TileBytes()));
    } else if (state == kSolid) {
      tile->flags = kTileSolid;
      std::memset(tile->pattern, fill, sizeof tile->pattern);
      // Multiplying by 257 repeats the byte in both halves of the 16-bit channel: 2 becomes
      // 0x0202.
      for (uint16_t& c : tile->color) c = uint16_t(fill * 257);
    }
  }

  static State StateOf(const TiledBitmap& bitmap, int32_t index) {
    const TileRecord* tile = bitmap.Tile(index);
    if (tile->IsSolid()) {
      // A solid tile must not own a block, so each state query checks this rule too.
      EXPECT_EQ(tile->pixels, nullptr);
      return kSolid;
    }
    return tile->pixels ? kStored : kAbsent;
  }

  // The byte a tile reads as: its pixels' or its solid pattern's.
  static uint8_t ByteOf(const TiledBitmap& bitmap, int32_t index) {
    const TileRecord* tile = bitmap.Tile(index);
    if (tile->IsSolid()) return tile->pattern[0];
    // The last byte of the block, so a transfer that copied only part of the tile would still show
    // the old value.
    return tile->pixels ? tile->pixels[bitmap.TileBytes() - 1] : 0;
  }

  TiledBitmap source;
  TiledBitmap destination;
};

// kTransferAlways copies the source's state, but an absent source leaves the target alone.
// kTransferIfEmpty fills absent targets only, and a solid one counts as occupied.
// kTransferIfPresent writes only where the target has content. kTransferExchange swaps two tiles
// with content and does nothing if the target is absent.
TEST_F(TileTransferTest, ModesAndStates) {
  struct Case {
    int32_t mode;
    State from, to;
    State expectFrom, expectTo;
    // The target's byte comes first, then the source's. An absent tile is expected to read as 0.
    uint8_t expectToByte, expectFromByte;
  };
  // The source tile holds byte 1, the destination byte 2.
  const Case cases[] = {
      {kTransferAlways, kStored, kAbsent, kStored, kStored, 1, 1},
      {kTransferAlways, kStored, kStored, kStored, kStored, 1, 1},
      {kTransferAlways, kSolid, kStored, kSolid, kSolid, 1, 1},
      {kTransferAlways, kStored, kSolid, kStored, kStored, 1, 1},
      {kTransferAlways, kSolid, kSolid, kSolid, kSolid, 1, 1},
      {kTransferAlways, kAbsent, kStored, kAbsent, kStored, 2, 0},
      {kTransferIfEmpty, kStored, kStored, kStored, kStored, 2, 1},
      {kTransferIfEmpty, kStored, kAbsent, kStored, kStored, 1, 1},
      {kTransferIfEmpty, kSolid, kAbsent, kSolid, kSolid, 1, 1},
      {kTransferIfEmpty, kStored, kSolid, kStored, kSolid, 2, 1},
      {kTransferIfPresent, kStored, kAbsent, kStored, kAbsent, 0, 1},
      {kTransferIfPresent, kStored, kStored, kStored, kStored, 1, 1},
      {kTransferExchange, kStored, kAbsent, kStored, kAbsent, 0, 1},
      {kTransferExchange, kStored, kSolid, kSolid, kStored, 1, 2},
      {kTransferExchange, kSolid, kStored, kStored, kSolid, 1, 2},
      {kTransferOverwrite, kSolid, kAbsent, kSolid, kSolid, 1, 1},
  };
  for (const Case& c : cases) {
    // Both tiles are rebuilt for each case, so no case depends on what the one before it left
    // behind.
    Make(source, 1, c.from, 1);
    Make(destination, 1, c.to, 2);
    // Column 70 lies in tile 1 (70 / 64 = 1). Touching one pixel selects the whole tile, while
    // tile 0 must stay empty.
    const RECT onePixel = {70, 10, 71, 11};
    ASSERT_EQ(source.TransferTiles(&destination, &onePixel, c.mode), kStatusOk);
    const auto label = ::testing::Message() << "mode " << c.mode << " from " << c.from << " to " << c.to;
    EXPECT_EQ(StateOf(source, 1), c.expectFrom) << label;
    EXPECT_EQ(StateOf(destination, 1), c.expectTo) << label;
    EXPECT_EQ(ByteOf(destination, 1), c.expectToByte) << label;
    EXPECT_EQ(ByteOf(source, 1), c.expectFromByte) << label;
    EXPECT_FALSE(destination.HasContent(0)) << label;
  }
}

TEST_F(TileTransferTest, RectangleSelectsWholeTilesAndLayoutMustMatch) {
  Make(source, 0, kStored, 7);
  Make(source, 1, kStored, 8);
  ASSERT_EQ(source.TransferTiles(&destination, nullptr, kTransferAlways), kStatusOk);
  EXPECT_EQ(ByteOf(destination, 0), 7);
  EXPECT_EQ(ByteOf(destination, 1), 8);

  const RECT outside = {200, 0, 300, 10};
  // Emptied first, so that a rectangle wrongly clamped to the picture would show up as new
  // content.
  Make(destination, 0, kAbsent, 0);
  EXPECT_EQ(source.TransferTiles(&destination, &outside, kTransferAlways), kStatusOk);
  EXPECT_FALSE(destination.HasContent(0));

  EXPECT_EQ(source.TransferTiles(nullptr, nullptr, kTransferAlways), kStatusInvalidArgument);
  TiledBitmap otherSize, otherFormat;
  ASSERT_EQ(otherSize.Create(8, 128, 64, 32, 1, 75, 75), kStatusOk);
  ASSERT_EQ(otherFormat.Create(9, 128, 64, 64, 1, 75, 75), kStatusOk);
  // The picture size is equal in both cases; a different tile size or format alone is enough to
  // refuse. A null argument gets its own code, kStatusInvalidArgument.
  EXPECT_EQ(source.TransferTiles(&otherSize, nullptr, kTransferAlways), kStatusFailed);
  EXPECT_EQ(source.TransferTiles(&otherFormat, nullptr, kTransferAlways), kStatusFailed);
  EXPECT_EQ(source.TransferTile(nullptr, source.Tile(0), kTransferAlways), kStatusInvalidArgument);
}

TEST_F(TileTransferTest, SolidTileExpandsToItsPattern) {
  TileRecord* tile = source.Tile(0);
  tile->flags = kTileSolid;
  // Eight different bytes show a wrong phase or a wrong repeat length: the block must hold
  // pattern[i % 8] at each byte i.
  const uint8_t pattern[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(tile->pattern, pattern, 8);
  source.ExpandSolid(tile);
  ASSERT_NE(tile->pixels, nullptr);
  EXPECT_FALSE(tile->IsSpecial());
  for (int32_t i = 0; i < source.TileBytes(); ++i) ASSERT_EQ(tile->pixels[i], pattern[i % 8]) << i;
  source.ExpandSolid(tile);  // a stored tile is left alone
  EXPECT_EQ(tile->pixels[8], 1);
  EXPECT_EQ(source.AllocateTile(nullptr, true), kStatusInvalidArgument);
}

// Reading a solid tile must answer from its colour and return 1 for content, without building a
// pixel block. The last two checks fail if a read expands the tile.
TEST(TiledBitmapRunTest, SolidTilesAnswerReadsFromTheirRecord) {
  TiledBitmap bitmap;
  ASSERT_EQ(bitmap.Create(8, 100, 100, 64, 1, 75, 75), kStatusOk);
  TileRecord* tile = bitmap.Tile(0);
  tile->flags = kTileSolid;
  const uint16_t color[4] = {0x1234, 0xABCD, 0xFF00, 0x8000};
  std::memcpy(tile->color, color, sizeof color);
  SpanCompositor narrow, wide;
  ASSERT_EQ(narrow.Setup(8, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  ASSERT_EQ(wide.Setup(8, kSpanFlags64, nullptr, 0, 0, 0, 0), kStatusOk);
  uint32_t span[3];
  EXPECT_EQ(bitmap.FetchRun(5, 7, 3, narrow, span), 1);
  // Each 16-bit channel gives its high byte, with the first channel lowest in the pixel: 0x1234,
  // 0xABCD, 0xFF00 and 0x8000 become 0x12, 0xAB, 0xFF and 0x80.
  for (uint32_t pixel : span) EXPECT_EQ(pixel, 0x80FFAB12u);
  uint16_t span64[8];
  // Columns 62 and 63 of row 63 are the last two pixels of tile 0. The second one starts at span64
  // + 4, as a pixel has four channels.
  EXPECT_EQ(bitmap.FetchRun(62, 63, 2, wide, span64), 1);
  EXPECT_EQ(std::memcmp(span64 + 4, color, 8), 0);
  EXPECT_TRUE(tile->IsSolid());
  EXPECT_EQ(tile->pixels, nullptr);
}

TEST(TiledBitmapRunTest, StoreIntoASolidTileExpandsItsPattern) {
  TiledBitmap bitmap;
  ASSERT_EQ(bitmap.Create(8, 100, 100, 64, 1, 75, 75), kStatusOk);
  // Two tiles across make index 3 the tile in column 1, row 1, which starts at pixel (64, 64).
  TileRecord* tile = bitmap.Tile(3);
  tile->flags = kTileSolid;
  const uint32_t twice[2] = {0xFF0000FF, 0xFF0000FF};
  std::memcpy(tile->pattern, twice, 8);
  SpanCompositor store;
  ASSERT_EQ(store.Setup(8, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  const uint32_t white = 0xFFFFFFFF;
  EXPECT_EQ(bitmap.StoreRun(64 + 10, 64 + 20, 1, store, &white), 1);
  ASSERT_NE(tile->pixels, nullptr);
  EXPECT_FALSE(tile->IsSpecial());
  const auto* pixels = reinterpret_cast<const uint32_t*>(tile->pixels);
  EXPECT_EQ(pixels[20 * 64 + 10], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[20 * 64 + 11], 0xFF0000FFu);
  // This corner is pixel (127, 127), outside the 100 x 100 picture. Expansion fills the whole
  // block, not just its visible part.
  EXPECT_EQ(pixels[63 * 64 + 63], 0xFF0000FFu);
}

TEST(TiledBitmapRunTest, AbsentTilesReadAsZeroAndGetABlockOnTheirFirstStore) {
  TiledBitmap bitmap;
  ASSERT_EQ(bitmap.Create(9, 300, 10, 256, 1, 75, 75), kStatusOk);
  SpanCompositor wide;
  ASSERT_EQ(wide.Setup(9, kSpanFlags64, nullptr, 0, 0, 0, 0), kStatusOk);
  uint16_t span[256 * 4];
  // Junk in the buffer shows that FetchRun writes the zeros itself for an absent tile, even though
  // it returns 0.
  std::memset(span, 0xEE, sizeof span);
  const int64_t before = GetAllocatedBytes();
  EXPECT_EQ(bitmap.FetchRun(0, 9, 256, wide, span), 0);
  for (uint16_t channel : span) ASSERT_EQ(channel, 0);
  EXPECT_EQ(GetAllocatedBytes(), before);
  EXPECT_FALSE(bitmap.HasContent(1));
  const uint16_t pixel[4] = {1, 2, 3, 4};
  EXPECT_EQ(bitmap.StoreRun(299, 9, 1, wide, pixel), 1);
  EXPECT_TRUE(bitmap.HasContent(1));
  EXPECT_FALSE(bitmap.HasContent(0));
  const auto* stored = reinterpret_cast<const uint16_t*>(bitmap.Tile(1)->pixels);
  EXPECT_EQ(stored[(9 * 256 + 43) * 4 + 3], 4);
  // Column 299 is 299 - 256 = 43 within tile 1. Its left neighbour was never stored, so a 0 there
  // shows that the new block is cleared before the first pixel goes in.
  EXPECT_EQ(stored[(9 * 256 + 42) * 4 + 3], 0);
}

TEST(TiledBitmapMemoryTest, TransparentWorkOnAnEmptyCellAllocatesNoPixels) {
  TiledBitmap empty, cell;
  ASSERT_EQ(empty.Create(8, 2000, 2000, 64, 1, 75, 75), kStatusOk);
  ASSERT_EQ(cell.Create(8, 2000, 2000, 64, 1, 75, 75), kStatusOk);
  // Taken after both Create calls, so the record tables are not part of the comparison.
  const int64_t before = GetAllocatedBytes();
  BlendDesc normal;
  normal.mode = 11;
  normal.opacity16 = 0xFFFF;
  normal.opacity8 = 0xFF;
  ASSERT_EQ(empty.CompositeOnto(&cell, nullptr, normal), kStatusOk);
  const uint32_t transparent[2] = {0, 0};
  cell.Fill(transparent, 0);
  EXPECT_EQ(GetAllocatedBytes(), before);
  for (int32_t i = 0; i < cell.TileCount(); ++i) ASSERT_FALSE(cell.HasContent(i)) << i;

  const uint32_t red[2] = {0xFFFF0000, 0xFFFF0000};
  TiledBitmap opaque;
  ASSERT_EQ(opaque.Create(8, 10, 10, 64, 1, 75, 75), kStatusOk);
  opaque.Fill(red, 0);
  // The 10 x 10 picture covers columns and rows 1990 to 1999. All of it falls into the last tile,
  // which starts at 1984, so the tile before it must stay absent.
  ASSERT_EQ(cell.CopyFromAt(&opaque, nullptr, 1990, 1990), kStatusOk);
  EXPECT_TRUE(cell.HasContent(cell.TileCount() - 1));
  EXPECT_FALSE(cell.HasContent(cell.TileCount() - 2));
  SpanCompositor read;
  ASSERT_EQ(read.Setup(8, kSpanFlags32, nullptr, 0, 0, 0, 0), kStatusOk);
  uint32_t pixels[64];
  cell.FetchRun(1984, 1995, 16, read, pixels);
  // The run starts at column 1984, so index 5 is column 1989, still transparent, and index 6 is
  // column 1990, the first red one.
  EXPECT_EQ(pixels[5], 0u);
  EXPECT_EQ(pixels[6], 0xFFFF0000u);
}

}  // namespace
