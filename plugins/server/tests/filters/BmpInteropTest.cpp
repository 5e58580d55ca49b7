// BMP files of ImageMagick and ffmpeg decode as the tools decode them, and
// the tools read our files back with the pixels we wrote.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/tests/helpers/MissingTool.h"
#include "plugins/server/filters/BmpExport.h"
#include "plugins/server/filters/BmpHeaders.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExportCheck.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"

namespace {

// Checks the BMP import and export against ImageMagick and ffmpeg by comparing RGBA pixels. SetUp
// makes one small picture; the import tests let a tool turn it into a BMP and compare what Import
// returns with the tool's own reading. The export test goes the other way, from generated sources
// to files that the tools and our import read back. Headers are also copied out of the raw file at
// offsets 0 and 14, to check fields that the pixels do not show.
class BmpInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolAvailable(kImageMagick)) SKIP_OR_FAIL_WITHOUT("ImageMagick");
    // The fixed seed keeps the picture the same from run to run. At 23 pixels a 24-bit row has 69
    // bytes and needs three of padding, and the density of 72 is what the import is expected to
    // report later.
    ASSERT_EQ(RunTool({kImageMagick, "-seed", "5", "-size", "23x9", "plasma:", "-units", "PixelsPerInch", "-density", "72",
                       folder_.Path("plasma.png")}), 0);
  }

  HRESULT Import(const std::string& path, ImportedImage& image) {
    IImportReader* reader = MakeImport(CLSID_BMPImport);
    const HRESULT hr = ImportFile(reader, path, image);
    reader->Release();
    return hr;
  }

  TemporaryFolder folder_;
};

TEST_F(BmpInteropTest, ImageMagickFilesDecodeAsImageMagickDecodesThem) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* coder;
    uint32_t bits;
  };
  const Case cases[] = {
      {"bmp3-1", {"-monochrome"}, "BMP3:", 1},
      {"bmp3-4", {"-colors", "16"}, "BMP3:", 4},
      {"bmp3-8", {"-colors", "200"}, "BMP3:", 8},
      {"bmp3-24", {"-type", "TrueColor"}, "BMP3:", 24},
      {"bmp3-32", {"-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel", "-type", "TrueColorAlpha", "-define",
                   "bmp3:alpha=true"},
       "BMP3:", 32},
      {"bmp3-rle8", {"-colors", "200", "-compress", "RLE"}, "BMP3:", 8},
      {"bmp-palette", {"-colors", "200"}, "BMP:", 8},
      {"bmp-24", {"-type", "TrueColor"}, "BMP:", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.Path(std::string(c.name) + ".bmp");
    std::vector<std::string> arguments = {kImageMagick, folder_.Path("plasma.png")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // The prefix before the path chooses ImageMagick's BMP coder, which the extension alone could
    // not do, as all these files end in .bmp.
    arguments.push_back(c.coder + path);
    ASSERT_EQ(RunTool(arguments), 0);
    const std::vector<uint8_t> file = ReadWholeFile(path);
    // The file header of 14 bytes and the information header of 40 must be there before the copy
    // below reads them.
    ASSERT_GE(file.size(), 54u);
    BmpInfoHeader header;
    std::memcpy(&header, file.data() + 14, sizeof(header));
    const uint32_t bits = header.bitCount;
    // Makes sure the tool really wrote the depth this case is meant for; otherwise the comparison
    // might pass on another one.
    ASSERT_EQ(bits, c.bits);
    ImportedImage image;
    ASSERT_EQ(Import(path, image), S_OK);
    // The reference is ImageMagick's reading of the finished BMP and not the original picture,
    // since reducing the colours has already changed the pixels.
    EXPECT_EQ(image.Rgba(), MagickRgba(path));
    EXPECT_EQ(image.info.xDpi, 72u);
  }
}

TEST_F(BmpInteropTest, FfmpegFilesDecodeAsFfmpegDecodesThem) {
  if (!ToolAvailable("ffmpeg")) SKIP_OR_FAIL_WITHOUT("ffmpeg");
  for (const char* format : {"monob", "pal8", "rgb555le", "bgr24", "bgra"}) {
    SCOPED_TRACE(format);
    const std::string path = folder_.Path(std::string("ff-") + format + ".bmp");
    ASSERT_EQ(RunTool({"ffmpeg", "-v", "error", "-y", "-i", folder_.Path("plasma.png"), "-frames:v", "1", "-pix_fmt",
                       format, path}),
              0);
    ImportedImage image;
    ASSERT_EQ(Import(path, image), S_OK);
    std::vector<uint8_t> expected = FfmpegRgba(path);
    // ffmpeg's 16-bit and 32-bit BI_RGB files carry no alpha; it shows them opaque as the host does.
    if (std::string(format) == "rgb555le") {
      EXPECT_NE(image.info.flags & 0x10, 0u);
    }
    EXPECT_EQ(image.Rgba(), expected);
  }
}

TEST_F(BmpInteropTest, TopDownFilesComeOutTheRightWayUp) {
  const std::string bottomUp = folder_.Path("bottom-up.bmp");
  ASSERT_EQ(RunTool({kImageMagick, folder_.Path("plasma.png"), "-type", "TrueColor", "BMP3:" + bottomUp}), 0);
  std::vector<uint8_t> file = ReadWholeFile(bottomUp);
  BmpInfoHeader header;
  std::memcpy(&header, file.data() + 14, sizeof(header));
  // Rows are padded to four bytes: 23 * 3 = 69 becomes 72. The height is still positive here,
  // which the loop below relies on.
  const uint32_t stride = (header.width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> flipped(file.begin(), file.begin() + 54);
  // Copies whole padded rows from last to first behind the 54 header bytes. Together with the
  // negated height below this describes the same picture, so ImageMagick's reading of the
  // unflipped file can serve as the reference.
  for (int32_t y = header.height - 1; y >= 0; --y) {
    flipped.insert(flipped.end(), file.begin() + 54 + y * stride, file.begin() + 54 + (y + 1) * stride);
  }
  header.height = -header.height;
  std::memcpy(flipped.data() + 14, &header, sizeof(header));
  const std::string topDown = folder_.Path("top-down.bmp");
  WriteWholeFile(topDown, flipped);
  ImportedImage image;
  ASSERT_EQ(Import(topDown, image), S_OK);
  EXPECT_EQ(image.Rgba(), MagickRgba(bottomUp));
}

TEST_F(BmpInteropTest, OurFilesReadBackEqualInBothTools) {
  const bool haveFfmpeg = ToolAvailable("ffmpeg");
  for (uint32_t format : {0u, 1u, 2u, 6u, 7u, 8u}) {
    for (int32_t rle : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "format " << format << " rle " << rle);
      MemorySource source = SeededSource(format, 23, 9, true);
      const std::string path = folder_.Path("ours-" + std::to_string(format) + "-" + std::to_string(rle) + ".bmp");
      IExportWriter* writer = MakeExport(CLSID_BMPExport);
      ASSERT_EQ(ExportTo(writer, source, path, format, rle), S_OK);
      writer->Release();
      // Parameter 2 asks for 256 colours; a depth never gets more than it can index.
      if (format <= 2) {
        // Formats 0 to 2 are the ones with a palette, and the writer must ask the source for it
        // once in the whole export.
        ASSERT_EQ(source.paletteRequests.size(), 1u);
        EXPECT_EQ(source.paletteRequests[0].colorsWanted, format == 0 ? 2u : format == 1 ? 16u : 256u);
      }
      const std::vector<uint8_t> file = ReadWholeFile(path);
      BmpFileHeader fileHeader;
      BmpInfoHeader header;
      std::memcpy(&fileHeader, file.data(), sizeof(fileHeader));
      std::memcpy(&header, file.data() + 14, sizeof(header));
      const uint32_t fileSize = fileHeader.size, offBits = fileHeader.offBits, colors = header.clrUsed;
      const uint32_t compression = header.compression;
      const int32_t perMetre = header.xPelsPerMeter;
      EXPECT_EQ(fileSize, file.size());
      // The pixels follow the headers and four bytes for each colour used: 256 colours give 54 +
      // 1024 = 1078, and a file without a palette starts them at 54.
      EXPECT_EQ(offBits, 54 + 4 * colors);
      // 72 pixels an inch are 72 / 0.0254 = 2834.6 a metre, rounded to 2835.
      EXPECT_EQ(perMetre, 2835);
      // The request for run-length coding takes effect in formats 1 and 2; in the others the file
      // stays uncompressed and the export still succeeds.
      EXPECT_EQ(compression, rle && (format == 1 || format == 2) ? (format == 1 ? kBiRle4 : kBiRle8) : kBiRgb);
      const std::vector<uint8_t> expected = SourceRgba(source, format);
      EXPECT_EQ(MagickRgba(path), expected);
      if (haveFfmpeg) {
        EXPECT_EQ(FfmpegRgba(path), expected);
      }
      ImportedImage image;
      ASSERT_EQ(Import(path, image), S_OK);
      // Our import is held to the same pixels as the tools, so an error that our writer and reader
      // shared would still show in the comparison with ImageMagick.
      EXPECT_EQ(image.Rgba(), expected);
    }
  }
}

}  // namespace
