// The LZW encoder's data decodes to its pixels in gifsicle, ImageMagick and
// our import, across code sizes and table resets, and never passes the
// capacity it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/GifLzwEncoder.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/GifBuilder.h"
#include "plugins/server/tests/helpers/ImportedFrames.h"

namespace {

std::vector<uint8_t> Encoded(const std::vector<uint8_t>& pixels, uint32_t codeSize) {
  std::vector<uint8_t> out(pixels.size() * 2 + 100);
  size_t length = out.size();
  GifLzwEncoder encoder;
  EXPECT_EQ(encoder.Encode(pixels.data(), pixels.size(), codeSize, out.data(), &length), kGifLzwOk);
  out.resize(length);
  out.push_back(0);
  return out;
}

GifBuilder OneImage(uint16_t side, uint32_t codeSize, const std::vector<uint8_t>& pixels) {
  GifBuilder gif;
  gif.width = gif.height = side;
  gif.globalTable.resize(size_t{1} << codeSize);
  for (size_t n = 0; n < gif.globalTable.size(); ++n) gif.globalTable[n] = static_cast<uint32_t>(n * 0x010307);
  GifBuilderImage image;
  image.width = image.height = side;
  image.codeSize = static_cast<uint8_t>(codeSize);
  image.data = Encoded(pixels, codeSize);
  gif.images = {image};
  return gif;
}

// Frame 0 of the file written at path, as our import reads it.
std::vector<uint8_t> ImportedRgba(const GifBuilder& gif, const std::string& path) {
  WriteWholeFile(path, gif.Bytes());
  IImportReader* reader = MakeImport(CLSID_GIFImport);
  ImportedFrames frames;
  const HRESULT read = ImportAllFrames(reader, path, frames);
  reader->Release();
  EXPECT_EQ(read, S_OK);
  return read == S_OK && !frames.frames.empty() ? frames.frames[0].Rgba() : std::vector<uint8_t>();
}

TEST(GifLzwTest, NoiseAndFlatImagesDecodeEverywhere) {
  const bool tools = ToolAvailable(kImageMagick) && ToolAvailable("gifsicle", "--version");
  TemporaryFolder folder;
  uint32_t seed = 1;
  for (uint16_t side : {1, 7, 64, 512}) {
    for (uint32_t codeSize = 2; codeSize <= 8; ++codeSize) {
      for (bool noise : {true, false}) {
        SCOPED_TRACE(testing::Message() << side << " px, code size " << codeSize << (noise ? " noise" : " flat"));
        std::vector<uint8_t> pixels(size_t{side} * side, static_cast<uint8_t>((1u << codeSize) - 1));
        if (noise) {
          for (uint8_t& p : pixels) p = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16 & ((1u << codeSize) - 1));
        }
        const GifBuilder gif = OneImage(side, codeSize, pixels);
        const std::string path = folder.Path("lzw.gif");
        const std::vector<uint8_t> ours = ImportedRgba(gif, path);
        std::vector<uint8_t> expected;
        for (uint8_t p : pixels) {
          const uint32_t rgb = gif.globalTable[p];
          expected.insert(expected.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255});
        }
        EXPECT_EQ(ours, expected);
        if (!tools || (side == 512 && !noise)) continue;
        EXPECT_EQ(MagickRgba(path), expected);
        EXPECT_EQ(RunTool({"gifsicle", "--no-warnings", "--careful", path, "-o", folder.Path("copy.gif")}), 0);
        EXPECT_EQ(MagickRgba(folder.Path("copy.gif")), expected);
      }
    }
  }
}

// Where a pixel may take either of two values, the data decodes to one of
// them at every position, across table resets, and codes the runs the
// alternates allow in fewer bytes.
TEST(GifLzwTest, AlternatesDecodeToEitherValue) {
  TemporaryFolder folder;
  uint32_t seed = 7;
  for (uint16_t side : {16, 512}) {
    for (uint32_t codeSize : {2u, 8u}) {
      SCOPED_TRACE(testing::Message() << side << " px, code size " << codeSize);
      const auto top = static_cast<uint8_t>((1u << codeSize) - 1);
      // Runs of the top value with holes that may be 0 or the run's value,
      // and between the runs noise of the same few values with no choice.
      std::vector<uint8_t> pixels(size_t{side} * side), alternates(pixels.size());
      for (size_t n = 0; n < pixels.size(); ++n) {
        seed = seed * 1103515245u + 12345u;
        const bool run = (n / 37) % 2 == 0;
        const uint8_t few[3] = {0, 1, top};
        pixels[n] = run ? ((seed >> 16) % 3 == 0 ? 0 : top) : few[(seed >> 16) % 3];
        alternates[n] = run && pixels[n] == 0 ? top : pixels[n];
      }
      std::vector<uint8_t> plain(pixels.size() * 2 + 100), either(plain.size());
      size_t plainLength = plain.size(), eitherLength = either.size();
      GifLzwEncoder encoder;
      ASSERT_EQ(encoder.Encode(pixels.data(), pixels.size(), codeSize, plain.data(), &plainLength), kGifLzwOk);
      ASSERT_EQ(encoder.Encode(pixels.data(), pixels.size(), codeSize, either.data(), &eitherLength,
                               alternates.data()),
                kGifLzwOk);
      EXPECT_LT(eitherLength, plainLength);
      GifBuilder gif = OneImage(side, codeSize, pixels);
      either.resize(eitherLength);
      either.push_back(0);
      gif.images[0].data = either;
      const std::vector<uint8_t> rgba = ImportedRgba(gif, folder.Path("either.gif"));
      ASSERT_EQ(rgba.size(), pixels.size() * 4);
      size_t wrong = 0;
      for (size_t n = 0; n < pixels.size(); ++n) {
        const uint32_t shown = uint32_t{rgba[n * 4]} << 16 | uint32_t{rgba[n * 4 + 1]} << 8 | rgba[n * 4 + 2];
        if (shown != (gif.globalTable[pixels[n]] & 0xFFFFFF) && shown != (gif.globalTable[alternates[n]] & 0xFFFFFF)) {
          ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

TEST(GifLzwTest, TheOutputStaysInsideItsCapacity) {
  // Clear, one pixel and end take 27 bits at code size 8: four bytes and the length byte.
  const uint8_t pixel = 200;
  uint8_t out[5];
  for (size_t capacity : {size_t{0}, size_t{4}, size_t{5}}) {
    SCOPED_TRACE(capacity);
    size_t length = capacity;
    GifLzwEncoder encoder;
    EXPECT_EQ(encoder.Encode(&pixel, 1, 8, out, &length), capacity == 5 ? kGifLzwOk : kGifLzwFull);
    EXPECT_LE(length, capacity);
  }
  std::vector<uint8_t> noise(4096);
  for (size_t n = 0; n < noise.size(); ++n) noise[n] = static_cast<uint8_t>(n * 2654435761u >> 13);
  std::vector<uint8_t> small(1000);
  size_t length = small.size();
  GifLzwEncoder encoder;
  EXPECT_EQ(encoder.Encode(noise.data(), noise.size(), 8, small.data(), &length), kGifLzwFull);
  EXPECT_LE(length, small.size());
}

}  // namespace
