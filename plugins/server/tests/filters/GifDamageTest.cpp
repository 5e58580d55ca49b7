// Damaged and hostile GIF files end in a status, and the replay keeps every
// index it writes inside the frame's merged palette.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/AllocationLimit.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/GifBuilder.h"
#include "plugins/server/tests/helpers/ImportedFrames.h"
#include "plugins/server/tests/helpers/ProgressSinks.h"

namespace {

// Builds small GIF files in memory, spoils a byte, a field or a code stream, and checks the status
// or the pixels the importer gives back. The damage cases start from the intact file of TwoFrames,
// change either the builder or its encoded bytes, and pass the result to Read, which goes through
// a file on disk and a fresh reader. The palette test builds its own files and looks at single
// pixels through PixelAt. Byte offsets in the tests rest on the layout TwoFrames encodes to, so a
// change to its table or blocks must move them too.
std::vector<uint32_t> Greys(size_t entries) {
  std::vector<uint32_t> table(entries);
  // Spreads the greys evenly from black to white: 4 entries give 0, 85, 170 and 255 in each
  // channel. The divisor is entries - 1, so a table needs at least two entries.
  for (size_t n = 0; n < entries; ++n) table[n] = static_cast<uint32_t>((n * 255 / (entries - 1)) * 0x010101);
  return table;
}

GifBuilderImage Image(uint16_t width, uint16_t height, uint8_t value = 1) {
  GifBuilderImage image;
  image.width = width;
  image.height = height;
  // The index count is fixed here. A test that later changes only width or height leaves the data
  // as it was, so the two then disagree.
  image.indices.assign(size_t{width} * height, value);
  return image;
}

// Two frames of 4 x 3 on a 4-entry global table.
GifBuilder TwoFrames() {
  GifBuilder gif;
  gif.width = 4;
  gif.height = 3;
  gif.globalTable = Greys(4);
  gif.loopCount = 0;
  gif.images = {Image(4, 3, 1), Image(2, 2, 3)};
  gif.images[0].control = GifBuilderControl{1, false, 0, 5};
  gif.images[1].control = GifBuilderControl{0, true, 0, 5};
  return gif;
}

class GifDamageTest : public ::testing::Test {
 protected:

  // Each call overwrites the same damaged.gif and makes its own reader, so no reader state passes
  // from one file to the next. The status is kept in hr so that a failed import releases its
  // reader too.
  HRESULT Read(const std::vector<uint8_t>& bytes, ImportedFrames& frames) {
    const std::string path = folder_.Path("damaged.gif");
    WriteWholeFile(path, bytes);
    IImportReader* reader = MakeImport(CLSID_GIFImport);
    const HRESULT hr = ImportAllFrames(reader, path, frames);
    reader->Release();
    return hr;
  }
  HRESULT Read(const std::vector<uint8_t>& bytes) {
    ImportedFrames frames;
    return Read(bytes, frames);
  }

  TemporaryFolder folder_;
};

TEST_F(GifDamageTest, EveryCutFileFailsAtOpen) {
  const std::vector<uint8_t> whole = TwoFrames().Bytes();
  // The intact file must read first, or a failure below would say nothing about the cut.
  ASSERT_EQ(Read(whole), S_OK);
  // Lengths run from 0 to size - 2. The cut that loses only the last byte, the trailer, is not
  // among them.
  for (size_t length = 0; length + 1 < whole.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(Read(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))), E_FAIL);
  }
}

TEST_F(GifDamageTest, BadBlocksAndHostileValuesGiveAStatus) {
  struct Case {
    const char* name;
    // A case either patches the encoded bytes in place or changes the builder and encodes it again
    // into b. A builder change without that second step would not reach the file.
    std::function<void(GifBuilder&, std::vector<uint8_t>&)> damage;
    HRESULT expected;
  };
  const size_t screen = 6;
  // The signature takes 6 bytes, the screen descriptor 7 and the 4-entry table 12, so the looping
  // block starts at 25. Its offset 13 is the last character of NETSCAPE2.0, and offset 14 is the
  // length of the sub-block that follows.
  const size_t loop = screen + 7 + 12;
  // The looping block is 19 bytes long, which puts the control block at 44 and its size byte,
  // firstControl + 2, at 46.
  const size_t firstControl = loop + 19;
  const Case cases[] = {
      {"not a GIF", [](auto&, auto& b) { b[4] = '8'; }, E_FAIL},
      {"unknown introducer", [](auto&, auto& b) { b.back() = 0x99; }, E_FAIL},
      {"control block of 5 bytes", [&](auto&, auto& b) { b[firstControl + 2] = 5; }, E_FAIL},
      {"NETSCAPE 2.1", [&](auto&, auto& b) { b[loop + 13] = '1'; }, E_FAIL},
      {"looping sub-block of 2", [&](auto&, auto& b) { b[loop + 14] = 2; }, E_FAIL},
      {"huge screen", [](auto&, auto& b) { b[6] = b[7] = b[8] = b[9] = 0xFF; }, E_NOTIMPL},
      {"zero screen", [](auto&, auto& b) { b[6] = b[7] = 0; }, E_NOTIMPL},
      {"code size 0", [](auto& g, auto& b) { g.images[1].codeSize = 0; b = g.Bytes(); }, E_FAIL},
      {"code size 9", [](auto& g, auto& b) { g.images[1].codeSize = 9; b = g.Bytes(); }, E_FAIL},
      {"code size 12", [](auto& g, auto& b) { g.images[0].codeSize = 12; b = g.Bytes(); }, E_FAIL},
      {"huge image inside the screen", [](auto& g, auto& b) {
         // Only the declared size grows: the data still holds the four indices of a 2 x 2 image
         // and the screen stays 4 x 3. The file must read although the image claims 65535 x 65535
         // = 4294836225 pixels.
         g.images[1].width = 65535; g.images[1].height = 65535; b = g.Bytes(); }, S_OK},
      {"image far off the screen", [](auto& g, auto& b) { g.images[1].left = 60000; g.images[1].top = 60000; b = g.Bytes(); },
       S_OK},
      {"indices past the table", [](auto& g, auto& b) { g.images[1].indices.assign(4, 200); b = g.Bytes(); }, S_OK},
      {"no images", [](auto& g, auto& b) { g.images.clear(); b = g.Bytes(); }, E_NOTIMPL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifBuilder gif = TwoFrames();
    std::vector<uint8_t> bytes = gif.Bytes();
    c.damage(gif, bytes);
    EXPECT_EQ(Read(bytes), c.expected);
  }
}

// Garbage codes past the next free one, codes after the end and data cut
// inside a code: the decoder stays in its tables and the frame still reads.
TEST_F(GifDamageTest, HostileCodeStreamsStayInsideTheTables) {
  struct Case {
    const char* name;
    // Bare code bytes; the loop below adds the sub-block lengths and the terminator.
    std::vector<uint8_t> data;
  };
  const std::vector<Case> cases = {
      {"all ones", {255, 0xFF}},
      {"no clear code", {3, 0x35, 0x79, 0xBC}},
      {"only clear codes", {4, 0x04, 0x41, 0x10, 0x04}},
      {"empty", {}},
      {"overflowing table", std::vector<uint8_t>(20, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifBuilder gif = TwoFrames();
    // Pinned to 2 so that GifLiteralData, called with the same 2, gives data as long as the part
    // of the file it stands for.
    gif.images[1].codeSize = 2;
    std::vector<uint8_t> bytes = gif.Bytes();
    // Replace the second image's data with the hostile sub-blocks.
    const std::vector<uint8_t> honest = GifLiteralData(gif.images[1].indices, 2);
    std::vector<uint8_t> hostile;
    // A sub-block holds at most 255 bytes because its length is one byte. Twenty zero bytes become
    // one block of length 20; the empty case skips the loop and leaves the terminator alone.
    for (size_t at = 0; at < c.data.size(); at += 255) {
      const size_t length = std::min<size_t>(255, c.data.size() - at);
      hostile.push_back(static_cast<uint8_t>(length));
      hostile.insert(hostile.end(), c.data.begin() + static_cast<std::ptrdiff_t>(at),
                     c.data.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    hostile.push_back(0);
    // The second image's data is the last thing before the one-byte trailer, so it is cut out by
    // counting back from end() - 1. The insertion goes to the same spot and keeps the trailer
    // last.
    bytes.erase(bytes.end() - 1 - static_cast<std::ptrdiff_t>(honest.size()), bytes.end() - 1);
    bytes.insert(bytes.end() - 1, hostile.begin(), hostile.end());
    ImportedFrames frames;
    EXPECT_EQ(Read(bytes, frames), S_OK);
  }
  // 12-bit codes over many blocks fill the table and keep going.
  GifBuilder big = TwoFrames();
  big.width = big.height = 64;
  // Replacing the image drops the control block TwoFrames gave it and makes it cover the whole
  // enlarged screen.
  big.images[1] = Image(64, 64, 0);
  big.images[1].indices.assign(64 * 64, 0);
  // The indices run 0, 3, 2, 1 and repeat, so they all lie inside the 4-entry table.
  for (size_t n = 0; n < big.images[1].indices.size(); ++n) big.images[1].indices[n] = static_cast<uint8_t>(n * 7 % 4);
  EXPECT_EQ(Read(big.Bytes()), S_OK);
}

// One reader serves the whole sequence, unlike in Read, because the point is what a failed
// ReadPixels leaves behind in it. Statuses are compared here, not pixels.
TEST_F(GifDamageTest, AStoppedOrFailedReadLeavesLaterReadsWhole) {
  const std::string path = folder_.Path("two.gif");
  WriteWholeFile(path, TwoFrames().Bytes());
  IImportReader* reader = MakeImport(CLSID_GIFImport);
  const std::u16string wide = WidePath(path);
  ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
  ImageInfo info{};
  ASSERT_EQ(reader->GetImageInfo(&info), S_OK);
  std::vector<uint8_t> pixels(size_t{info.stride} * info.height);
  std::vector<uint32_t> palette(256);
  ProgressSinkAnswering stop(E_ABORT);
  EXPECT_EQ(reader->ReadPixels(&stop, 1, 0, pixels.data(), static_cast<uint32_t>(pixels.size()), palette.data()), E_FAIL);
  // The file has frames 0 and 1, so 2 is one past the end.
  EXPECT_EQ(reader->ReadPixels(nullptr, 2, 0, pixels.data(), static_cast<uint32_t>(pixels.size()), palette.data()), E_FAIL);
  // The frame the stopped read gave up on now reads to its end, without the file being opened
  // again.
  EXPECT_EQ(reader->ReadPixels(nullptr, 1, 0, pixels.data(), static_cast<uint32_t>(pixels.size()), palette.data()), S_OK);
  EXPECT_EQ(reader->ReadPixels(nullptr, 0, 1, pixels.data(), static_cast<uint32_t>(pixels.size()), palette.data()),
            E_INVALIDARG);
  reader->Close();
  reader->Release();
}

// A looping block of 65535 repeats is 65536 plays, kept at 65535 rather
// than wrapped into "for ever".
TEST_F(GifDamageTest, MostRepeatsStayFinite) {
  GifBuilder gif = TwoFrames();
  gif.loopCount = 65535;
  ImportedFrames frames;
  ASSERT_EQ(Read(gif.Bytes(), frames), S_OK);
  // Value 10 is the loop-for-ever flag and value 11 the number of plays.
  EXPECT_EQ(frames.intParams[10], 0);
  EXPECT_EQ(frames.intParams[11], 65535);
}

uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

// The colour a frame shows at (x, y), from its own pixels and palette.
uint32_t PixelAt(const ImportedImage& image, uint32_t x, uint32_t y) {
  // Row 0 is the top row, and each pixel takes four bytes in the order red, green, blue, alpha.
  // The result is packed with alpha in the top byte, as Opaque does.
  const std::vector<uint8_t> rgba = image.Rgba();
  const uint8_t* p = rgba.data() + (size_t{y} * image.info.width + x) * 4;
  return uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

TEST_F(GifDamageTest, MergedPalettesChooseTheOutputAndHoldEveryIndex) {
  // 128 + 256 entries in frame 1's replay: 32-bit, never 384 entries in 256.
  GifBuilder wide;
  wide.width = wide.height = 4;
  wide.globalTable = Greys(2);
  wide.images = {Image(4, 4, 5), Image(2, 2, 200), Image(1, 1, 1)};
  wide.images[0].localTable = Greys(128);
  wide.images[0].control = GifBuilderControl{1, false, 0, 1};
  wide.images[1].localTable = Greys(256);
  wide.images[1].control = GifBuilderControl{2, true, 0, 1};
  ImportedFrames frames;
  ASSERT_EQ(Read(wide.Bytes(), frames), S_OK);
  // Format 8 is the 32-bit one, format 2 the one with 8-bit indices and a palette.
  EXPECT_EQ(frames.info.pixelFormat, 8u);
  EXPECT_EQ(PixelAt(frames.frames[1], 1, 1), Opaque(200 * 0x010101));
  // Frame 1 asks for its 2 x 2 area to be cleared after it is shown, and frame 2 draws only (0,
  // 0), so this pixel is transparent. (3, 3) still shows frame 0's entry 5, which is 5 * 255 / 127
  // = 10 in each channel.
  EXPECT_EQ(PixelAt(frames.frames[2], 1, 1), 0u);
  EXPECT_EQ(PixelAt(frames.frames[2], 3, 3), Opaque(Greys(128)[5]));

  // An image without a control block stays under later frames; the
  // background and the restored area are colours of the merged palette.
  GifBuilder base;
  base.width = base.height = 4;
  base.background = 2;
  base.globalTable = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  // The first image fills the two left columns, the second a 2 x 2 square at the top right once
  // its left is set, and the third only the top left pixel.
  base.images = {Image(2, 4, 1), Image(2, 2, 3), Image(1, 1, 0)};
  base.images[1].left = 2;
  base.images[1].control = GifBuilderControl{2, false, 0, 1};
  base.images[2].localTable = {0xFF0000, 0x00FF00};
  base.images[2].control = GifBuilderControl{0, false, 0, 1};
  // frames is reset within the call so that nothing of the previous file's result is left in it.
  ASSERT_EQ(Read(base.Bytes(), frames = {}), S_OK);
  // 4 global and 2 local entries make 6, well within 256, so the output keeps its 8-bit indices.
  EXPECT_EQ(frames.info.pixelFormat, 2u);
  EXPECT_EQ(PixelAt(frames.frames[0], 3, 3), Opaque(0x708090));
  EXPECT_EQ(PixelAt(frames.frames[1], 3, 0), Opaque(0xA0B0C0));
  EXPECT_EQ(PixelAt(frames.frames[2], 0, 3), Opaque(0x405060));
  // Frame 1 drew 0xA0B0C0 here. Its disposal 2 without a transparent entry brings back the
  // background, entry 2 of the global table, instead of clearing the pixel.
  EXPECT_EQ(PixelAt(frames.frames[2], 3, 0), Opaque(0x708090));
  EXPECT_EQ(PixelAt(frames.frames[2], 0, 0), Opaque(0xFF0000));
  EXPECT_EQ(frames.delaysNs[0], 0);

  // Without a global table the canvas starts transparent, so 8-bit output
  // needs a transparent entry; there is none here.
  GifBuilder bare;
  bare.width = bare.height = 3;
  bare.images = {Image(1, 1, 1)};
  bare.images[0].localTable = {0x111111, 0x222222};
  ASSERT_EQ(Read(bare.Bytes(), frames = {}), S_OK);
  EXPECT_EQ(frames.info.pixelFormat, 8u);
  // Two colours would fit a palette, but no image draws this pixel and it must come back with
  // alpha 0.
  EXPECT_EQ(PixelAt(frames.frames[0], 2, 2), 0u);
  EXPECT_EQ(PixelAt(frames.frames[0], 0, 0), Opaque(0x222222));
}

}  // namespace
