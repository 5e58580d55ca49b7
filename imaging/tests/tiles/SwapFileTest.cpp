/*
 * Checks that a tiled bitmap saved to a swap file comes back unchanged and that unusable files are
 * refused. The fixture gives each test its own temporary folder, builds a bitmap mixing stored,
 * solid and absent tiles, and moves it through Save and Load with a fresh File for each direction.
 * Other tests treat the file as raw bytes: they pin the offsets of header, tile table, bitmap info
 * and pixels, then shorten or patch those bytes and expect Load to fail and leave the bitmap
 * empty. A bitmap needs Create before Save, and the load tests also call Create on the receiver
 * first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/core/io/File.h"
#include "framework/core/base/Memory.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/SwapFileRecords.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

// Load returns this for a file that ends early or contradicts itself; the tests keep it apart from
// kStatusFailed, so swapping the two codes breaks them.
constexpr Status kReadFailed = 0x650002;

class SwapFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-swap-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer, and
    // folder takes the name only after that succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string PathOf(const char* name) const { return folder + "/" + name; }

  Status SaveTo(TiledBitmap& bitmap, const std::string& path) {
    File file;
    // EXPECT is used because ASSERT expands to a plain return, which does not compile in a
    // function returning Status. The File is local, so it is destroyed before the caller opens the
    // path again.
    EXPECT_EQ(file.CreateWrite(path.c_str()), 0);
    return bitmap.Save(file);
  }

  static Status LoadFrom(TiledBitmap& bitmap, const std::string& path) {
    File file;
    EXPECT_EQ(file.OpenRead(path.c_str()), 0);
    return bitmap.Load(file);
  }

  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // Writes the first count bytes, so count must not exceed bytes.size(). Truncating on open
  // matters because tests reuse one path, and a longer earlier file would otherwise leave its tail
  // behind.
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, size_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(count));
  }

  // Stored tiles with random bytes, one solid tile, the rest absent.
  static void MakeMixed(TiledBitmap& bitmap, int32_t format, uint32_t seed) {
    const uint32_t masks[4] = {format == 10 ? 0xF800u : 0xFF0000u, format == 10 ? 0x07E0u : 0xFF00u,
                               format == 10 ? 0x001Fu : 0xFFu, format == 11 ? 0xFF000000u : 0u};
    const bool fields = format == 10 || format == 11;
    // 130 x 70 in tiles of 32 gives 5 x 3 = 15 tiles, with partly used ones at the right and
    // bottom. The resolutions 96 and 72 differ from each other and from the 75 used by the
    // receiving bitmaps, so a load that kept the receiver's values or exchanged the two would be
    // noticed.
    ASSERT_EQ(bitmap.Create(format, 130, 70, 32, 1, 96, 72, fields ? masks[0] : 0, fields ? masks[1] : 0,
                            fields ? masks[2] : 0, fields ? masks[3] : 0),
              kStatusOk);
    std::mt19937 random(seed);
    for (int32_t i = 0; i < bitmap.TileCount(); ++i) {
      TileRecord* tile = bitmap.Tile(i);
      // With 15 tiles, 0, 3, 6, 9 and 12 get pixel blocks. Tile 4 is not a multiple of 3, so it
      // can be the solid one, and it has no block.
      if (i % 3 == 0) {
        ASSERT_EQ(bitmap.AllocateTile(tile, false), kStatusOk);
        for (int32_t k = 0; k < bitmap.TileBytes(); ++k) tile->pixels[k] = uint8_t(random());
      } else if (i == 4) {
        tile->flags = kTileSolid;
        for (uint16_t& c : tile->color) c = uint16_t(random());
        for (uint8_t& p : tile->pattern) p = uint8_t(random());
      }
    }
    if (uint32_t* palette = bitmap.Palette()) {
      for (uint32_t i = 0; i < std::min<uint32_t>(bitmap.PaletteCount(), 300); ++i) palette[i] = uint32_t(random());
    }
  }

  static void ExpectSame(const TiledBitmap& a, const TiledBitmap& b) {
    ASSERT_EQ(a.Format(), b.Format());
    ASSERT_EQ(a.TileCount(), b.TileCount());
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.XDpi(), b.XDpi());
    EXPECT_EQ(a.YDpi(), b.YDpi());
    EXPECT_EQ(a.RedMask(), b.RedMask());
    EXPECT_EQ(a.AlphaMask(), b.AlphaMask());
    ASSERT_EQ(a.BitmapInfoSize(), b.BitmapInfoSize());
    EXPECT_EQ(std::memcmp(a.BitmapInfo(), b.BitmapInfo(), a.BitmapInfoSize()), 0);
    for (int32_t i = 0; i < a.TileCount(); ++i) {
      const TileRecord* x = a.Tile(i);
      const TileRecord* y = b.Tile(i);
      ASSERT_EQ(x->flags, y->flags) << i;
      // The null state has to match before the bytes are compared, because the memcmp below reads
      // both blocks. These checks are ASSERTs so that a mismatch stops before that read.
      ASSERT_EQ(x->pixels == nullptr, y->pixels == nullptr) << i;
      if (x->IsSolid()) {
        EXPECT_EQ(std::memcmp(x->color, y->color, 8), 0);
        EXPECT_EQ(std::memcmp(x->pattern, y->pattern, 8), 0);
      }
      if (x->pixels) {
        ASSERT_EQ(std::memcmp(x->pixels, y->pixels, size_t(a.TileBytes())), 0) << i;
      }
    }
  }

  std::string folder;
};

TEST_F(SwapFileTest, LayoutOfOneStoredTile) {
  TiledBitmap bitmap;
  ASSERT_EQ(bitmap.Create(8, 100, 50, 64, 1, 75, 75), kStatusOk);
  ASSERT_EQ(bitmap.AllocateTile(bitmap.Tile(0), true), kStatusOk);
  const std::string path = PathOf("0000002A.lm");
  ASSERT_EQ(SaveTo(bitmap, path), kStatusOk);
  const std::vector<uint8_t> bytes = Bytes(path);
  // Header 100, chunk header 8, two tile records of 24, chunk header 8, bitmap info 40, then one
  // block of 64 x 64 x 4 = 16384. The second tile is absent and adds a record but no pixels.
  ASSERT_EQ(bytes.size(), 100u + 8 + 48 + 8 + 40 + 16384);
  SwapFileHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(header.format, 8);
  EXPECT_EQ(header.tilesAcross, 2);
  EXPECT_EQ(header.tileCount, 2);
  EXPECT_EQ(header.tileShift, 6);
  EXPECT_EQ(header.reservedTiles, 0u);
  EXPECT_EQ(header.reservedBitmapInfo, 0u);
  EXPECT_EQ(header.bitmapInfoSize, 40u);
  EXPECT_EQ(header.bounds.right, 100);
  SwapChunkHeader tables, info;
  std::memcpy(&tables, bytes.data() + 100, 8);
  // The second chunk header follows the tile table: 100 + 8 + 48 = 156.
  std::memcpy(&info, bytes.data() + 156, 8);
  EXPECT_EQ(tables.size, 48u);
  EXPECT_EQ(tables.id, 1u);
  EXPECT_EQ(info.size, 40u);
  EXPECT_EQ(info.id, 2u);
  SwapTileRecord records[2];
  std::memcpy(records, bytes.data() + 108, sizeof records);
  EXPECT_NE(records[0].hasPixels, 0u);
  EXPECT_EQ(records[1].hasPixels, 0u);

  TiledBitmap indexed;
  ASSERT_EQ(indexed.Create(2, 10, 10, 64, 1, 75, 75), kStatusOk);
  ASSERT_EQ(SaveTo(indexed, path), kStatusOk);
  // A 10 x 10 bitmap has a single tile, so the table is 24 bytes and the info chunk header moves
  // to 132. Its size becomes 40 + 256 x 4 = 1064 because the palette is stored with the bitmap
  // info.
  std::memcpy(&info, Bytes(path).data() + 100 + 8 + 24, 8);
  EXPECT_EQ(info.size, 1064u);
}

TEST_F(SwapFileTest, RoundTripOfEveryFormat) {
  for (int32_t format = 0; format < 12; ++format) {
    TiledBitmap original, loaded;
    MakeMixed(original, format, 40 + uint32_t(format));
    const std::string path = PathOf("round.lm");
    ASSERT_EQ(SaveTo(original, path), kStatusOk) << format;
    // The receiver has the same format, size and tile size as the file, but no masks and another
    // resolution; Load has to take those from the file for ExpectSame to pass.
    ASSERT_EQ(loaded.Create(format, 130, 70, 32, 1, 75, 75), kStatusOk);
    ASSERT_EQ(LoadFrom(loaded, path), kStatusOk) << format;
    SCOPED_TRACE(format);
    ExpectSame(original, loaded);
    EXPECT_TRUE(loaded.Tile(4)->IsSolid());
    EXPECT_EQ(loaded.Tile(4)->pixels, nullptr);
  }
}

TEST_F(SwapFileTest, TruncatedAtEveryTileLeavesAnEmptyBitmap) {
  TiledBitmap original;
  MakeMixed(original, 8, 50);
  const std::string path = PathOf("whole.lm");
  ASSERT_EQ(SaveTo(original, path), kStatusOk);
  const std::vector<uint8_t> bytes = Bytes(path);
  // For 15 tiles this is 100 + 8 + 360 + 8 + 40 = 516. The fixed cuts below fall inside or at the
  // end of the parts before it, such as 50 in the header and 120 in the first tile record.
  const size_t pixelsStart = 100 + 8 + size_t(original.TileCount()) * 24 + 8 + 40;
  std::vector<size_t> cuts = {0, 50, 100, 104, 108, 120, pixelsStart - 20, pixelsStart};
  // Five stored blocks of 4096 bytes follow. Each is cut after its first byte and one byte before
  // its end, so the first gives 517 and 4611.
  for (size_t at = pixelsStart; at < bytes.size(); at += size_t(original.TileBytes())) {
    cuts.push_back(at + 1);
    cuts.push_back(at + size_t(original.TileBytes()) - 1);
  }
  const std::string cutPath = PathOf("cut.lm");
  for (size_t cut : cuts) {
    WriteBytes(cutPath, bytes, cut);
    // Taken before the inner scope and compared after it, when loaded is destroyed, so a block
    // that a failed Load dropped without freeing shows up as a difference.
    const int64_t before = GetAllocatedBytes();
    {
      TiledBitmap loaded;
      ASSERT_EQ(loaded.Create(8, 130, 70, 32, 1, 75, 75), kStatusOk);
      EXPECT_EQ(LoadFrom(loaded, cutPath), kReadFailed) << cut;
      EXPECT_EQ(loaded.Width(), 0) << cut;
      EXPECT_EQ(loaded.Tile(0), nullptr) << cut;
      EXPECT_EQ(loaded.BitmapInfo(), nullptr) << cut;
    }
    EXPECT_EQ(GetAllocatedBytes(), before) << cut;
  }
}

TEST_F(SwapFileTest, MismatchedOrDamagedFilesAreRefused) {
  TiledBitmap original;
  MakeMixed(original, 8, 60);
  const std::string path = PathOf("good.lm");
  ASSERT_EQ(SaveTo(original, path), kStatusOk);
  const std::vector<uint8_t> good = Bytes(path);

  TiledBitmap otherSize;
  // 64 x 64 makes 4 tiles against 15 in the file. This must run before the damage loop, which
  // overwrites the good file.
  ASSERT_EQ(otherSize.Create(8, 64, 64, 32, 1, 75, 75), kStatusOk);
  EXPECT_EQ(LoadFrom(otherSize, path), kStatusFailed);
  EXPECT_EQ(otherSize.Tile(0), nullptr);

  // Four bytes at offset are replaced by value. Record offsets follow the layout, so 100 + 8 + 24
  // * 4 = 204 is the start of the record of tile 4, the solid one.
  struct Damage {
    size_t offset;
    uint32_t value;
    Status expected;
  };
  const Damage cases[] = {
      {100, 5 * 24, kStatusFailed},  // tile table chunk of the wrong size
      {20, 99, kStatusFailed},       // header tile count differs from the bitmap's
      {32, 1 << 30, kReadFailed},    // tile bytes that do not follow from the layout
      {36, 12, kReadFailed},         // tile shift out of range
      {0, 12, kReadFailed},          // not a format
      {4, 0x7FFFFFFF, kReadFailed},  // width that does not fit the tile count
      {100 + 8 + 24 * 4, 0x20000, kReadFailed},  // undefined special bit
      {100 + 8 + 24 * 4 + 4, 1, kReadFailed},    // a solid tile that claims a block
  };
  for (const Damage& d : cases) {
    // Each case starts from the undamaged bytes, so exactly one field is wrong at a time.
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + d.offset, &d.value, 4);
    WriteBytes(path, bytes, bytes.size());
    TiledBitmap loaded;
    ASSERT_EQ(loaded.Create(8, 130, 70, 32, 1, 75, 75), kStatusOk);
    EXPECT_EQ(LoadFrom(loaded, path), d.expected) << d.offset;
    EXPECT_EQ(loaded.Tile(0), nullptr) << d.offset;
  }

  // Without Create there is nothing to write, and Save reports that even though the file itself
  // opened.
  TiledBitmap never;
  File file;
  ASSERT_EQ(file.CreateWrite(PathOf("none.lm").c_str()), 0);
  EXPECT_EQ(never.Save(file), kStatusFailed);
}

}  // namespace
