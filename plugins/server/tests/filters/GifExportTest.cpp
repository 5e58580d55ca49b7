// Our GIF files, still and animated, read back through our import, through
// ImageMagick and through gifsicle with the pixels, delays and loop counts
// written; a failed write leaves the target as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/GifExport.h"
#include "plugins/server/tests/helpers/ExportCheck.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedFrames.h"

namespace {

// Writes GIF files from images held in memory and checks that decoding them gives the same pixels,
// delays and play counts. IndexedSource turns top-down index frames into the source the writer
// reads, Export runs the writer over it, and ExpectFrames decodes the file and compares each frame
// with ExpectedRgba. Where the outside tools are installed, ImageMagick's decode is held against
// the same expectation and gifsicle reports on the file's structure. The 40 x 30 size is built
// into the source, the noise and the comparison, so an image of another size needs its own check.
constexpr uint32_t kWidth = 40;
constexpr uint32_t kHeight = 30;
constexpr const char* kGifsicle = "gifsicle";

// Entry 0 is the transparent one; the others are opaque and distinct.
std::vector<uint32_t> TestPalette(uint32_t colors) {
  std::vector<uint32_t> palette{0};
  // Entry 1 is 0xFF255B01: red 37, green 91, blue 1. Blue is n itself, which keeps the entries
  // distinct up to 255; a larger n would spill into green.
  for (uint32_t n = 1; n < colors; ++n) palette.push_back(0xFF000000u | (n * 37 & 0xFF) << 16 | (n * 91 & 0xFF) << 8 | n);
  return palette;
}

// Frames of 8-bit indices, rows bottom-up as the host gives them.
MemorySource IndexedSource(const std::vector<std::vector<uint8_t>>& topDownFrames, uint32_t colors,
                           const std::vector<int64_t>& delaysNs) {
  MemorySource source;
  source.info.pixelFormat = 2;
  source.info.width = kWidth;
  source.info.height = kHeight;
  source.info.frameCount = static_cast<uint32_t>(topDownFrames.size());
  source.info.layerCount = 1;
  source.info.version = 1;
  source.info.stride = static_cast<uint32_t>(RowStride(kWidth, 8));
  source.info.flags = topDownFrames.size() > 1 ? uint32_t{kImageIsAnimation} : 0u;
  source.palette = TestPalette(colors);
  for (uint32_t f = 0; f < topDownFrames.size(); ++f) {
    std::vector<uint8_t> cell(size_t{source.info.stride} * kHeight, 0);
    for (uint32_t y = 0; y < kHeight; ++y) {
      // Turns the picture upside down: row 0 goes to row 29 of the cell, at byte 29 * 40 = 1160
      // when the stride is 40.
      std::copy_n(topDownFrames[f].begin() + static_cast<std::ptrdiff_t>(y * kWidth), kWidth,
                  cell.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * source.info.stride));
    }
    // ExpectedRgba looks a frame up by this same key, and AFailedWriteLeavesTheTargetAsItWas
    // erases one by it to make a frame's pixels missing.
    source.cells[{2, f, kAllShownLayers}] = cell;
    FrameInfo frame{};
    // Frames beyond the end of delaysNs get a delay of 0, so an empty list serves for stills.
    frame.delayNs = f < delaysNs.size() ? delaysNs[f] : 0;
    source.frames.push_back(frame);
  }
  return source;
}

// Takes the source's pixels through the same Rgba and ClearTransparent steps as a decoded frame,
// so both sides of a comparison are prepared alike. A frame without a cell makes at() throw.
std::vector<uint8_t> ExpectedRgba(const MemorySource& source, uint32_t frame) {
  ImportedImage image;
  image.info = source.info;
  image.pixels = source.cells.at({2, frame, kAllShownLayers});
  image.palette = source.palette;
  return ClearTransparent(image.Rgba());
}

std::vector<uint8_t> Noise(uint32_t colors, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(size_t{kWidth} * kHeight);
  // Gives 1 to colors - 1, never 0, so the transparent entry stays unused. colors must be at least
  // 2; with exactly 2 the remainder is always 0 and the whole picture is index 1.
  for (uint8_t& p : pixels) p = static_cast<uint8_t>(1 + random() % (colors - 1));
  return pixels;
}

class GifExportTest : public ::testing::Test {
 protected:
  // Sets the given parameters, then Open, Write and Close.
  HRESULT Export(MemorySource& source, const std::string& path, const std::vector<std::pair<int, int32_t>>& values) {
    IExportWriter* writer = MakeExport(CLSID_GIFExport);
    if (writer == nullptr) return E_FAIL;
    ParamValue* params = nullptr;
    int32_t count = 0;
    HRESULT hr = writer->GetParams(&params, &count);
    if (SUCCEEDED(hr)) {
      // The values are set in place through the pointer GetParams gave, before Open is called.
      for (const auto& [index, value] : values) params[index].i.value = value;
      const std::u16string wide = WidePath(path);
      hr = writer->Open(&source, wide.c_str());
      if (SUCCEEDED(hr)) hr = writer->Write(&source);
      // Close is called even when Open or Write failed, and its own status counts only if nothing
      // failed earlier, so the first failure is the one returned.
      const HRESULT closed = writer->Close();
      if (SUCCEEDED(hr)) hr = closed;
    }
    writer->Release();
    return hr;
  }

  static bool HaveTools() { return ToolAvailable(kImageMagick) && RunTool({kGifsicle, "--version"}) == 0; }

  // Every frame our import and ImageMagick's coalesced decode show.
  void ExpectFrames(const std::string& path, const MemorySource& source, ImportedFrames& ours) {
    IImportReader* reader = MakeImport(CLSID_GIFImport);
    // A fatal failure in here ends only this helper; the calling test goes on.
    ASSERT_EQ(ImportAllFrames(reader, path, ours), S_OK);
    reader->Release();
    ASSERT_EQ(ours.frames.size(), source.frames.size());
    for (uint32_t f = 0; f < ours.frames.size(); ++f) {
      EXPECT_EQ(ClearTransparent(ours.frames[f].Rgba()), ExpectedRgba(source, f)) << "our import, frame " << f;
    }
    // Our import has been checked by now, so a machine without the tools still gets that half.
    if (!HaveTools()) return;
    const std::string raw = path + ".rgba";
    ASSERT_EQ(RunTool({kImageMagick, path, "-coalesce", "-depth", "8", "rgba:" + raw}), 0);
    const std::vector<uint8_t> theirs = ReadWholeFile(raw);
    const size_t bytes = size_t{kWidth} * kHeight * 4;
    // The raw file holds the frames one after another, 40 * 30 * 4 = 4800 bytes each. The check
    // also keeps the slices below inside it.
    ASSERT_EQ(theirs.size(), bytes * source.frames.size());
    for (uint32_t f = 0; f < source.frames.size(); ++f) {
      const std::vector<uint8_t> frame(theirs.begin() + static_cast<std::ptrdiff_t>(f * bytes),
                                       theirs.begin() + static_cast<std::ptrdiff_t>((f + 1) * bytes));
      EXPECT_EQ(ClearTransparent(frame), ExpectedRgba(source, f)) << "ImageMagick, frame " << f;
    }
  }

  std::string GifsicleInfo(const std::string& path) {
    const std::string info = path + ".info";
    // An empty string stands for a failed run; the callers' searches for expected text then fail.
    if (RunTool({kGifsicle, "--info", path}, info) != 0) return "";
    const std::vector<uint8_t> text = ReadWholeFile(info);
    return std::string(text.begin(), text.end());
  }

  TemporaryFolder folder_;
};

TEST_F(GifExportTest, StillsReadBackEqual) {
  struct Case {
    uint32_t colors;
    int32_t interlaced;
    // The packed byte of the screen descriptor: 0x80 for a global table, with the bits per index
    // less one in bits 4 to 6 and again in bits 0 to 2. 200 colours need 8 bits, so 0x80 + 0x70 +
    // 7 = 0xF7; 3 need 2 bits, giving 0x91; 17 need 5, giving 0xC4.
    uint8_t bitsByte;
  };
  for (const Case& c : {Case{200, 0, 0xF7}, Case{200, 1, 0xF7}, Case{3, 0, 0x91}, Case{17, 1, 0xC4}}) {
    SCOPED_TRACE(testing::Message() << c.colors << " colours, interlaced " << c.interlaced);
    MemorySource source = IndexedSource({Noise(c.colors, c.colors)}, c.colors, {});
    const std::string path = folder_.Path("still.gif");
    ASSERT_EQ(Export(source, path, {{GIFExport::kParamGif89a, 0}, {GIFExport::kParamInterlaced, c.interlaced},
                                    {kParamPaletteColors, static_cast<int32_t>(c.colors)}}),
              S_OK);
    const std::vector<uint8_t> file = ReadWholeFile(path);
    // The signature and the screen descriptor take 13 bytes, so the reads up to offset 10 are in
    // range.
    ASSERT_GT(file.size(), 13u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF87a");
    EXPECT_EQ(file[10], c.bitsByte);
    ImportedFrames ours;
    ExpectFrames(path, source, ours);
    if (HaveTools()) {
      const std::string copy = folder_.Path("copy.gif");
      // The copy gifsicle writes must still show the picture, which brings in a third reader of
      // the file.
      ASSERT_EQ(RunTool({kGifsicle, "--no-warnings", "--careful", path, "-o", copy}), 0);
      EXPECT_EQ(ClearTransparent(MagickRgba(copy)), ExpectedRgba(source, 0));
    }
  }
}

// Colour counts outside 2..256 are clamped, so the table always holds the palette.
TEST_F(GifExportTest, ColourCountsAreClampedAndOnePixelFits) {
  struct Case {
    int32_t colors;
    uint32_t width;
    uint8_t bitsByte;
  };
  // 300 is written like 256, with byte 0xF7. A count of 0 gives 0x91, a table of four entries,
  // enough for index 1, the only one Noise(2, 9) draws.
  for (const Case& c : {Case{300, kWidth, 0xF7}, Case{0, kWidth, 0x91}, Case{256, 1, 0xF7}}) {
    SCOPED_TRACE(testing::Message() << c.colors << " colours, width " << c.width);
    MemorySource source = IndexedSource({Noise(2, 9)}, 256, {});
    if (c.width == 1) {
      source.info.width = source.info.height = 1;
      // Index 200 needs the large table although the image is a single pixel.
      source.cells[{2, 0, kAllShownLayers}] = {200, 0, 0, 0};
    }
    const std::string path = folder_.Path("clamped.gif");
    ASSERT_EQ(Export(source, path, {{GIFExport::kParamGif89a, 0}, {kParamPaletteColors, c.colors}}), S_OK);
    const std::vector<uint8_t> file = ReadWholeFile(path);
    ASSERT_GT(file.size(), 13u);
    EXPECT_EQ(file[10], c.bitsByte);
    ImportedFrames ours;
    // Read here rather than by ExpectFrames, which sizes ImageMagick's output by kWidth and
    // kHeight and would not match the 1 x 1 image.
    IImportReader* reader = MakeImport(CLSID_GIFImport);
    ASSERT_EQ(ImportAllFrames(reader, path, ours), S_OK);
    reader->Release();
    ImportedImage expected;
    expected.info = source.info;
    expected.pixels = source.cells.at({2, 0, kAllShownLayers});
    expected.palette = source.palette;
    EXPECT_EQ(ClearTransparent(ours.frames.at(0).Rgba()), ClearTransparent(expected.Rgba()));
  }
}

// Four frames: noise, a 10 x 10 change, the same again, and a transparent hole.
MemorySource AnimatedSource(bool withHole = true) {
  std::vector<std::vector<uint8_t>> frames{Noise(64, 5)};
  frames.push_back(frames.back());
  for (uint32_t y = 8; y < 18; ++y) {
    // The values are 1 to 63, so the box never draws the transparent entry 0. At (20, 8) it is 1 +
    // 160 % 63 = 35.
    for (uint32_t x = 20; x < 30; ++x) frames.back()[y * kWidth + x] = static_cast<uint8_t>(1 + (x * y) % 63);
  }
  frames.push_back(frames.back());
  if (!withHole) return IndexedSource(frames, 64, {50'000'000, 120'000'000, 0});
  frames.push_back(frames.back());
  for (uint32_t y = 2; y < 6; ++y) {
    // These pixels were opaque in the frame before. Drawing a transparent index over them would
    // leave the old colour showing, so the writer has to have the area cleared first.
    for (uint32_t x = 3; x < 9; ++x) frames.back()[y * kWidth + x] = 0;
  }
  return IndexedSource(frames, 64, {50'000'000, 120'000'000, 0, 70'000'000});
}

TEST_F(GifExportTest, AnimationsReadBackWithTheirDelaysAndLoops) {
  struct Case {
    int32_t loopForever;
    int32_t plays;
    int32_t interlaced;
    const char* gifsicleLoop;  // empty: no looping block
  };
  // The looping block counts repeats after the first play, so 3 plays are stored as 2. A single
  // play needs no block, and gifsicle then prints nothing about loops.
  for (const Case& c : {Case{1, 1, 0, "loop forever"}, Case{0, 3, 1, "loop count 2"}, Case{0, 1, 0, ""}}) {
    SCOPED_TRACE(testing::Message() << "forever " << c.loopForever << ", plays " << c.plays);
    MemorySource source = AnimatedSource();
    const std::string path = folder_.Path("animated.gif");
    ASSERT_EQ(Export(source, path, {{GIFExport::kParamLoopForever, c.loopForever}, {GIFExport::kParamPlays, c.plays},
                                    {GIFExport::kParamInterlaced, c.interlaced}}),
              S_OK);
    const std::vector<uint8_t> file = ReadWholeFile(path);
    ASSERT_GT(file.size(), 13u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    ImportedFrames ours;
    ExpectFrames(path, source, ours);
    // GIF delays are whole hundredths of a second; these are 5, 12, 0 and 7 of them, so they come
    // back exactly.
    EXPECT_EQ(ours.delaysNs, (std::vector<int64_t>{50'000'000, 120'000'000, 0, 70'000'000}));
    ASSERT_EQ(ours.intParams.size(), 13u);
    EXPECT_EQ(ours.intParams[10], c.loopForever);
    // With an endless loop the number of plays is left unchecked.
    if (!c.loopForever) {
      EXPECT_EQ(ours.intParams[11], c.plays);
    }
    if (!HaveTools()) continue;
    const std::string info = GifsicleInfo(path);
    ASSERT_FALSE(info.empty());
    EXPECT_NE(info.find("4 images"), std::string::npos) << info;
    if (*c.gifsicleLoop) {
      EXPECT_NE(info.find(c.gifsicleLoop), std::string::npos) << info;
    } else {
      EXPECT_EQ(info.find("loop"), std::string::npos) << info;
    }
    EXPECT_NE(info.find("delay 0.05s"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 0.12s"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 0.07s"), std::string::npos) << info;
    // Netscape compatible: never restore to previous.
    EXPECT_EQ(info.find("disposal previous"), std::string::npos) << info;
    const std::string copy = folder_.Path("regenerated.gif");
    // gifsicle takes in all the frames and writes them out again; the result must still show the
    // source's pictures.
    ASSERT_EQ(RunTool({kGifsicle, "--no-warnings", "--careful", path, "-o", copy}), 0);
    ImportedFrames regenerated;
    ExpectFrames(copy, source, regenerated);
  }
}

// A hole that must become transparent later widens the rectangles before it, so these frames have none.
TEST_F(GifExportTest, OnlyTheChangedRectangleIsStored) {
  // The rectangles are read from gifsicle's report, so without it there is nothing to check.
  if (!HaveTools()) GTEST_SKIP() << "ImageMagick or gifsicle is not installed";
  MemorySource source = AnimatedSource(false);
  const std::string path = folder_.Path("rectangles.gif");
  ASSERT_EQ(Export(source, path, {}), S_OK);
  ImportedFrames ours;
  ExpectFrames(path, source, ours);
  const std::string info = GifsicleInfo(path);
  EXPECT_NE(info.find("+ image #0 40x30"), std::string::npos) << info;
  // The changed box spans x 20 to 29 and y 8 to 17, hence 10x10 at 20,8.
  EXPECT_NE(info.find("+ image #1 10x10 at 20,8"), std::string::npos) << info;
  // The repeated frame is one transparent pixel.
  EXPECT_NE(info.find("+ image #2 1x1 transparent 0"), std::string::npos) << info;
}

// The LZW code size of each image in a GIF file.
std::vector<uint32_t> CodeSizes(const std::vector<uint8_t>& file) {
  std::vector<uint32_t> sizes;
  // Steps over length-prefixed blocks up to the zero length that ends them and gives the position
  // just after it. Running out of data ends the walk too.
  auto skipSubBlocks = [&](size_t at) {
    while (at < file.size() && file[at] != 0) at += file[at] + 1u;
    return at + 1;
  };
  size_t at = 13;
  // The low three bits N stand for 2^(N + 1) entries of 3 bytes: N = 6 gives 3 << 7 = 384 bytes.
  if (file.size() > 10 && (file[10] & 0x80) != 0) at += 3u << ((file[10] & 7) + 1);
  while (at < file.size() && file[at] != 0x3B) {
    if (file[at] == 0x21) {
      // Skips the introducer and the label. The first block of an extension has a length byte as
      // well, so it is walked like the sub-blocks after it.
      at = skipSubBlocks(at + 2);
    } else if (file[at] == 0x2C && at + 10 < file.size()) {
      const uint8_t packed = file[at + 9];
      // The descriptor is 10 bytes with its 0x2C, followed by a local table if bit 0x80 is set.
      // The byte after that is the code size.
      at += 10 + ((packed & 0x80) != 0 ? 3u << ((packed & 7) + 1) : 0u);
      sizes.push_back(file[at]);
      at = skipSubBlocks(at + 1);
    } else {
      // The length of an unknown block cannot be told, so the walk ends with the sizes found so
      // far.
      break;
    }
  }
  return sizes;
}

// A frame drawing a few colours of a large palette codes them with a small
// code size, wherever the palette keeps its transparent entry and whether
// the frames share one table or each has its own, and every frame still
// reads back as it was.
TEST_F(GifExportTest, FramesOfFewColoursUseSmallCodes) {
  // Index of the parameter that gives each frame its own table.
  constexpr int kPalettePerFrame = 3;
  struct Case {
    const char* what;
    int transparentAt;  // -1: the palette has no transparent entry
    int32_t perFrame;
  };
  for (const Case& c : {Case{"transparent first", 0, 0}, Case{"transparent last", 127, 0},
                        Case{"no transparent", -1, 0}, Case{"own tables, transparent last", 127, 1}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<uint8_t>> frames{Noise(128, 9)};
    frames.push_back(frames.back());
    for (uint32_t y = 8; y < 18; ++y) {
      // Only 100, 101 and 102 appear in the box. As they stand these indices need 7 bits, so a
      // small code size is possible only if the writer renumbers them.
      for (uint32_t x = 20; x < 30; ++x) frames.back()[y * kWidth + x] = static_cast<uint8_t>(100 + (x + y) % 3);
    }
    frames.push_back(frames.back());
    MemorySource source = IndexedSource(frames, 128, {});
    if (c.transparentAt < 0) {
      // Noise never draws index 0, so making the entry opaque changes no pixel.
      source.palette[0] = 0xFF102030u;
    } else {
      const auto moved = static_cast<uint8_t>(c.transparentAt);
      std::swap(source.palette[0], source.palette[moved]);
      for (auto& [key, cell] : source.cells) {
        // Swaps the two indices to match the swapped palette entries, so the picture stays the
        // same. With moved = 127, 127 becomes 0 and 0 becomes 127; with moved = 0 nothing changes.
        for (uint8_t& index : cell) index = index == moved ? 0 : index == 0 ? moved : index;
      }
    }
    const std::string path = folder_.Path("few.gif");
    ASSERT_EQ(Export(source, path, {{kPalettePerFrame, c.perFrame}}), S_OK);
    ImportedFrames ours;
    ExpectFrames(path, source, ours);
    const std::vector<uint32_t> sizes = CodeSizes(ReadWholeFile(path));
    ASSERT_EQ(sizes.size(), 3u);
    // The first frame draws from 127 colours and needs 7 bits; the box of the second has three,
    // which fit in 2 bits even with a transparent one added.
    EXPECT_EQ(sizes[0], 7u);
    EXPECT_EQ(sizes[1], 2u);
  }
}

// Fixed steps before the image is coded, so that a cancel is heard there too.
TEST_F(GifExportTest, TheStillWriterReportsItsSteps) {
  MemorySource source = IndexedSource({Noise(16, 1)}, 16, {});
  ASSERT_EQ(Export(source, folder_.Path("steps.gif"), {{GIFExport::kParamGif89a, 0}}), S_OK);
  // The values are compared exactly and in order, so a step added to the writer, moved or dropped
  // shows up here.
  EXPECT_EQ(source.progressReports, (std::vector<float>{0.025f, 0.05f, 0.0975f, 1.0f}));
}

TEST_F(GifExportTest, AFailedWriteLeavesTheTargetAsItWas) {
  const std::string path = folder_.Path("kept.gif");
  const std::vector<uint8_t> before{'o', 'l', 'd'};
  struct Case {
    const char* what;
    bool refuseProgress;
  };
  for (const Case& c : {Case{"missing pixels", false}, Case{"cancelled", true}}) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(path, before);
    MemorySource source = AnimatedSource();
    // The cancel comes from the answer to progress reports. The other case takes away the third
    // frame's pixels, while the two frames before it are still there.
    if (c.refuseProgress) source.progressAnswer = E_ABORT;
    else source.cells.erase({2, 2, kAllShownLayers});
    EXPECT_NE(Export(source, path, {}), S_OK);
    EXPECT_EQ(ReadWholeFile(path), before);
    // The old file must be the folder's one entry, so nothing partly written may stay behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.substr(0, path.rfind('/'))),
                            std::filesystem::directory_iterator()),
              1);
  }
  // An intact source then goes to the same path, which shows that the bytes do change on success.
  MemorySource source = AnimatedSource();
  ASSERT_EQ(Export(source, path, {}), S_OK);
  EXPECT_NE(ReadWholeFile(path), before);
}

}  // namespace
