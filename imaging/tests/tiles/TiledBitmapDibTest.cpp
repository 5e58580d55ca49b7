/*
 * Tests transfers between a Dib and a tiled bitmap by two routes. CopyFromDib converts pixels to
 * the bitmap's format at equal coordinates, while the row copies need matching formats and move
 * raw bytes tile by tile. The transfer mode decides what happens to tiles that already have pixels
 * or have none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "imaging/pixels/Dib.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"
#include "imaging/tests/helpers/TiledTestPixels.h"

namespace {

void FillRandom(Dib& dib, uint32_t seed) {
  std::mt19937 random(seed);
  for (uint32_t i = 0; i < dib.ImageSize(); ++i) dib.Pixels()[i] = uint8_t(random());
}

TEST(TiledBitmapDibTest, FetchCopyConvertsAtTheSameCoordinates) {
  Dib dib;
  ASSERT_EQ(dib.Create(PixelFormat::Bgr24, 70, 20, true, 75, 75), kStatusOk);
  FillRandom(dib, 31);
  TiledBitmap bitmap;
  MakeFilled32(bitmap, 80, 20, 32, 0x11111111);
  // The clip reaches past the Dib, so columns 5 to 69 are copied and the rest keep their fill.
  const RECT clip = {5, 0, 100, 100};
  ASSERT_EQ(bitmap.CopyFromDib(&dib, &clip, true), kStatusOk);
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 80; ++x) {
      if (x < 5 || x >= 70) {
        ASSERT_EQ(Pixel32(bitmap, x, y), 0x11111111u);
        continue;
      }
      const uint8_t* bgr = dib.Row(uint32_t(y)) + 3 * x;
      // Bytes are stored blue, green, red and the missing alpha becomes 0xFF: 1, 2, 3 reads as
      // 0xFF030201.
      ASSERT_EQ(Pixel32(bitmap, x, y), 0xFF000000u | bgr[0] | (bgr[1] << 8) | (bgr[2] << 16)) << x << "," << y;
    }
  }
  TiledBitmap indexed;
  ASSERT_EQ(indexed.Create(2, 10, 10, 32, 1, 75, 75), kStatusOk);
  EXPECT_EQ(indexed.CopyFromDib(&dib, nullptr, false), kStatusFailed);
  EXPECT_EQ(bitmap.CopyFromDib(nullptr, nullptr, false), kStatusInvalidArgument);
  const RECT outside = {90, 0, 95, 5};
  EXPECT_EQ(bitmap.CopyFromDib(&dib, &outside, false), kStatusFailed);
}

TEST(TiledBitmapDibTest, RowCopiesRoundTripEveryFormat) {
  for (int32_t format = 0; format < 12; ++format) {
    Dib dib, back;
    // The cast relies on Dib and TiledBitmap numbering their formats alike from 0 to 11.
    ASSERT_EQ(dib.Create(PixelFormat(format), 75, 33, true, 75, 75), kStatusOk);
    FillRandom(dib, 32 + uint32_t(format));
    ASSERT_EQ(back.Create(PixelFormat(format), 75, 33, true, 75, 75), kStatusOk);
    TiledBitmap bitmap;
    ASSERT_EQ(bitmap.Create(format, 75, 33, 32, 1, 75, 75), kStatusOk);
    ASSERT_EQ(bitmap.CopyFromDibRows(&dib, nullptr, kTransferAlways), kStatusOk);
    ASSERT_EQ(bitmap.CopyToDibRows(&back, nullptr, kTransferOverwrite), kStatusOk);
    // Rounds up to whole bytes, leaving row padding out of the comparison. At 1 bit per pixel, 75
    // pixels take (75 + 7) / 8 = 10 bytes.
    const size_t rowBytes = (size_t(TiledBitmap::BitsPerPixel(format)) * 75 + 7) / 8;
    for (uint32_t y = 0; y < 33; ++y) ASSERT_EQ(std::memcmp(dib.Row(y), back.Row(y), rowBytes), 0) << format << " " << y;
  }
}

TEST(TiledBitmapDibTest, RowCopyModes) {
  Dib dib;
  ASSERT_EQ(dib.Create(PixelFormat::Bgra32, 40, 40, true, 75, 75), kStatusOk);
  std::memset(dib.Pixels(), 0xAB, dib.ImageSize());
  TiledBitmap bitmap;
  MakeFilled32(bitmap, 40, 40, 32, 0x01020304);
  // kTransferAlways leaves tiles that already have pixels alone; kTransferOverwrite replaces them.
  ASSERT_EQ(bitmap.CopyFromDibRows(&dib, nullptr, kTransferAlways), kStatusOk);
  EXPECT_EQ(Pixel32(bitmap, 39, 39), 0x01020304u);
  ASSERT_EQ(bitmap.CopyFromDibRows(&dib, nullptr, kTransferOverwrite), kStatusOk);
  EXPECT_EQ(Pixel32(bitmap, 39, 39), 0xABABABABu);

  TiledBitmap empty;
  ASSERT_EQ(empty.Create(8, 40, 40, 32, 1, 75, 75), kStatusOk);
  ASSERT_EQ(empty.CopyToDibRows(&dib, nullptr, kTransferIfPresent), kStatusOk);
  // Byte 159 is the last of pixel 39 (39 x 4 + 3). It stays because kTransferIfPresent skips
  // absent tiles.
  EXPECT_EQ(dib.Row(39)[159], 0xAB);
  const RECT part = {0, 0, 10, 10};
  // With kTransferOverwrite an absent tile is written as zeros, and the 10 x 10 clip widens to the
  // whole 32 x 32 tile, up to byte 127 of row 31.
  ASSERT_EQ(empty.CopyToDibRows(&dib, &part, kTransferOverwrite), kStatusOk);
  EXPECT_EQ(dib.Row(31)[127], 0);   // the whole first tile is zeroed
  EXPECT_EQ(dib.Row(32)[0], 0xAB);  // the tile below is left
  EXPECT_EQ(empty.CopyToDibRows(&dib, nullptr, kTransferAlways), kStatusInvalidArgument);

  // A Dib narrower and shorter than a tile fills only what it has.
  Dib narrow;
  ASSERT_EQ(narrow.Create(PixelFormat::Bgra32, 3, 2, true, 75, 75), kStatusOk);
  std::memset(narrow.Pixels(), 0xCD, narrow.ImageSize());
  TiledBitmap wide;
  ASSERT_EQ(wide.Create(8, 40, 40, 64, 1, 75, 75), kStatusOk);
  ASSERT_EQ(wide.CopyFromDibRows(&narrow, nullptr, kTransferAlways), kStatusOk);
  // Pixel (2, 1) is the last one the 3 x 2 Dib has; its neighbours in the same tile must read
  // zero.
  EXPECT_EQ(Pixel32(wide, 2, 1), 0xCDCDCDCDu);
  EXPECT_EQ(Pixel32(wide, 3, 1), 0u);
  EXPECT_EQ(Pixel32(wide, 0, 2), 0u);

  Dib otherFormat;
  ASSERT_EQ(otherFormat.Create(PixelFormat::Bgr24, 4, 4, true, 75, 75), kStatusOk);
  EXPECT_EQ(wide.CopyFromDibRows(&otherFormat, nullptr, kTransferAlways), kStatusFailed);
  EXPECT_EQ(wide.CopyToDibRows(nullptr, nullptr, kTransferOverwrite), kStatusInvalidArgument);
  // A Dib without Create has no pixel memory, which gives kStatusFailed, while a null pointer
  // gives kStatusInvalidArgument.
  Dib noBits;
  EXPECT_EQ(wide.CopyToDibRows(&noBits, nullptr, kTransferOverwrite), kStatusFailed);
}

}  // namespace
