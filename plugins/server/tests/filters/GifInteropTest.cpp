// GIF files of ImageMagick and gifsicle decode, frame by frame, to the
// pictures ImageMagick's coalesced decode shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tests/helpers/MissingTool.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedFrames.h"

namespace {

// Has ImageMagick and gifsicle write GIF files with many options, imports each one and compares it
// with ImageMagick's own decode of the same file. Stills and the palette and box animations are
// drawn afresh for each case; the others begin as FullAnimation's four frames, which gifsicle
// rewrites with another optimisation, disposal or loop count. ExpectFramesMatch makes the
// comparison and hands the imported frames back, so that a test can go on to check kinds, counts
// and formats. Both tools are needed throughout, so SetUp looks for them before a test body runs.
constexpr const char* kGifsicle = "gifsicle";

class GifInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolAvailable(kImageMagick) || !ToolAvailable(kGifsicle, "--version")) {
      SKIP_OR_FAIL_WITHOUT("ImageMagick or gifsicle");
    }
  }

  std::string Path(const std::string& name) const { return folder_.Path(name); }

  // Four full frames of 24 x 16 with a moving box, 32 colours.
  std::string FullAnimation() {
    const std::string path = Path("full.gif");
    // +clone copies the latest frame, so each box stays in the frames after it. The delay is 7
    // hundredths of a second, which LoopCountsBecomeTheExportValues expects back as 70000000 ns.
    if (RunTool({kImageMagick, "-delay", "7", "-seed", "3", "-size", "24x16", "plasma:", "-colors", "32", "(", "+clone", "-fill",
                 "blue", "-draw", "rectangle 2,2 6,6", ")", "(", "+clone", "-fill", "yellow", "-draw",
                 "rectangle 10,3 14,9", ")", "(", "+clone", "-fill", "black", "-draw", "rectangle 0,0 3,3", ")",
                 "-loop", "0", path}) != 0) {
      // Callers check for the empty path, since ASSERT cannot be used in a function that returns a
      // value.
      return "";
    }
    return path;
  }

  // Compares every frame with ImageMagick's coalesced frames. Where the
  // file restores an area to the background without a transparency flag,
  // we show the background colour while ImageMagick clears it.
  void ExpectFramesMatch(const std::string& path, bool backgroundFillDiffers, ImportedFrames& frames) {
    IImportReader* reader = MakeImport(CLSID_GIFImport);
    ASSERT_EQ(ImportAllFrames(reader, path, frames), S_OK);
    reader->Release();
    const std::string raw = path + ".rgba";
    // -coalesce makes each frame a full picture of the screen, as our import does, so the two can
    // be compared byte by byte.
    ASSERT_EQ(RunTool({kImageMagick, path, "-coalesce", "-depth", "8", "rgba:" + raw}), 0);
    const std::vector<uint8_t> theirs = ReadWholeFile(raw);
    const size_t frameBytes = size_t{frames.info.width} * frames.info.height * 4;
    // Checks the frame size and the frame count at once, and keeps the slices below in range.
    ASSERT_EQ(theirs.size(), frameBytes * frames.frames.size());
    for (size_t f = 0; f < frames.frames.size(); ++f) {
      const std::vector<uint8_t> ours = ClearTransparent(frames.frames[f].Rgba());
      const std::vector<uint8_t> expected = ClearTransparent(
          std::vector<uint8_t>(theirs.begin() + static_cast<std::ptrdiff_t>(f * frameBytes),
                               theirs.begin() + static_cast<std::ptrdiff_t>((f + 1) * frameBytes)));
      size_t differing = 0;
      for (size_t p = 0; p < frameBytes; p += 4) {
        const bool same = std::equal(ours.begin() + p, ours.begin() + p + 4, expected.begin() + p);
        // Let through only where ImageMagick has alpha 0 and we have alpha 255; the colour we show
        // there is not checked.
        const bool namedException = backgroundFillDiffers && expected[p + 3] == 0 && ours[p + 3] == 255;
        // differing goes up only for pixels that count as wrong, and only the first of them prints
        // its values, so a bad frame gives one message and a total.
        if (!same && !namedException && differing++ == 0) {
          ADD_FAILURE() << "pixel " << p / 4 << ": ours " << int(ours[p]) << "," << int(ours[p + 1]) << ","
                        << int(ours[p + 2]) << "," << int(ours[p + 3]) << " theirs " << int(expected[p]) << ","
                        << int(expected[p + 1]) << "," << int(expected[p + 2]) << "," << int(expected[p + 3]);
        }
      }
      EXPECT_EQ(differing, 0u) << "frame " << f;
    }
  }

  TemporaryFolder folder_;
};

TEST_F(GifInteropTest, StillImagesOfEveryCodeSizeAndTheirVariants) {
  struct Case {
    std::string name;
    std::vector<std::string> options;
  };
  std::vector<Case> cases;
  // The eight sizes a GIF colour table can have.
  for (int colours : {2, 4, 8, 16, 32, 64, 128, 256}) {
    cases.push_back({std::to_string(colours) + " colours", {"-colors", std::to_string(colours)}});
  }
  cases.push_back({"interlaced", {"-colors", "50", "-interlace", "GIF"}});
  // Interlacing stores every 8th row from 0, then every 8th from 4, every 4th from 2 and every 2nd
  // from 1. Five rows give 0, then 4, then 2, then 1 and 3, so this is the lowest height at which
  // no pass is empty.
  cases.push_back({"interlaced height 5", {"-colors", "20", "-crop", "24x5+0+0", "+repage", "-interlace", "GIF"}});
  cases.push_back({"transparent index", {"-colors", "40", "-fill", "red", "-draw", "rectangle 3,3 9,9", "-transparent",
                                         "red"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("still.gif");
    std::vector<std::string> arguments = {kImageMagick, "-seed", "9", "-size", "24x16", "plasma:"};
    // The options go after plasma: and before the output path, since ImageMagick applies them to
    // the images already read.
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(path);
    ASSERT_EQ(RunTool(arguments), 0);
    ImportedFrames frames;
    ExpectFramesMatch(path, false, frames);
    // Kind 1 is a still image, kind 2 an animation.
    EXPECT_EQ(frames.docKind, 1u);
    EXPECT_EQ(frames.info.frameCount, 1u);
  }
}

TEST_F(GifInteropTest, AnimationsOfBothToolsDecodeAsCoalesced) {
  const std::string full = FullAnimation();
  ASSERT_FALSE(full.empty());
  struct Case {
    std::string name;
    std::vector<std::string> gifsicle;
    bool backgroundFillDiffers;
  };
  // The 20x12 logical screen is smaller than the 24 x 16 frames, so their right and bottom parts
  // must be cut off. Of the two cases that restore to the background, only the one without a
  // transparent colour needs the exception in ExpectFramesMatch.
  const std::vector<Case> cases = {
      {"unoptimised", {}, false},
      {"-O1", {"-O1"}, false},
      {"-O2", {"-O2"}, false},
      {"-O3", {"-O3"}, false},
      {"interlaced", {"-O2", "-i"}, false},
      {"restore to background", {"--disposal", "background", "-O2"}, true},
      {"restore to previous", {"--disposal", "previous", "-O2"}, false},
      {"first frame of delay 0", {"-O2", "--delay", "0"}, false},
      {"frames past the screen", {"--logical-screen", "20x12"}, false},
      {"transparent background", {"--disposal", "background", "-O2", "--transparent", "0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("anim.gif");
    std::vector<std::string> arguments = {kGifsicle};
    arguments.insert(arguments.end(), c.gifsicle.begin(), c.gifsicle.end());
    arguments.insert(arguments.end(), {full, "-o", path});
    ASSERT_EQ(RunTool(arguments), 0);
    ImportedFrames frames;
    ExpectFramesMatch(path, c.backgroundFillDiffers, frames);
    EXPECT_EQ(frames.docKind, 2u);
    EXPECT_EQ(frames.info.frameCount, 4u);
  }
}

TEST_F(GifInteropTest, ImageMagickDisposalsAndPerFramePalettes) {
  struct Case {
    std::string dispose;
    bool backgroundFillDiffers;
  };
  for (const Case& c : {Case{"None", false}, Case{"Background", true}, Case{"Previous", false}}) {
    SCOPED_TRACE(c.dispose);
    const std::string path = Path("boxes.gif");
    // Both boxes are smaller than the 20 x 14 red frame, so what a disposal leaves around them
    // shows. Blue spans 3 to 10 by 2 to 7 and lime starts at 10,7, so they share one pixel.
    ASSERT_EQ(RunTool({kImageMagick, "-dispose", c.dispose, "-delay", "10", "-size", "20x14", "xc:red", "(", "-size",
                       "8x6", "xc:blue", "-repage", "+3+2", ")", "(", "-size", "8x6", "xc:lime", "-repage", "+10+7", ")",
                       "-loop", "0", path}),
              0);
    ImportedFrames frames;
    ExpectFramesMatch(path, c.backgroundFillDiffers, frames);
  }
}

TEST_F(GifInteropTest, LoopCountsBecomeTheExportValues) {
  const std::string full = FullAnimation();
  ASSERT_FALSE(full.empty());
  struct Case {
    const char* option;
    int32_t loopForever;
    int32_t plays;
  };
  // gifsicle's count is of repeats, so 3 becomes 4 plays, and no looping block means one play. For
  // an endless loop the number of plays comes back as 0.
  for (const Case& c : {Case{"--no-loopcount", 0, 1}, Case{"--loopcount=forever", 1, 0}, Case{"--loopcount=3", 0, 4}}) {
    SCOPED_TRACE(c.option);
    const std::string path = Path("loop.gif");
    ASSERT_EQ(RunTool({kGifsicle, c.option, full, "-o", path}), 0);
    ImportedFrames frames;
    IImportReader* reader = MakeImport(CLSID_GIFImport);
    ASSERT_EQ(ImportAllFrames(reader, path, frames), S_OK);
    reader->Release();
    ASSERT_EQ(frames.intParams.size(), 13u);
    EXPECT_EQ(frames.intParams[10], c.loopForever);
    EXPECT_EQ(frames.intParams[11], c.plays);
    EXPECT_EQ(frames.intParams[8], 1);
    EXPECT_EQ(frames.delaysNs.front(), 70000000);
  }
}

// ImageMagick gives the second frame a local table of its own.
TEST_F(GifInteropTest, LocalTablesAndTwoFullOnesGiveTrueColour) {
  struct Case {
    const char* colours;
    uint32_t format;
  };
  // Two tables of 16 merge to at most 32 entries and stay 8-bit, format 2. Two of 256 are too many
  // for one palette, so the output is 32-bit, format 8.
  for (const Case& c : {Case{"16", 2u}, Case{"256", 8u}}) {
    SCOPED_TRACE(c.colours);
    const std::string path = Path("two.gif");
    ASSERT_EQ(RunTool({kImageMagick, "-delay", "5", "-size", "32x32", "(", "-seed", "1", "plasma:", "-colors", c.colours,
                       ")", "(", "-seed", "2", "plasma:", "-colors", c.colours, ")", path}),
              0);
    ImportedFrames frames;
    ExpectFramesMatch(path, false, frames);
    EXPECT_EQ(frames.info.pixelFormat, c.format);
    // Value 3 is the one GifExportTest sets as kPalettePerFrame, and a frame with its own table
    // turns it on.
    EXPECT_EQ(frames.intParams[3], 1);
  }
}

}  // namespace
