// Directions on screen against ImageMagick on opaque pictures with rows
// taken top-down: Flip is -flip, Mirror is -flop, Dilate and Erode are the
// plus-shaped morphology on the colour channels, Move down wrapping is -roll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tests/helpers/MissingTool.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"
#include "plugins/server/tests/helpers/ExternalTools.h"

namespace {

constexpr int32_t kWidth = 11;
constexpr int32_t kHeight = 7;

class DirectionsInteropTest : public ServedFilterTest {
 protected:
  void SetUp() override {
    ServedFilterTest::SetUp();
    if (!ToolAvailable(kImageMagick)) SKIP_OR_FAIL_WITHOUT("ImageMagick");
    source_ = folder_.Path("source.png");
    ASSERT_EQ(RunTool({kImageMagick, "-seed", "7", "-size", "11x7", "plasma:", "-alpha", "off", "-type", "TrueColor",
                       "PNG24:" + source_}),
              0);
  }

  // ImageMagick's answer for the operation, as top-down RGBA bytes.
  std::vector<uint8_t> Magick(const std::vector<std::string>& operation) {
    std::vector<std::string> arguments = {kImageMagick, source_};
    arguments.insert(arguments.end(), operation.begin(), operation.end());
    const std::string out = folder_.Path("answer.png");
    arguments.push_back("PNG32:" + out);
    EXPECT_EQ(RunTool(arguments), 0);
    return MagickRgba(out);
  }

  // Ours over the whole picture as one fully covered block, as RGBA bytes.
  // The cell's rows grow up the canvas: the picture's top row is its last.
  std::vector<uint8_t> Ours(IColorFilter* filter) {
    const std::vector<uint8_t> rgba = MagickRgba(source_);
    EXPECT_EQ(rgba.size(), size_t(kWidth * kHeight * 4));
    RecordingSurface surface(kWidth, kHeight);
    PaintCell(surface, [&](int32_t x, int32_t y, uint16_t* p) {
      const uint8_t* from = &rgba[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
      p[0] = uint16_t(from[2] * 257);
      p[1] = uint16_t(from[1] * 257);
      p[2] = uint16_t(from[0] * 257);
      p[3] = uint16_t(from[3] * 257);
    });
    TestBlock block({0, 0, kWidth, kHeight}, 65535);
    EXPECT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
    std::vector<uint8_t> out(rgba.size());
    for (size_t p = 0; p < out.size() / 4; ++p) {
      const size_t q = (size_t(kHeight - 1) - p / kWidth) * kWidth + p % kWidth;
      out[p * 4] = uint8_t(block.pixels[q * 4 + 2] / 257);
      out[p * 4 + 1] = uint8_t(block.pixels[q * 4 + 1] / 257);
      out[p * 4 + 2] = uint8_t(block.pixels[q * 4] / 257);
      // The colour filters of 1003 leave the coverage in channel 3.
      out[p * 4 + 3] = 255;
    }
    return out;
  }

  TemporaryFolder folder_;
  std::string source_;
};

TEST_F(DirectionsInteropTest, OursEqualsImageMagicksOperation) {
  struct Case {
    const CLSID* clsid;
    std::vector<std::string> operation;
  };
  const Case cases[] = {
      {&CLSID_BMPFlipCF, {"-flip"}},
      {&CLSID_BMPMirrorCF, {"-flop"}},
      {&CLSID_BMPDilateCF, {"-channel", "RGB", "-morphology", "Dilate", "Plus:1"}},
      {&CLSID_BMPErodeCF, {"-channel", "RGB", "-morphology", "Erode", "Plus:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation.back());
    EXPECT_EQ(Ours(Make(*c.clsid)), Magick(c.operation));
  }
}

TEST_F(DirectionsInteropTest, MoveDownTenWrappingAroundIsARoll) {
  IColorFilter* move = Make(CLSID_BMPMoveCF);
  ASSERT_EQ(PushInts(move, {0, 10, 4, 0, 0, 0, 0}), S_OK);
  EXPECT_EQ(Ours(move), Magick({"-roll", "+0+10"}));
}

}  // namespace
