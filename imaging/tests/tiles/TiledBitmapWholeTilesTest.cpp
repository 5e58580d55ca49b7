// Composites, copies and conversions of whole tiles against the run-by-run
// path: the same bytes and the same absent, solid and stored tiles.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "imaging/pixels/BlendDesc.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

// What a tile holds before an operation. kAbsent and kStoredZero both read as transparent but
// differ in whether a block exists, and the comparison has to see that difference in the result.
enum class Kind { kAbsent, kSolidOpaque, kSolidClear, kSolidPartial, kStored, kStoredZero, kStoredOpaque };

constexpr Kind kSourceKinds[] = {Kind::kAbsent, Kind::kSolidOpaque, Kind::kSolidClear,  Kind::kSolidPartial,
                                 Kind::kStored, Kind::kStoredZero,  Kind::kStoredOpaque};
constexpr Kind kTargetKinds[] = {Kind::kAbsent, Kind::kSolidPartial, Kind::kStored, Kind::kStoredZero};

// Alpha favours 0 and full, where the fast paths turn.
uint8_t RandomByte(std::mt19937& rng, bool alpha) {
  // A quarter of the draws give 0 and a quarter give 255; the rest take a second draw, which may
  // be any byte.
  if (alpha) {
    switch (rng() % 4) {
      case 0: return 0;
      case 1: return 255;
      default: break;
    }
  }
  return static_cast<uint8_t>(rng());
}

// Expects a tile fresh from Create, since kAbsent just returns. Bytes come from the shared
// generator, so the order of calls decides the content and one seed rebuilds the same tiles.
void MakeTile(TiledBitmap& bitmap, TileRecord& tile, Kind kind, std::mt19937& rng) {
  const int32_t bytesPerPixel = TiledBitmap::BitsPerPixel(bitmap.Format()) / 8;
  switch (kind) {
    case Kind::kAbsent: return;
    case Kind::kSolidOpaque:
    case Kind::kSolidClear:
    case Kind::kSolidPartial: {
      tile.flags = kTileSolid;
      for (auto& c : tile.color) c = static_cast<uint16_t>(rng());
      // 0x00FF is zero in its high byte but not as a 16-bit value, so a clear tile at 8 bits is
      // still faintly visible at 16. 0x8123 lies between the extremes at both depths.
      tile.color[3] = kind == Kind::kSolidOpaque ? 0xFFFF : kind == Kind::kSolidClear ? 0x00FF : 0x8123;
      // Drawn separately from color, so the two do not describe the same pixel. If one path reads
      // the pattern where the other reads the colour, the results differ.
      for (int i = 0; i < 8; ++i) tile.pattern[i] = static_cast<uint8_t>(rng());
      return;
    }
    case Kind::kStored:
    case Kind::kStoredZero:
    case Kind::kStoredOpaque:
      // The true asks for a cleared block, and kStoredZero relies on that when it returns on the
      // next line.
      ASSERT_EQ(bitmap.AllocateTile(&tile, true), kStatusOk);
      if (kind == Kind::kStoredZero) return;
      for (int32_t i = 0; i < bitmap.TileBytes(); ++i) {
        // Alpha is byte 3 of a 4-byte pixel and bytes 6 and 7 of an 8-byte one. Other pixel sizes
        // are not handled here.
        const bool alpha = bytesPerPixel == 4 ? i % 4 == 3 : i % 8 >= 6;
        tile.pixels[i] = RandomByte(rng, alpha);
        // Opaque at 8 bits: the high byte of a 16-bit alpha is full, its low byte any.
        if (kind == Kind::kStoredOpaque && alpha && (bytesPerPixel == 4 || i % 2 == 1)) tile.pixels[i] = 255;
      }
      if (bytesPerPixel == 8 && kind == Kind::kStored) {
        // Alpha words of 0 or full at 16 bits too.
        for (int32_t i = 6; i < bitmap.TileBytes(); i += 8) {
          // Copies the high byte down, so that a word such as 0xFF37 becomes 0xFFFF and 0x0037
          // becomes 0.
          if (tile.pixels[i + 1] == 0 || tile.pixels[i + 1] == 255) tile.pixels[i] = tile.pixels[i + 1];
        }
      }
      return;
  }
}

// Source tile (column, row) takes the column's kind, target tiles the row's;
// the last column, a solid opaque one, is cut by the image edge.
void MakePair(TiledBitmap& source, TiledBitmap& target, int32_t sourceFormat, int32_t targetFormat,
              int32_t tileSize, uint32_t seed) {
  // Seven kinds plus two make nine columns. The kinds wrap around, so column 7 is absent again and
  // column 8 solid opaque; with tiles of 32 the width is 9 x 32 - 3 = 285.
  const int32_t across = static_cast<int32_t>(std::size(kSourceKinds)) + 2;
  const int32_t down = static_cast<int32_t>(std::size(kTargetKinds));
  const int32_t width = across * tileSize - 3;
  const int32_t height = down * tileSize;
  ASSERT_EQ(source.Create(sourceFormat, width, height, tileSize, 1, 75, 75), kStatusOk);
  ASSERT_EQ(target.Create(targetFormat, width, height, tileSize, 1, 75, 75), kStatusOk);
  // One generator serves both bitmaps in turn, so equal seed, formats and tile size give an equal
  // pair. Callers depend on this to get identical targets.
  std::mt19937 rng(seed);
  for (int32_t row = 0; row < down; ++row) {
    for (int32_t column = 0; column < across; ++column) {
      MakeTile(source, *source.TileAt(column, row), kSourceKinds[column % std::size(kSourceKinds)], rng);
      MakeTile(target, *target.TileAt(column, row), kTargetKinds[row], rng);
    }
  }
}

// Both bitmaps need the same layout, as the tile count and block size are taken from want. The
// state is compared before the bytes. For solid tiles only color is compared, not pattern.
void ExpectSameTiles(const TiledBitmap& got, const TiledBitmap& want) {
  for (int32_t i = 0; i < want.TileCount(); ++i) {
    const TileRecord& g = *got.Tile(i);
    const TileRecord& w = *want.Tile(i);
    SCOPED_TRACE(testing::Message() << "tile " << i);
    ASSERT_EQ(g.IsEmpty(), w.IsEmpty());
    ASSERT_EQ(g.IsSolid(), w.IsSolid());
    if (w.IsSolid()) {
      ASSERT_EQ(std::memcmp(g.color, w.color, sizeof w.color), 0);
    }
    if (w.pixels) {
      ASSERT_EQ(std::memcmp(g.pixels, w.pixels, size_t(want.TileBytes())), 0);
    }
  }
}

// One operation on a fresh pair, over the whole bitmap and, as the
// reference, one row at a time, where no tile is ever whole.
void ExpectWholeTilesMatchRuns(int32_t sourceFormat, int32_t targetFormat, int32_t tileSize,
                               std::optional<BlendDesc> blend, uint32_t seed) {
  TiledBitmap source, fast, reference, unused;
  MakePair(source, fast, sourceFormat, targetFormat, tileSize, seed);
  // The second source is thrown away. It is built only to draw the same random numbers, so that
  // reference starts out equal to fast; both are then drawn from the first source.
  MakePair(unused, reference, sourceFormat, targetFormat, tileSize, seed);
  auto apply = [&](TiledBitmap& target, const RECT* clip) {
    // Without a blend the operation is a plain copy.
    return blend ? source.CompositeOnto(&target, clip, *blend) : source.CopyTo(&target, clip);
  };
  ASSERT_EQ(apply(fast, nullptr), kStatusOk);
  for (int32_t y = 0; y < reference.Height(); ++y) {
    const RECT row = {0, y, reference.Width(), y + 1};
    ASSERT_EQ(apply(reference, &row), kStatusOk);
  }
  ExpectSameTiles(fast, reference);
}

BlendDesc Blend(uint32_t mode, uint8_t opacity) {
  BlendDesc desc;
  desc.mode = mode;
  desc.opacity8 = opacity;
  // Widens 8 bits to 16 so that full stays full: 255 becomes 65535 and 130 becomes 33410. The
  // colours below, 7, 67, 127 and 187, are widened in the same way.
  desc.opacity16 = static_cast<uint16_t>(opacity * 257);
  for (int i = 0; i < 4; ++i) {
    desc.color8[i] = static_cast<uint8_t>(60 * i + 7);
    desc.color16[i] = static_cast<uint16_t>(desc.color8[i] * 257);
  }
  return desc;
}

// Source and target formats: 32-bit (8) and 64-bit (9) pixels in all four combinations, so that
// conversions between depths are covered in both directions.
constexpr int32_t kFormatPairs[][2] = {{8, 8}, {8, 9}, {9, 8}, {9, 9}};

TEST(TiledBitmapWholeTiles, EveryBlendAndTileKindMatchesTheRunPath) {
  uint32_t seed = 1;
  for (const auto& pair : kFormatPairs) {
    // Full opacity and a partial one, as a shortcut for opaque pixels may hold only at 255.
    for (uint8_t opacity : {uint8_t{255}, uint8_t{130}}) {
      for (uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
        SCOPED_TRACE(testing::Message() << pair[0] << " onto " << pair[1] << " mode " << mode << " opacity "
                                        << int(opacity));
        ExpectWholeTilesMatchRuns(pair[0], pair[1], 32, Blend(mode, opacity), ++seed);
      }
    }
    SCOPED_TRACE(testing::Message() << pair[0] << " copied to " << pair[1]);
    // A copy has no mode or opacity, so one run per format pair is enough.
    ExpectWholeTilesMatchRuns(pair[0], pair[1], 32, std::nullopt, ++seed);
  }
}

TEST(TiledBitmapWholeTiles, EveryTileSizeMatchesTheRunPath) {
  uint32_t seed = 100;
  // The sizes other than 32, which the test above uses. Three operations stand in for the full
  // list of modes, since blocks grow to 256 x 256 pixels.
  for (int32_t tileSize : {64, 128, 256}) {
    for (const auto& pair : kFormatPairs) {
      SCOPED_TRACE(testing::Message() << "tile size " << tileSize << ", " << pair[0] << " onto " << pair[1]);
      ExpectWholeTilesMatchRuns(pair[0], pair[1], tileSize, Blend(kBlendNormal, 255), ++seed);
      ExpectWholeTilesMatchRuns(pair[0], pair[1], tileSize, Blend(kBlendMultiply, 200), ++seed);
      ExpectWholeTilesMatchRuns(pair[0], pair[1], tileSize, std::nullopt, ++seed);
    }
  }
}

// Different tile sizes, and a bitmap onto itself, keep to the run path.
TEST(TiledBitmapWholeTiles, MixedTileSizesAndTheSameBitmapStillComposite) {
  TiledBitmap source, target, reference, unused;
  MakePair(source, unused, 8, 8, 32, 7);
  // The source has tiles of 32 and both targets tiles of 64, so one target tile takes pixels from
  // up to four source tiles.
  ASSERT_EQ(target.Create(8, source.Width(), source.Height(), 64, 1, 75, 75), kStatusOk);
  ASSERT_EQ(reference.Create(8, source.Width(), source.Height(), 64, 1, 75, 75), kStatusOk);
  ASSERT_EQ(source.CompositeOnto(&target, nullptr, Blend(kBlendNormal, 255)), kStatusOk);
  for (int32_t y = 0; y < reference.Height(); ++y) {
    const RECT row = {0, y, reference.Width(), y + 1};
    ASSERT_EQ(source.CompositeOnto(&reference, &row, Blend(kBlendNormal, 255)), kStatusOk);
  }
  ExpectSameTiles(target, reference);

  TiledBitmap self, selfReference;
  // The same seed builds two equal bitmaps. Each run needs its own, because the operation
  // overwrites the pixels it reads from.
  MakePair(self, unused, 8, 8, 32, 8);
  MakePair(selfReference, unused, 8, 8, 32, 8);
  ASSERT_EQ(self.CompositeOnto(&self, nullptr, Blend(kBlendMultiply, 255)), kStatusOk);
  for (int32_t y = 0; y < selfReference.Height(); ++y) {
    const RECT row = {0, y, selfReference.Width(), y + 1};
    // No offset is involved, so each pixel is blended with itself and rows already done do not
    // affect later ones. The row-by-row result is therefore a valid reference for the single call.
    ASSERT_EQ(selfReference.CompositeOnto(&selfReference, &row, Blend(kBlendMultiply, 255)), kStatusOk);
  }
  ExpectSameTiles(self, selfReference);
}

}  // namespace
