// PSD files of ImageMagick: every layer equals ImageMagick's layer image
// placed at its offset on a transparent canvas, CMYK files in the colours
// ImageMagick shows for them, and files without layers give their merged
// image.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"
#include "plugins/server/tests/helpers/ProgressSinks.h"
#include "plugins/server/tests/helpers/PsdLayout.h"

namespace {

// Must match the 40x30 of the plasma in SetUp, since OnCanvas lays layers out on a canvas of this
// size.
constexpr uint32_t kWidth = 40;
constexpr uint32_t kHeight = 30;

// The offset is signed, as a layer may start left of or above the canvas. Empty samples mean that
// the conversion failed.
struct MagickImage {
  uint32_t width = 0, height = 0;
  int32_t x = 0, y = 0;
  std::vector<uint16_t> samples;  // 4 a pixel, RGBA
};

// Index 0 is the merged image of a PSD file, and its layers start at 1. The helper files are named
// after the path alone, so a later call for the same file overwrites them.
MagickImage MagickImageOf(const std::string& path, uint32_t image) {
  const std::string source = path + "[" + std::to_string(image) + "]";
  MagickImage out;
  const std::string geometry = path + ".geometry";
  // The offsets are printed with a sign, as in 20 5 -4 +27, which the stream reads straight into
  // the signed fields.
  RunTool({"identify-im6.q16", "-format", "%w %h %X %Y", source}, geometry);
  std::ifstream in(geometry);
  in >> out.width >> out.height >> out.x >> out.y;
  const std::string raw = path + ".raw";
  if (RunTool({kImageMagick, source, "-depth", "16", "-endian", "LSB", "rgba:" + raw}) != 0) return out;
  const std::vector<uint8_t> bytes = ReadWholeFile(raw);
  out.samples.resize(bytes.size() / 2);
  // The samples were asked for with the low byte first, so the bytes 0x34 0x12 make 0x1234.
  for (size_t n = 0; n < out.samples.size(); ++n) out.samples[n] = static_cast<uint16_t>(bytes[n * 2] | bytes[n * 2 + 1] << 8);
  return out;
}

// Samples of an 8-bit file compared at 8 bits: ImageMagick works out a CMYK
// file's colours at 16 bits, the filter at the file's depth.
std::vector<uint16_t> AtDepth(std::vector<uint16_t> samples, bool eightBits) {
  if (eightBits) {
    // An 8-bit value v is v * 257 at 16 bits. Adding 128 rounds to the nearest: 1000 gives 1128 /
    // 257 = 4, where plain division would give 3.
    for (uint16_t& sample : samples) sample = static_cast<uint16_t>((sample + 128) / 257);
  }
  return samples;
}

// Pixels outside the canvas are dropped and those the layer does not cover stay zero, which is
// transparent. A 20x5 layer at (-4, 27) fills columns 0 to 15 of rows 27 to 29.
std::vector<uint16_t> OnCanvas(const MagickImage& layer, const std::vector<uint16_t>& rgba) {
  std::vector<uint16_t> canvas(size_t{kWidth} * kHeight * 4, 0);
  for (uint32_t y = 0; y < layer.height; ++y) {
    for (uint32_t x = 0; x < layer.width; ++x) {
      // Signed 64-bit sums keep a negative position negative; in unsigned arithmetic it would wrap
      // round to a huge column.
      const int64_t cx = layer.x + int64_t{x}, cy = layer.y + int64_t{y};
      if (cx < 0 || cy < 0 || cx >= kWidth || cy >= kHeight) continue;
      std::copy_n(rgba.begin() + static_cast<long>((size_t{y} * layer.width + x) * 4), 4,
                  canvas.begin() + static_cast<long>((static_cast<size_t>(cy) * kWidth + static_cast<size_t>(cx)) * 4));
    }
  }
  return canvas;
}

// Every layer of a file, read the way the host reads them.
HRESULT ImportLayers(const std::string& path, ImageInfo& info, std::vector<ImportedImage>& layers) {
  IImportReader* reader = MakeImport(CLSID_PSDImport);
  const std::u16string wide = WidePath(path);
  HRESULT hr = reader->Open(wide.c_str());
  if (SUCCEEDED(hr)) hr = reader->GetImageInfo(&info);
  ProgressSinkAnswering sink(S_OK);
  // Stops at the first failing layer, which is still added to the list, so the layers are complete
  // only when the result is a success.
  for (uint32_t n = 0; SUCCEEDED(hr) && n < info.layerCount; ++n) {
    ImportedImage layer;
    layer.info = info;
    // Filled with a marker, so pixels that the reader leaves unwritten differ from the expected
    // transparent ones.
    layer.pixels.assign(size_t{info.stride} * info.height, 0xCD);
    layer.palette.assign(info.paletteEntries, 0);
    // The image is named by frame 0 and layer n. Formats without a palette pass null for it.
    hr = reader->ReadPixels(&sink, 0, n, layer.pixels.data(), static_cast<uint32_t>(layer.pixels.size()),
                            layer.palette.empty() ? nullptr : layer.palette.data());
    layers.push_back(layer);
  }
  reader->Close();
  reader->Release();
  return hr;
}

// ImageMagick's file of inverted inks with a black plate, and the colours
// ImageMagick shows for it: each colour times black, not less the ink of black.
TEST(PsdCmykFixtureTest, ColoursAreTheInvertedInksTimesBlack) {
  // Compares with stored pixels and runs no tool, so it stands outside the fixture below, which
  // skips its tests without ImageMagick.
  ImageInfo info{};
  std::vector<ImportedImage> ours;
  ASSERT_EQ(ImportLayers(CORV_TEST_DATA_DIR "/cmyk-inverted-ink.psd", info, ours), S_OK);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(ours[0].Rgba(), ReadWholeFile(CORV_TEST_DATA_DIR "/cmyk-inverted-ink.rgba"));
}

class PsdInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolAvailable(kImageMagick)) GTEST_SKIP() << "ImageMagick is not installed";
    ASSERT_EQ(RunTool({kImageMagick, "-seed", "5", "-size", "40x30", "plasma:", source()}), 0);
  }
  std::string source() const { return folder_.Path("plasma.png"); }
  // Converts the plasma with the options into a PSD file and returns its path. EXPECT is used
  // because the ASSERT macros need a function returning void; a failed conversion is recorded and
  // the path returned all the same.
  std::string Make(const std::string& name, const std::vector<std::string>& options) {
    const std::string path = folder_.Path(name + ".psd");
    std::vector<std::string> arguments = {kImageMagick, source()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(path);
    EXPECT_EQ(RunTool(arguments), 0);
    return path;
  }

  TemporaryFolder folder_;
};

TEST_F(PsdInteropTest, EveryLayerEqualsImageMagicksLayerOnACanvas) {
  const std::vector<std::string> ramp = {"-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel"};
  // Two layers after the plasma: a half transparent red one wholly inside the canvas, and a blue
  // one that sticks out at the left and the bottom, to test the clipping.
  const std::vector<std::string> layers = {
      "(", "-size", "10x8", "xc:red", "-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel",
      "-repage", "+5+3", ")", "(", "-size", "20x5", "xc:blue", "-repage", "-4+27", ")"};
  struct Case {
    std::string name;
    std::vector<std::string> options;
    uint32_t format;
    uint32_t layerCount;
  };
  std::vector<Case> cases;
  for (int depth : {8, 16}) {
    const std::string d = std::to_string(depth);
    const uint32_t format = depth == 8 ? 8 : 9;
    for (bool raw : {false, true}) {
      // ImageMagick's own choice at 8 bits is ZIP, which the filter refuses.
      std::vector<std::string> base = {"-depth", d, "-compress", raw ? "None" : "RLE"};
      const std::string suffix = d + (raw ? "-raw" : "-rle");
      // Appends the case's own options to a copy of the base, so depth and compression come first
      // and the base serves the next case unchanged.
      auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = base;
        all.insert(all.end(), more.begin(), more.end());
        return all;
      };
      // A picture without extra layers is still expected to carry one layer, not just the merged
      // image.
      cases.push_back({"rgb" + suffix, base, format, 1});
      cases.push_back({"rgba" + suffix, with(ramp), format, 1});
      cases.push_back({"grey" + suffix, with({"-colorspace", "Gray"}), format, 1});
      cases.push_back({"cmyk" + suffix, with({"-colorspace", "CMYK"}), format, 1});
      // The first image is the merged one; the other two are the layers.
      cases.push_back({"layers" + suffix, with(layers), format, 2});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Make(c.name, c.options);
    ImageInfo info{};
    std::vector<ImportedImage> ours;
    ASSERT_EQ(ImportLayers(path, info, ours), S_OK);
    EXPECT_EQ(info.pixelFormat, c.format);
    ASSERT_EQ(info.layerCount, c.layerCount);
    const bool eightBits = c.format == 8;
    for (uint32_t n = 0; n < info.layerCount; ++n) {
      SCOPED_TRACE(n);
      // Layer n of the import is image n + 1 of ImageMagick, because its image 0 is the merged
      // one.
      const MagickImage layer = MagickImageOf(path, n + 1);
      ASSERT_FALSE(layer.samples.empty());
      // The import gives canvas-sized layers, so ImageMagick's smaller image is placed at its
      // offset first. Both sides are then rounded alike for 8-bit files.
      EXPECT_EQ(AtDepth(ours[n].Rgba16(), eightBits), AtDepth(OnCanvas(layer, layer.samples), eightBits));
    }
  }
}

// ImageMagick writes indexed files with 16-bit samples under an 8-bit
// header (and refuses to read them), so the indexed file is a grey one with
// a colour table put in.
TEST_F(PsdInteropTest, IndexedFilesGiveTheirIndicesAndColourTable) {
  for (const char* compression : {"RLE", "None"}) {
    SCOPED_TRACE(compression);
    const std::string grey = Make(std::string("grey-") + compression,
                                  {"-depth", "8", "-colorspace", "Gray", "-compress", compression});
    // A layer section of length 0 leaves the merged image as the one picture to read. Colour mode
    // 2, set next at offset 24 of the header, marks the file as indexed.
    std::vector<uint8_t> bytes = WithLayerSection(ReadWholeFile(grey), {0, 0, 0, 0});
    PsdPut16(bytes, 24, 2);
    // The table is a 4-byte length followed by 256 reds, 256 greens and 256 blues. Entry 200
    // becomes (200, 55, 100); as the planes differ, mixing them up would show.
    std::vector<uint8_t> table(4 + 768);
    PsdPut32(table, 0, 768);
    for (uint32_t n = 0; n < 256; ++n) {
      table[4 + n] = static_cast<uint8_t>(n);
      table[4 + 256 + n] = static_cast<uint8_t>(255 - n);
      table[4 + 512 + n] = static_cast<uint8_t>(n / 2);
    }
    // Takes out the 4-byte length of the grey file's empty colour data, right after the 26-byte
    // header, and puts the table with its own length there.
    bytes.erase(bytes.begin() + 26, bytes.begin() + 30);
    bytes.insert(bytes.begin() + 26, table.begin(), table.end());
    const std::string path = folder_.Path(std::string("indexed-") + compression + ".psd");
    WriteWholeFile(path, bytes);
    ImageInfo info{};
    std::vector<ImportedImage> ours;
    ASSERT_EQ(ImportLayers(path, info, ours), S_OK);
    EXPECT_EQ(info.pixelFormat, 2u);
    EXPECT_EQ(info.paletteEntries, 256u);
    ASSERT_EQ(info.layerCount, 1u);
    std::vector<uint8_t> expected;
    const std::vector<uint16_t> merged = MagickImageOf(grey, 0).samples;
    for (size_t n = 0; n < merged.size(); n += 4) {
      // The grey value is the index in the patched file. Dividing by 257 gives back the byte:
      // 0x8080 becomes 128, whose colour is (128, 127, 64).
      const auto v = static_cast<uint8_t>(merged[n] / 257);
      expected.insert(expected.end(), {v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2), 255});
    }
    EXPECT_EQ(ours[0].Rgba(), expected);
  }
}

TEST_F(PsdInteropTest, WithoutLayersTheMergedImageIsTheLayer) {
  struct Case {
    std::string name;
    std::vector<std::string> options;
    std::vector<uint8_t> section;
  };
  // Three ways to have no layers: a section of length 0, a section holding a layer info of length
  // 0, and a layer info of 2 bytes whose layer count is 0.
  const std::vector<uint8_t> none = {0, 0, 0, 0}, emptyInfo = {0, 0, 0, 4, 0, 0, 0, 0};
  const std::vector<uint8_t> noLayers = {0, 0, 0, 6, 0, 0, 0, 2, 0, 0};
  const std::vector<Case> cases = {
      {"rgb8-none", {"-depth", "8", "-compress", "RLE"}, none},
      {"rgb16-empty", {"-depth", "16", "-compress", "RLE"}, emptyInfo},
      {"grey8-count0", {"-depth", "8", "-colorspace", "Gray", "-compress", "RLE"}, noLayers},
      {"cmyk8-raw-none", {"-depth", "8", "-colorspace", "CMYK", "-compress", "None"}, none},
      {"cmyk16-none", {"-depth", "16", "-colorspace", "CMYK", "-compress", "RLE"}, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string layered = Make(c.name + "-layered", c.options);
    const std::string path = folder_.Path(c.name + ".psd");
    WriteWholeFile(path, WithLayerSection(ReadWholeFile(layered), c.section));
    ImageInfo info{};
    std::vector<ImportedImage> ours;
    ASSERT_EQ(ImportLayers(path, info, ours), S_OK);
    ASSERT_EQ(info.layerCount, 1u);
    const bool eightBits = info.pixelFormat == 8;
    // The expected pixels come from the merged image of the file before its layers were removed.
    // It has the size of the canvas, so it needs no placing.
    EXPECT_EQ(AtDepth(ours[0].Rgba16(), eightBits), AtDepth(MagickImageOf(layered, 0).samples, eightBits));
  }
}

// Content that is valid but not supported must answer E_NOTIMPL, apart from the E_FAIL of damaged
// files. Compression codes 2 and 3 belong here, while the unknown code 4 counts as damage.
TEST_F(PsdInteropTest, RefusedContentAnswersNotImplemented) {
  const std::vector<uint8_t> rgb = ReadWholeFile(Make("rgb", {"-depth", "8", "-compress", "RLE"}));
  const PsdLayout layout = ReadPsdLayout(rgb);
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
  };
  // Offset 22 of the header is the depth and 24 the colour mode. The two zip cases change just the
  // compression code of one channel.
  const std::vector<Case> cases = {
      {"bitmap mode", 24, 0}, {"Lab mode", 24, 9}, {"multichannel", 24, 7}, {"depth 1", 22, 1},
      {"depth 32", 22, 32},   {"zip channel", layout.channelData[1], 2}, {"zip with prediction", layout.channelData[0], 3},
  };
  // The first file is one ImageMagick itself packs with ZIP; the others are patched copies of the
  // RLE file.
  std::vector<std::string> paths = {Make("zip", {"-depth", "8"})};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = rgb;
    PsdPut16(bytes, c.at, c.value);
    paths.push_back(folder_.Path(std::string(c.name) + ".psd"));
    WriteWholeFile(paths.back(), bytes);
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ImportedImage image;
    IImportReader* reader = MakeImport(CLSID_PSDImport);
    EXPECT_EQ(ImportFile(reader, path, image), E_NOTIMPL);
    reader->Release();
  }
}

// One reader goes through a cancelled read and three wrong calls without being reopened, and must
// then still deliver the layer.
TEST_F(PsdInteropTest, ACancelFailsTheReadAndTheNextReadWorks) {
  const std::string path = Make("layers", {"-depth", "8", "-compress", "RLE"});
  IImportReader* reader = MakeImport(CLSID_PSDImport);
  const std::u16string wide = WidePath(path);
  ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
  ImageInfo info{};
  ASSERT_EQ(reader->GetImageInfo(&info), S_OK);
  std::vector<uint8_t> first(size_t{info.stride} * info.height), second(first.size());
  ProgressSinkAnswering stop(E_ABORT), goOn(S_OK);
  const auto size = static_cast<uint32_t>(first.size());
  // The sink's E_ABORT ends the read, but the caller gets E_FAIL.
  EXPECT_EQ(reader->ReadPixels(&stop, 0, 0, first.data(), size, nullptr), E_FAIL);
  EXPECT_EQ(reader->ReadPixels(&goOn, 0, 0, first.data(), size - 1, nullptr), E_FAIL);
  // The file has one layer, so index 1 is out of range. A bad index or a null buffer is an invalid
  // argument, while the short buffer above is a failure.
  EXPECT_EQ(reader->ReadPixels(&goOn, 0, 1, first.data(), size, nullptr), E_INVALIDARG);
  EXPECT_EQ(reader->ReadPixels(&goOn, 0, 0, nullptr, size, nullptr), E_INVALIDARG);
  ASSERT_EQ(reader->ReadPixels(&goOn, 0, 0, first.data(), size, nullptr), S_OK);
  // Reading without a sink must give the same pixels as reading with one.
  ASSERT_EQ(reader->ReadPixels(nullptr, 0, 0, second.data(), size, nullptr), S_OK);
  EXPECT_EQ(first, second);
  reader->Close();
  reader->Release();
}

}  // namespace
