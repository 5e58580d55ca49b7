// The eye dropper and zoom tools' actions and texts, and the paint tool's
// flood fill, grown both ways over tables of small images.
#include <gtest/gtest.h>

#include <random>

#include "plugins/tools/FloodFill.h"
#include "plugins/tools/PaintTool.h"
#include "plugins/tools/PickTools.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/tests/helpers/ToolObjects.h"

namespace {


using EyeDropperTest = ToolFixture<BMPEyeDropper>;
using ZoomTest = ToolFixture<BMPZoom>;

// Flags are turned into the pick number: 1 gives 0, 0x100000 gives 1 and 0x200000 gives 2. With
// both high flags set, 0x100000 wins and gives 1. The fifth drag is cancelled and adds no pick,
// and picking never commits.
TEST_F(EyeDropperTest, TheReleaseAsksForThePickOfItsButton) {
  const uint32_t flags[] = {1, 0x100000, 0x200000, 0x300000};
  for (uint32_t f : flags) Drag(&tool_, surface_, view_, {{1, 1}, {1, 1}}, f, f);
  Drag(&tool_, surface_, view_, {{1, 1}, {1, 1}}, 1, 0x10000);
  EXPECT_EQ(surface_.pickButtons, (std::vector<uint32_t>{0, 1, 2, 1}));
  EXPECT_EQ(surface_.commits, 0);
}

TEST_F(EyeDropperTest, MovingWithTheButtonUpLeavesThePane) {
  const POINT at{2, 2};
  // Flags of 0 mean that no button is down, and the pane must stay empty. The press that follows
  // does fill it, with row 63 - 2 = 61.
  tool_.MouseMove(&surface_, &view_, &at, &at, 0);
  EXPECT_EQ(surface_.paneText, "");
  surface_.statusText = "?";
  tool_.MouseDown(&surface_, &view_, &at, &at, 1);
  EXPECT_EQ(surface_.paneText, "2,61, []");
  tool_.MouseUp(&surface_, &view_, &at, &at, 0);
}

TEST_F(ZoomTest, ThePaneShowsTheZoomAndTheReleaseZooms) {
  // 0.333 is shown as 33%, without decimals.
  view_.zoom = 0.333;
  const POINT at{4, 4};
  tool_.MouseDown(&surface_, &view_, &at, &at, 1);
  EXPECT_EQ(surface_.paneText, "4,59, [33%]");
  // A cancelled release must not zoom, so the list is still empty before the drag with 0x200000
  // adds its 2.
  tool_.MouseUp(&surface_, &view_, &at, &at, 0x10000);
  EXPECT_TRUE(surface_.zoomButtons.empty());
  Drag(&tool_, surface_, view_, {{4, 4}, {4, 4}}, 0x200000, 0x200000);
  EXPECT_EQ(surface_.zoomButtons, std::vector<uint32_t>{2});
  // The tool accepts an empty list of values with a null pointer.
  EXPECT_EQ(tool_.SetParams(nullptr, 0, FALSE), S_OK);
}

// A small image as rows of grey values (colour channels equal, given alpha).
struct Image {
  int32_t width, height;
  std::vector<uint16_t> pixels;
  // Pixels lie row by row with four 16-bit channels each and alpha last. x and y are not checked,
  // so they must lie inside the image.
  void Set(int32_t x, int32_t y, uint16_t grey, uint16_t alpha = 65535) {
    uint16_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = p[1] = p[2] = grey;
    p[3] = alpha;
  }
};

Image Uniform(int32_t width, int32_t height, uint16_t grey) {
  Image image{width, height, std::vector<uint16_t>(static_cast<size_t>(width) * height * 4)};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) image.Set(x, y, grey);
  }
  return image;
}

// The reader keeps a reference, so the image must outlive it. Positions outside the image are
// clamped to the nearest edge pixel: x = -1 reads column 0. The fill can thus ask for areas larger
// than the image, which must have at least one pixel.
FillPixelReader ReaderOf(const Image& image) {
  return [&image](const RECT& area, uint16_t* out) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        const int32_t cx = std::clamp(x, 0, image.width - 1), cy = std::clamp(y, 0, image.height - 1);
        for (int n = 0; n < 4; ++n) *out++ = image.pixels[(static_cast<size_t>(cy) * image.width + cx) * 4 + n];
      }
    }
    return true;
  };
}

// Only mask bytes equal to 1 count as filled; other nonzero values do not.
int Count(const FillRegion& region) {
  int n = 0;
  for (uint8_t m : region.mask) n += m == 1;
  return n;
}

TEST(FloodFillTest, RegionsOfTheTable) {
  // Only blue changes, by 100 a pixel.
  Image gradient = Uniform(20, 1, 0);
  // Writes the first channel alone, giving 1000 to 2900 across the row.
  for (int32_t x = 0; x < 20; ++x) gradient.pixels[x * 4] = static_cast<uint16_t>(1000 + 100 * x);
  Image exact = Uniform(5, 5, 500);
  exact.Set(2, 3, 501);
  Image corners = Uniform(3, 3, 0);
  corners.Set(0, 0, 9000);
  corners.Set(1, 1, 9000);
  Image clear = Uniform(4, 1, 0);
  clear.Set(0, 0, 100, 0);
  clear.Set(1, 0, 60000, 0);
  clear.Set(2, 0, 200, 0);
  struct Case {
    const char* what;
    const Image* image;
    POINT start;
    uint32_t tolerance;
    bool adaptive;
    int size;
    RECT box;
  };
  const Case cases[] = {
      {"tolerance 0", &exact, {0, 0}, 0, false, 24, {0, 0, 5, 5}},
      {"gradient, fixed reference", &gradient, {10, 0}, 150, false, 3, {9, 0, 12, 1}},
      {"gradient, adaptive", &gradient, {10, 0}, 150, true, 20, {0, 0, 20, 1}},
      {"corner-touching pixels", &corners, {0, 0}, 0, false, 1, {0, 0, 1, 1}},
      {"transparent pixels", &clear, {0, 0}, 0, false, 3, {0, 0, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool spans : {false, true}) {
      FillRegion region;
      const FillRequest request{c.image->width, c.image->height, c.start.x, c.start.y, c.tolerance, c.adaptive};
      // Both ways of growing get the same request and must meet the same expectations.
      ASSERT_EQ((spans ? GrowBySpans : GrowByPasses)(request, ReaderOf(*c.image), nullptr, &region), S_OK);
      EXPECT_EQ(Count(region), c.size) << spans;
      EXPECT_EQ(region.box.left, c.box.left);
      EXPECT_EQ(region.box.top, c.box.top);
      EXPECT_EQ(region.box.right, c.box.right);
      EXPECT_EQ(region.box.bottom, c.box.bottom);
    }
  }
}

TEST(FloodFillTest, TheSpanFillFindsThePassesRegionOnRandomImages) {
  // The fixed seed makes the 40 rounds repeatable. The braces of FillRequest also evaluate their
  // random numbers from left to right, so the start and tolerance do not depend on the compiler.
  std::mt19937 random(2718);
  for (int round = 0; round < 40; ++round) {
    Image image = Uniform(23, 17, 0);
    for (int32_t y = 0; y < 17; ++y) {
      // Just three greys, 0, 1000 and 2000, make neighbours match often enough for winding regions
      // to form.
      for (int32_t x = 0; x < 23; ++x) image.Set(x, y, static_cast<uint16_t>(random() % 3 * 1000));
    }
    const FillRequest request{23, 17, static_cast<int32_t>(random() % 23), static_cast<int32_t>(random() % 17),
                              static_cast<uint32_t>(random() % 4000), false};
    FillRegion passes, spans;
    ASSERT_EQ(GrowByPasses(request, ReaderOf(image), nullptr, &passes), S_OK);
    ASSERT_EQ(GrowBySpans(request, ReaderOf(image), nullptr, &spans), S_OK);
    // Compares filled against not filled instead of the raw bytes, because only the value 1 has to
    // agree between the two.
    for (size_t n = 0; n < passes.mask.size(); ++n) ASSERT_EQ(passes.mask[n] == 1, spans.mask[n] == 1) << round;
    EXPECT_EQ(passes.box.left, spans.box.left);
    EXPECT_EQ(passes.box.bottom, spans.box.bottom);
  }
}

using PaintToolTest = ToolFixture<BMPDrawPaint>;

TEST_F(PaintToolTest, AOnePixelImageFillsOneTileWithOneCoveredPixel) {
  // Entries 1 and 2 of canvasInfo are the image's width and height, and image holds its single
  // pixel's four channels.
  surface_.canvasInfo[1] = surface_.canvasInfo[2] = 1;
  surface_.image = {10, 10, 10, 65535};
  Drag(&tool_, surface_, view_, {{0, 0}, {0, 0}}, 1, 0);
  ASSERT_EQ(surface_.fillBlocks.size(), 1u);
  const RecordedBlock& block = surface_.fillBlocks[0];
  // The tile keeps its 70 by 70 size even for one pixel. The fill must still cover only that
  // pixel, although reads beyond the edge may return the same colour.
  EXPECT_EQ(block.area.right, 70);
  EXPECT_EQ(block.area.bottom, 70);
  EXPECT_EQ(block.coverage[0], 65535u);
  int covered = 0;
  for (uint32_t c : block.coverage) covered += c != 0;
  EXPECT_EQ(covered, 1);
  EXPECT_FLOAT_EQ(surface_.progress.back(), 1.0f);
}

TEST_F(PaintToolTest, AClickOutsideTheImageLeavesTheStartPoint) {
  surface_.canvasInfo[1] = surface_.canvasInfo[2] = 8;
  Drag(&tool_, surface_, view_, {{3, 3}, {3, 3}}, 1, 0);
  const int32_t x = tool_.params()[0].i.value;
  // One click lies past the 8-pixel width and one at a negative column. Neither may store a start
  // point or commit, so the count stays at the first drag's 1.
  Drag(&tool_, surface_, view_, {{20, 3}, {20, 3}}, 1, 0);
  Drag(&tool_, surface_, view_, {{-1, 3}, {-1, 3}}, 1, 0);
  EXPECT_EQ(tool_.params()[0].i.value, x);
  EXPECT_EQ(surface_.commits, 1);
}

TEST_F(PaintToolTest, TheMarkerStaysAtThePress) {
  surface_.canvasInfo[1] = surface_.canvasInfo[2] = 8;
  Drag(&tool_, surface_, view_, {{1, 1}, {5, 5}, {6, 6}}, 1, 0);
  ASSERT_EQ(view_.overlays.size(), 2u);
  const POINT press = PixelCentre({1, 1});
  // The marker is a line of no length at the press, still there after the pointer has moved to (5,
  // 5). The stored start point, however, is the release's pixel 6, not the press.
  EXPECT_EQ(view_.overlays[1], std::vector<RecordedSegment>{LineSegment(press, press)});
  EXPECT_EQ(tool_.params()[0].i.value, PixelCentre({6, 6}).x);
}

}  // namespace
