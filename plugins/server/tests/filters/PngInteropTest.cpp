// PNG files of ImageMagick decode as ImageMagick decodes them, and it reads
// our PNG files back with the pixels we wrote.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>

#include "platform/tests/helpers/MissingTool.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/PngExport.h"
#include "plugins/server/tests/helpers/ExportCheck.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"

namespace {

// Each test converts one small seeded picture and compares the results. At 23 pixels a row, 1-bit,
// 2-bit and 4-bit rows end inside a byte, so the padding of packed rows is covered too.
class PngInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolAvailable(kImageMagick)) SKIP_OR_FAIL_WITHOUT("ImageMagick");
    // The density given here is the 72 that later tests expect as xDpi. A failure in SetUp keeps
    // the test body from running on a source that does not exist.
    ASSERT_EQ(RunTool({kImageMagick, "-seed", "5", "-size", "23x9", "plasma:", "-units", "PixelsPerInch", "-density",
                       "72", source()}),
              0);
  }

  std::string source() const { return folder_.Path("plasma.png"); }

  // The reader is released whatever status ImportFile gives, so callers own nothing but the filled
  // image.
  HRESULT Import(const std::string& path, ImportedImage& image) {
    IImportReader* reader = MakeImport(CLSID_PNGImport);
    const HRESULT hr = ImportFile(reader, path, image);
    reader->Release();
    return hr;
  }

  TemporaryFolder folder_;
};

// Options for a grey PNG of the given depth. With keyed set, one pixel is painted black before
// black is made transparent; the order matters, since the plasma itself may hold no black pixel.
std::vector<std::string> Grey(int depth, bool keyed) {
  std::vector<std::string> options = {"-colorspace", "Gray", "-depth", std::to_string(depth)};
  if (keyed) options.insert(options.end(), {"-fill", "black", "-draw", "point 1,1", "-transparent", "black"});
  // Colour type 0 has no alpha channel, so transparency can be stored in such a file only as a key
  // colour.
  options.insert(options.end(), {"-define", "png:color-type=0", "-define", "png:bit-depth=" + std::to_string(depth)});
  return options;
}

// Alpha is 0 in the 6x5 pixels at the top left and full elsewhere, which a key colour or a palette
// entry can express.
const std::vector<std::string> kHole = {"-alpha", "set", "-channel", "A", "-fx", "(i<6&&j<5)?0:1", "+channel"};
// Alpha rises with the column, from 0 at the left to 22/23 at the last of 23 columns, so the
// partial values need a real alpha channel.
const std::vector<std::string> kRamp = {"-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel"};

// The first list is taken by value, so the shared kHole and kRamp stay unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(PngInteropTest, ImageMagickVariantsDecodeAsImageMagickDecodesThem) {
  struct Case {
    std::string name;
    std::vector<std::string> options;
    uint32_t format;
  };
  std::vector<Case> cases;
  for (int depth : {1, 2, 4, 8, 16}) {
    for (bool keyed : {false, true}) {
      // Grey is expected as 7, or as 8 once a key adds transparency: grey4 gives 7 and grey4-key
      // gives 8. At 16 bits both give 9.
      cases.push_back({"grey" + std::to_string(depth) + (keyed ? "-key" : ""), Grey(depth, keyed),
                       depth == 16 ? 9u : (keyed ? 8u : 7u)});
    }
  }
  cases.push_back({"palette1", {"-monochrome", "-define", "png:bit-depth=1", "-define", "png:color-type=3"}, 0});
  // The 2-bit and the 4-bit palette are both expected in format 1, while the 8-bit one below gives
  // 2.
  cases.push_back({"palette2-trns", Join(kHole, {"-colors", "4", "-define", "png:bit-depth=2", "PNG8:"}), 1});
  cases.push_back({"palette4-trns", Join(kHole, {"-colors", "16", "-define", "png:bit-depth=4", "PNG8:"}), 1});
  cases.push_back({"palette8-trns", Join(kHole, {"-colors", "200", "PNG8:"}), 2});
  cases.push_back({"rgb8", {"-depth", "8", "-define", "png:color-type=2"}, 7});
  cases.push_back({"rgb8-key", Join({"-depth", "8"}, Join(kHole, {"-colors", "200", "-define", "png:color-type=2"})), 8});
  cases.push_back({"rgb16-key", Join(kHole, {"-define", "png:color-type=2"}), 9});
  cases.push_back({"grey-alpha8", Join({"-colorspace", "Gray"}, Join(kRamp, {"-define", "png:color-type=4",
                                                                             "-define", "png:bit-depth=8"})), 8});
  cases.push_back({"grey-alpha16", Join({"-colorspace", "Gray"}, Join(kRamp, {"-define", "png:color-type=4",
                                                                              "-define", "png:bit-depth=16"})), 9});
  cases.push_back({"rgba8", Join(kRamp, {"-define", "png:color-type=6", "-define", "png:bit-depth=8"}), 8});
  cases.push_back({"rgba16", Join(kRamp, {"-define", "png:color-type=6", "-define", "png:bit-depth=16"}), 9});
  cases.push_back({"adam7", {"-interlace", "PNG"}, 9});
  cases.push_back({"adam7-palette", {"-interlace", "PNG", "-colors", "40", "PNG8:"}, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.Path(c.name + ".png");
    std::vector<std::string> arguments = {kImageMagick, source()};
    std::string coder;
    for (const std::string& option : c.options) {
      // PNG8: is a prefix of the output name and not an option, so it is held back and put before
      // the path, as in PNG8:/folder/palette8-trns.png. Passed on in its place in the list it
      // would be taken for an input.
      if (option == "PNG8:") {
        coder = option;
      } else {
        arguments.push_back(option);
      }
    }
    arguments.push_back(coder + path);
    ASSERT_EQ(RunTool(arguments), 0);
    ImportedImage image;
    ASSERT_EQ(Import(path, image), S_OK);
    EXPECT_EQ(image.info.pixelFormat, c.format);
    // PNG stores whole pixels per metre: 72 dpi becomes 2835, which is 72.009 dpi when turned
    // back, and the import has to report 72.
    EXPECT_EQ(image.info.xDpi, 72u);
    // Format 9 is compared at 16 bits a sample, as a comparison of bytes would hide errors in the
    // low halves.
    if (c.format == 9) {
      EXPECT_EQ(image.Rgba16(), MagickRgba16(path));
    } else {
      EXPECT_EQ(image.Rgba(), MagickRgba(path));
    }
  }
}

// Both reads use one open reader, and the file is interlaced, so the second read has to go through
// all the passes again from the start.
TEST_F(PngInteropTest, ASecondReadGivesTheSamePixels) {
  const std::string path = folder_.Path("twice.png");
  ASSERT_EQ(RunTool({kImageMagick, source(), "-interlace", "PNG", path}), 0);
  IImportReader* reader = MakeImport(CLSID_PNGImport);
  const std::u16string wide = WidePath(path);
  ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
  ImageInfo info{};
  ASSERT_EQ(reader->GetImageInfo(&info), S_OK);
  // The two buffers start with different contents, so reads that leave pixels unwritten cannot
  // compare as equal.
  std::vector<uint8_t> first(size_t{info.stride} * info.height), second(first.size(), 0xAB);
  ASSERT_EQ(reader->ReadPixels(nullptr, 0, 0, first.data(), static_cast<uint32_t>(first.size()), nullptr), S_OK);
  ASSERT_EQ(reader->ReadPixels(nullptr, 0, 0, second.data(), static_cast<uint32_t>(second.size()), nullptr), S_OK);
  EXPECT_EQ(first, second);
  // A buffer one byte short of stride times height must be refused.
  EXPECT_EQ(reader->ReadPixels(nullptr, 0, 0, second.data(), static_cast<uint32_t>(second.size() - 1), nullptr),
            E_FAIL);
  reader->Close();
  reader->Release();
}

TEST_F(PngInteropTest, OurFilesReadBackEqual) {
  for (uint32_t format : {0u, 1u, 2u, 7u, 8u, 9u}) {
    for (int32_t interlaced : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "format " << format << " interlaced " << interlaced);
      MemorySource source = SeededSource(format, 23, 9, false);
      // Clears the alpha byte of palette entry 1, so the transparency of a palette has to survive
      // the round trip as well.
      if (format <= 2) source.palette[1] &= 0x00FFFFFFu;
      const std::string path =
          folder_.Path("ours-" + std::to_string(format) + "-" + std::to_string(interlaced) + ".png");
      IExportWriter* writer = MakeExport(CLSID_PNGExport);
      ASSERT_EQ(ExportTo(writer, source, path, format, interlaced), S_OK);
      writer->Release();
      ImportedImage expected;
      expected.info = source.info;
      // The source's info describes 32-bit pixels, so format and stride are set anew for the
      // 64-bit cell: 23 pixels of 8 bytes are 184 bytes a row.
      if (format == 9) {
        ImportedImage shown;
        shown.info = source.info;
        shown.info.pixelFormat = 9;
        shown.info.stride = 23 * 8;
        shown.pixels = source.cells.at({9, 0, kAllShownLayers});
        EXPECT_EQ(MagickRgba16(path), shown.Rgba16());
      } else {
        EXPECT_EQ(MagickRgba(path), SourceRgba(source, format));
      }
      ImportedImage image;
      ASSERT_EQ(Import(path, image), S_OK);
      EXPECT_EQ(image.info.xDpi, 72u);
      EXPECT_EQ(image.Rgba(), SourceRgba(source, format == 9 ? 9 : format));
    }
  }
}

// libpng's own decode with the host's screen gamma, palette expanded to RGB.
std::vector<uint8_t> LibpngGammaRgb(const std::string& path, uint32_t* width) {
  FILE* file = std::fopen(path.c_str(), "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Held through a pointer that is set before setjmp and not changed after it. A local object
  // altered between setjmp and longjmp would have an indeterminate value in the error branch.
  std::vector<uint8_t>* rows = new std::vector<uint8_t>();
  // With no error handler given, libpng reports errors by jumping back here. The branch frees
  // everything and returns an empty vector, which cannot equal the pixels of an image.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    delete rows;
    return {};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  double gamma = 0;
  png_get_gAMA(png, info, &gamma);
  // For a file gamma of 1.0 the samples are raised to 1/2.2, so 64 becomes about 136.
  // Transformations must be set before png_read_update_info, which works out the row layout from
  // them.
  png_set_gamma(png, 2.2, gamma);
  png_set_palette_to_rgb(png);
  png_read_update_info(png, info);
  *width = png_get_image_width(png, info);
  const uint32_t height = png_get_image_height(png, info);
  // Three bytes a pixel hold for a palette without transparency; with it, libpng would expand to
  // four.
  rows->resize(size_t{*width} * 3 * height);
  // One pass over the rows suits a file that is not interlaced, like the one the test below makes.
  for (uint32_t y = 0; y < height; ++y) png_read_row(png, rows->data() + size_t{y} * *width * 3, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  std::vector<uint8_t> result = *rows;
  delete rows;
  return result;
}

TEST_F(PngInteropTest, PalettesGetTheGammaCorrectionOfThePixels) {
  const std::string path = folder_.Path("gamma1.png");
  ASSERT_EQ(RunTool({kImageMagick, source(), "-colors", "30", "-set", "gamma", "1.0", "PNG8:" + path}), 0);
  ImportedImage image;
  ASSERT_EQ(Import(path, image), S_OK);
  ASSERT_EQ(image.info.pixelFormat, 2u);
  uint32_t width = 0;
  const std::vector<uint8_t> expected = LibpngGammaRgb(path, &width);
  ASSERT_EQ(width, image.info.width);
  std::vector<uint8_t> ours;
  const std::vector<uint8_t> rgba = image.Rgba();
  // Drops the alpha byte of each pixel to match the RGB rows of LibpngGammaRgb.
  for (size_t n = 0; n < rgba.size(); n += 4) ours.insert(ours.end(), {rgba[n], rgba[n + 1], rgba[n + 2]});
  EXPECT_EQ(ours, expected);
  // If neither side had corrected anything, the comparison above would pass too; the difference
  // from ImageMagick's pixels shows that a correction took place.
  EXPECT_NE(image.Rgba(), MagickRgba(path)) << "a file gamma of 1.0 must brighten the palette";
}

}  // namespace
