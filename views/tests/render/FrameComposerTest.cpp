/*
 * Checks how a document's layers, checkerboard, grid, guides, onion skin and floating selection
 * are composed into one image. The fixtures build small documents whose pixels are known, a
 * ComposeRequest says what part to draw and how, and the tests read single pixels of the
 * ComposedImage. The last fixture uses larger random documents instead and requires ComposeFrame
 * and ComposeFramePlain to give identical pixels. A cell is locked, given tiles and then written,
 * and painted layers are marked modified before anything is composed.
 */
#include "views/render/FrameComposer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/LayerRecord.h"
#include "imaging/pixels/BlendMode.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "imaging/tiles/TileRecord.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kDark = 0xFF404040;
constexpr uint32_t kLight = 0xFFE0E0E0;

// Three 4 x 4 layers: red everywhere (with a blend that is not Normal, which
// the bottom layer must not use), a green pixel at (1, 1) with blend 1, and a
// hidden layer with a blue pixel at (2, 2).
class FrameComposerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(data->Create(SmallImage(3, 1, 4, 4)), 0u);
    Paint(0, [](int32_t, int32_t) { return kRed; });
    Paint(1, [](int32_t x, int32_t y) { return x == 1 && y == 1 ? kGreen : 0u; });
    Paint(2, [](int32_t x, int32_t y) { return x == 2 && y == 2 ? kBlue : 0u; });
    data->Layer(0).blend = FullOpacityBlend(kBlendNormalKeepAlpha);
    data->Layer(1).blend = FullOpacityBlend(1);
    data->Layer(2).blend = FullOpacityBlend(kBlendNormal);
    // Every layer is made visible first and layer 2 hidden afterwards, so the flags do not depend
    // on what Create leaves set.
    for (int32_t i = 0; i < 3; ++i) data->Layer(i).flags |= kLayerVisible;
    data->Layer(2).flags &= ~kLayerVisible;
  }

  // Tiles are allocated before the first pixel is written, and the cell is marked modified after
  // the last. A failed ASSERT leaves only this helper, not its caller, though a fatal failure
  // during SetUp still keeps the test body from running.
  template <typename F>
  void Paint(int32_t layer, F color) {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(data->LockCell(cell, layer, 0), 0u);
    ASSERT_EQ(cell->AllocateAllTiles(true), 0u);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 4; ++x) SetPixel32(*cell, x, y, color(x, y));
    }
    ASSERT_EQ(data->MarkCellModified(layer, 0), 0u);
  }

  // Asks for the whole 4 x 4 image at an integer zoom, so image pixel (x, y) covers the zoom x
  // zoom block starting at (x * zoom, y * zoom). Tests change single fields of the result.
  ComposeRequest Request(int32_t zoom, int32_t layer = ComposeRequest::kAllLayers) const {
    ComposeRequest request;
    request.zoomedWidth = request.zoomedHeight = 4 * zoom;
    request.rect = RECT{0, 0, 4 * zoom, 4 * zoom};
    request.layer = layer;
    request.blockWidth = request.blockHeight = 1;
    request.darkBlock = kDark;
    request.lightBlock = kLight;
    return request;
  }

  // The manager must be declared before the document, which is constructed from it. Members are
  // destroyed in reverse order, so the document's reference is dropped while the manager still
  // exists.
  BufferManager manager;
  RefPtr<DocData> data{new DocData(manager)};
};

}  // namespace

TEST_F(FrameComposerTest, LayersBlendBottomToTopAndHiddenOnesAreSkipped) {
  ComposedImage image;
  ASSERT_EQ(ComposeFrame(*data, Request(1), image), kStatusOk);
  EXPECT_EQ(image.At(0, 0), kRed);
  EXPECT_EQ(image.At(1, 1), kGreen);
  // Layer 2 holds blue here but is hidden, so the red of layer 0 shows.
  EXPECT_EQ(image.At(2, 2), kRed);
  EXPECT_EQ(image.At(3, 3), kRed);
}

TEST_F(FrameComposerTest, ARequestedHiddenLayerIsDrawnAlone) {
  ComposedImage image;
  ASSERT_EQ(ComposeFrame(*data, Request(1, 2), image), kStatusOk);
  EXPECT_EQ(image.At(2, 2), kBlue);
  // Elsewhere the layer is transparent: the checkerboard, dark at the lower left.
  EXPECT_EQ(image.At(0, 3), kDark);
  // With blocks of one pixel the colour alternates with the distance from the lower left corner:
  // (1, 3) is one step away and light, (1, 2) is two steps away and dark.
  EXPECT_EQ(image.At(1, 3), kLight);
  EXPECT_EQ(image.At(0, 2), kLight);
  EXPECT_EQ(image.At(1, 2), kDark);
}

TEST_F(FrameComposerTest, ZoomRepeatsEachImagePixel) {
  ComposedImage image;
  ASSERT_EQ(ComposeFrame(*data, Request(3), image), kStatusOk);
  for (int32_t y = 3; y < 6; ++y) {
    for (int32_t x = 3; x < 6; ++x) EXPECT_EQ(image.At(x, y), kGreen) << x << "," << y;
  }
  EXPECT_EQ(image.At(2, 3), kRed);
  // Screen pixel (6, 6) belongs to image pixel (2, 2), the first one past the green block of 3 to
  // 5.
  EXPECT_EQ(image.At(6, 6), kRed);
}

TEST_F(FrameComposerTest, CheckerBlocksStartAtTheLowerLeft) {
  struct Case {
    int32_t zoom, block;
    int32_t x, y;
    uint32_t expected;
  };
  // Blocks are measured in screen pixels, whatever the zoom, and a size of 0 acts as 1. At zoom 3
  // with blocks of 3, (3, 8) is one block right and one up from the corner, an even sum and so
  // dark; (3, 5) is one right and two up, so light. A block of 16 covers the whole 12 x 12 image.
  const Case cases[] = {
      {1, 0, 0, 3, kDark}, {1, 0, 1, 3, kLight}, {1, 1, 0, 0, kLight}, {3, 1, 0, 11, kDark},
      {3, 1, 1, 11, kLight}, {3, 16, 0, 0, kDark}, {3, 16, 11, 0, kDark}, {3, 3, 3, 8, kDark},
      {3, 3, 3, 5, kLight},
  };
  for (const Case& c : cases) {
    // Layer 2 is transparent at all the probed points, so the checkerboard shows through there.
    ComposeRequest request = Request(c.zoom, 2);
    request.blockWidth = request.blockHeight = c.block;
    ComposedImage image;
    ASSERT_EQ(ComposeFrame(*data, request, image), kStatusOk);
    EXPECT_EQ(image.At(c.x, c.y), c.expected) << c.zoom << " " << c.block << " " << c.x << "," << c.y;
  }
}

TEST_F(FrameComposerTest, GridLinesFallOnTheFirstScreenPixelOfEachLine) {
  SnapGrid grid;
  grid.spacingX = grid.spacingY = 2;
  grid.offsetX = 1;
  grid.flags = SnapGrid::kShown;
  grid.color = 0xFF000000;  // opaque black
  ComposeRequest request = Request(3);
  request.options |= ComposeRequest::kGrid;
  // The request keeps a pointer, so the later change to grid.flags takes effect without building a
  // new request.
  request.grid = &grid;
  ComposedImage image;
  ASSERT_EQ(ComposeFrame(*data, request, image), kStatusOk);
  // Columns at image x 1 and 3 start at screen x 3 and 9; rows at image y 0 and 2 at 0 and 6.
  for (int32_t x = 0; x < 12; ++x) {
    bool line = x == 3 || x == 9;
    // Row 1 lies between the horizontal lines, so only the vertical ones can colour it. Column 1
    // serves the other loop in the same way.
    EXPECT_EQ(image.At(x, 1) == 0xFF000000u, line) << x;
  }
  for (int32_t y = 0; y < 12; ++y) {
    bool line = y == 0 || y == 6;
    EXPECT_EQ(image.At(1, y) == 0xFF000000u, line) << y;
  }
  // Hidden, or not asked for, the grid draws nothing.
  grid.flags = SnapGrid::kSnap;
  ASSERT_EQ(ComposeFrame(*data, request, image), kStatusOk);
  // This pixel lay on both a grid column and a grid row while the grid was shown.
  EXPECT_EQ(image.At(3, 0), kRed);
}

TEST_F(FrameComposerTest, GuidesAreDashedOnTheFirstScreenPixelOfTheirLine) {
  constexpr uint32_t kGuide = 0xFFFF0000u;
  data->Layer(0).blend = FullOpacityBlend(kBlendNormal);
  // The guides have the same colour value as kRed, so the background is repainted blue to tell
  // them apart.
  Paint(0, [](int32_t, int32_t) { return kBlue; });
  data->AddGuide(true, 1);
  data->AddGuide(false, 2);
  SnapGrid grid;  // no grid line falls inside the image
  grid.spacingX = grid.spacingY = 100;
  grid.offsetX = grid.offsetY = 50;
  grid.flags = SnapGrid::kShown;
  ComposeRequest request = Request(3);
  request.options |= ComposeRequest::kGrid;
  request.grid = &grid;
  ComposedImage image;
  ASSERT_EQ(ComposeFrame(*data, request, image), kStatusOk);
  // Image row 1 starts at screen row 3, column 2 at screen column 6.
  for (int32_t i = 0; i < 12; ++i) {
    // Dashes repeat every 8 screen pixels: positions 0 and 1 are blank and 2 to 7 are drawn. In
    // this image 0, 1, 8 and 9 are therefore blank.
    const bool dash = (i & 6) != 0;
    EXPECT_EQ(image.At(i, 3) == kGuide, dash || i == 6) << "row, x " << i;
    EXPECT_EQ(image.At(6, i) == kGuide, dash || i == 3) << "column, y " << i;
    EXPECT_EQ(image.At(i, 4) == kGuide, i == 6) << "next row, x " << i;
    // At y 3 the row guide crosses this column, and x 7 is inside one of its dashes.
    if (i != 3) {
      EXPECT_EQ(image.At(7, i), kBlue) << "next column, y " << i;
    }
  }
  // Drawn with the grid or not at all.
  grid.flags = SnapGrid::kSnap;
  ASSERT_EQ(ComposeFrame(*data, request, image), kStatusOk);
  // Position 2 of the row guide was inside a dash before the grid was hidden.
  EXPECT_EQ(image.At(2, 3), kBlue);
}

TEST_F(FrameComposerTest, RedChannelOff) {
  ComposeRequest request = Request(1);
  // Only the bit for red is cleared. The green pixel must come out unchanged, which shows that the
  // other channels are left alone.
  request.channelMask &= ~0x10000u;
  ComposedImage image;
  ASSERT_EQ(ComposeFrame(*data, request, image), kStatusOk);
  EXPECT_EQ(image.At(0, 0) & 0x00FF0000u, 0u);
  EXPECT_EQ(image.At(1, 1), kGreen);
}

TEST_F(FrameComposerTest, BadRequestsFail) {
  // Each request starts from a valid one and has a single defect: a rectangle with no width, one
  // wholly outside the 4 x 4 image, frame 1 where only frame 0 exists, and layer 3 where 2 is the
  // last.
  ComposedImage image;
  ComposeRequest empty = Request(1);
  empty.rect = RECT{2, 2, 2, 4};
  EXPECT_EQ(ComposeFrame(*data, empty, image), kStatusFailed);
  ComposeRequest outside = Request(1);
  outside.rect = RECT{10, 10, 20, 20};
  EXPECT_EQ(ComposeFrame(*data, outside, image), kStatusFailed);
  ComposeRequest frame = Request(1);
  frame.frame = 1;
  EXPECT_EQ(ComposeFrame(*data, frame, image), kStatusFailed);
  ComposeRequest layer = Request(1, 3);
  EXPECT_EQ(ComposeFrame(*data, layer, image), kStatusFailed);
}

TEST_F(FrameComposerTest, ExtremeShapesReadNothingOutOfRange) {
  // Both shapes strain the mapping from screen to image: first four pixels shrink to one on each
  // axis, then the width grows a thousandfold while the height stays at one pixel.
  ComposeRequest tiny = Request(1);
  tiny.zoomedWidth = tiny.zoomedHeight = 1;
  tiny.rect = RECT{0, 0, 1, 1};
  ComposedImage image;
  ASSERT_EQ(ComposeFrame(*data, tiny, image), kStatusOk);
  EXPECT_EQ(image.At(0, 0), kRed);
  ComposeRequest wide = Request(1);
  wide.zoomedWidth = 4000;
  wide.zoomedHeight = 1;
  wide.rect = RECT{0, 0, 4000, 1};
  ASSERT_EQ(ComposeFrame(*data, wide, image), kStatusOk);
  EXPECT_EQ(image.At(3999, 0), kRed);
}

namespace {

// Four 4 x 4 frames of one layer over white: frame k holds an opaque pixel
// of its colour at (k, 0) and at (3, 3), and nothing elsewhere.
class OnionSkinComposeTest : public testing::Test {
 protected:
  static constexpr uint32_t kColors[4] = {kRed, kGreen, kBlue, 0xFF000000};

  void SetUp() override {
    ASSERT_EQ(data->Create(SmallImage(1, 4, 4, 4)), 0u);
    data->Layer(0).flags |= kLayerVisible;
    data->Layer(0).blend = FullOpacityBlend(kBlendNormal);
    for (int64_t frame = 0; frame < 4; ++frame) {
      RefPtr<TiledBitmap> cell;
      ASSERT_EQ(data->LockCell(cell, 0, frame), 0u);
      ASSERT_EQ(cell->AllocateAllTiles(true), 0u);
      for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
          // The pixel at (k, 0) tells which frames contribute, since no other frame has ink there.
          // The shared pixel at (3, 3) tells which frame ends up on top.
          const bool ink = (y == 0 && x == frame) || (x == 3 && y == 3);
          SetPixel32(*cell, x, y, ink ? kColors[frame] : 0u);
        }
      }
      ASSERT_EQ(data->MarkCellModified(0, frame), 0u);
    }
  }

  // Frame 1 with the record.
  void ComposeWith(const OnionSkinRecord& onion, ComposedImage& image) {
    ComposeRequest request;
    request.zoomedWidth = request.zoomedHeight = 4;
    request.rect = RECT{0, 0, 4, 4};
    // Without the checkerboard option the transparent parts come out white, which makes the faded
    // colours easy to work out.
    request.options = 0;
    request.frame = 1;
    request.onionSkin = onion;
    ASSERT_EQ(ComposeFrame(*data, request, image), kStatusOk);
  }

  BufferManager manager;
  RefPtr<DocData> data{new DocData(manager)};
};

// Each channel within one step of the other's.
bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    // The channels are compared as signed integers, because an unsigned difference such as 0x7F -
    // 0x80 would wrap to a huge number. One step of tolerance absorbs the rounding of the blend.
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
  }
  return true;
}

}  // namespace

TEST_F(OnionSkinComposeTest, NeighboursShowFaintlyBeneathTheFrame) {
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  constexpr uint32_t kHuge = 0xFFFFFFFFu;
  struct Case {
    const char* what;
    OnionSkinRecord onion;
    uint32_t previous, next, afterNext;  // at (0, 0), (2, 0) and (3, 0)
  };
  // The record holds the switch, the number of frames before, the number after, and the opacity.
  // With a count of 3 the second neighbour has strength 2/3, so black over white leaves 255 / 3 =
  // 85, or 0x55. The huge count gives 0x19, which is 25 and fits a strength of 9/10, as a count of
  // ten would give. Opacity 1e300 acts as 1, and NaN as 0.
  const Case cases[] = {
      {"off", {0, 1, 1, 1.0}, kWhite, kWhite, kWhite},
      {"one each side", {1, 1, 1, 1.0}, kRed, kBlue, kWhite},
      {"at half opacity", {1, 1, 0, 0.5}, 0xFFFF7F7F, kWhite, kWhite},
      // Past the first frame nothing more; the second after is two thirds as strong.
      {"past both ends", {1, 3, 3, 1.0}, kRed, kBlue, 0xFF555555},
      {"huge counts and NaN", {1, kHuge, kHuge, std::nan("")}, kWhite, kWhite, kWhite},
      {"huge counts and opacity", {1, kHuge, kHuge, 1e300}, kRed, kBlue, 0xFF191919},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComposedImage image;
    ComposeWith(c.onion, image);
    EXPECT_TRUE(Near(image.At(0, 0), c.previous)) << std::hex << image.At(0, 0);
    EXPECT_TRUE(Near(image.At(2, 0), c.next)) << std::hex << image.At(2, 0);
    EXPECT_TRUE(Near(image.At(3, 0), c.afterNext)) << std::hex << image.At(3, 0);
    // The frame's own pixels cover its neighbours'.
    EXPECT_EQ(image.At(1, 0), kGreen);
    EXPECT_EQ(image.At(3, 3), kGreen);
    // No frame has ink here, so this pixel stays white in every case.
    EXPECT_EQ(image.At(1, 2), kWhite);
  }
}

namespace {

// A floating selection lifted from layer 0: one pixel at (1, 1) with the
// given colour and coverage, moved by the offset.
class FloatingSelectionTest : public FrameComposerTest {
 protected:
  // FreeAll comes first so that a test can call this repeatedly and replace the earlier float. The
  // coverage is written to the mask at (1, 1), in the top byte of the value, while the colour goes
  // into the float's own pixels at the same place. The offset is stored apart from both and moves
  // the pixel only when the image is composed.
  void Float(uint32_t color, uint32_t coverage, POINT offset) {
    BitmapSurface& selection = data->Selection();
    selection.FreeAll();
    ASSERT_EQ(selection.CreateMask(), 0u);
    std::vector<uint32_t> ink{coverage << 24};
    FilterBlock block;
    // The right and bottom edges are exclusive, so the area is one pixel and needs just the one
    // value in ink.
    block.area = {1, 1, 2, 2};
    block.pixels = ink.data();
    ASSERT_EQ(selection.WriteMask(&block, kMergeDefault), S_OK);
    ASSERT_EQ(selection.CreateFloat(), 0u);
    RefPtr<TiledBitmap> pixels;
    ASSERT_EQ(selection.LockFloat(pixels), 0u);
    ASSERT_EQ(pixels->AllocateAllTiles(true), 0u);
    SetPixel32(*pixels, 1, 1, color);
    selection.Geometry().sourceLayer = 0;
    selection.Geometry().offset = offset;
    selection.Geometry().blend = FullOpacityBlend(kBlendNormal);
  }
};

}  // namespace

TEST_F(FloatingSelectionTest, TheFloatGoesAboveItsLayerAtItsOffset) {
  Float(kBlue, 255, {0, 0});
  ComposedImage image;
  ASSERT_EQ(ComposeFrame(*data, Request(1, ComposeRequest::kWithFloating), image), kStatusOk);
  // Layer 1's green covers the float at its own place.
  EXPECT_EQ(image.At(1, 1), kGreen);
  Float(kBlue, 255, {1, 0});
  ASSERT_EQ(ComposeFrame(*data, Request(1, ComposeRequest::kWithFloating), image), kStatusOk);
  // Layer 1 is transparent at (2, 1), so the moved float is visible there.
  EXPECT_EQ(image.At(2, 1), kBlue);
  EXPECT_EQ(image.At(1, 1), kGreen);
  // Without the floating pass the layers show as they are.
  ASSERT_EQ(ComposeFrame(*data, Request(1), image), kStatusOk);
  // Leaving the float out also shows that making it did not alter the layer's own pixels.
  EXPECT_EQ(image.At(2, 1), kRed);
}

TEST_F(FloatingSelectionTest, TheMaskScalesTheFloatsAlphaRoundedDown) {
  // 100 x 200 / 255 = 78.4, so coverage 200 at alpha 100 is alpha 78 fully covered.
  ComposedImage masked, plain, above;
  Float(0x640000FFu, 200, {1, 0});
  ASSERT_EQ(ComposeFrame(*data, Request(3, ComposeRequest::kWithFloating), masked), kStatusOk);
  Float(0x4E0000FFu, 255, {1, 0});
  ASSERT_EQ(ComposeFrame(*data, Request(3, ComposeRequest::kWithFloating), plain), kStatusOk);
  Float(0x4F0000FFu, 255, {1, 0});
  ASSERT_EQ(ComposeFrame(*data, Request(3, ComposeRequest::kWithFloating), above), kStatusOk);
  EXPECT_EQ(masked.pixels, plain.pixels);
  // Screen pixel (7, 4) is the middle of image pixel (2, 1), where the offset puts the float. This
  // check rules out two images that match only because no float was drawn.
  EXPECT_NE(masked.At(7, 4), kRed);
  // Alpha 79 must differ from 78 here, otherwise the equality above could not tell one step of
  // alpha from the next.
  EXPECT_NE(above.At(7, 4), plain.At(7, 4));
}

namespace {

// Three 150 x 70 layers of random straight-alpha pixels in cells of one tile
// size, blended Normal, Difference and Lighten, a floating selection from the
// middle layer and the grid shown.
class ComposerPairTest : public FloatingSelectionTest {
 protected:
  // With mixed tiles, of every three tiles one is absent and one solid.
  void Randomize(int32_t tileSize, int32_t width = kWidth, int32_t height = kHeight, bool mixedTiles = false,
                 uint32_t frames = 1) {
    // Replaces the 4 x 4 document made by SetUp, so layers, flags and selection start afresh for
    // each tile size.
    data.Set(new DocData(manager));
    ASSERT_EQ(data->Create(SmallImage(3, frames, width, height)), 0u);
    const uint32_t blends[3] = {kBlendNormal, kBlendDifference, kBlendLighten};
    for (int32_t layer = 0; layer < 3; ++layer) {
      for (uint32_t frame = 0; frame < frames; ++frame) {
        RefPtr<TiledBitmap> cell;
        ASSERT_EQ(data->LockCell(cell, layer, frame), 0u);
        // The last argument differs for each layer and frame, for example 19 for layer 2 of frame
        // 0 and 20 for layer 0 of frame 1, so no two cells are asked for with the same number.
        MakeRandom32(*cell, width, height, tileSize, 17u + static_cast<uint32_t>(layer) + 3 * frame);
        if (mixedTiles) MixTiles(*cell, layer + static_cast<int32_t>(frame));
      }
      data->Layer(layer).blend = FullOpacityBlend(blends[layer]);
      data->Layer(layer).flags |= kLayerVisible;
    }
    Float(0x80336699u, 200, POINT{3, 2});
    // Float sets the source layer to 0, so this has to come after it.
    data->Selection().Geometry().sourceLayer = 1;
    grid.flags = SnapGrid::kShown;
    grid.spacingX = 7;
    grid.spacingY = 5;
    // The alpha of 0x80 makes the grid lines blend with what lies beneath, so differences in the
    // layers show through them as well.
    grid.color = 0x80FF0000u;
  }

  // Kind 0 keeps its pixels, 1 becomes absent and 2 solid. The caller passes layer plus frame as
  // the shift, so within a frame each tile position has one layer of each kind.
  static void MixTiles(TiledBitmap& cell, int32_t shift) {
    for (int32_t i = 0; i < cell.TileCount(); ++i) {
      const int32_t kind = (i + shift) % 3;
      if (kind == 0) continue;
      TileRecord* tile = cell.Tile(i);
      // The tile is freed before its record is zeroed, since clearing it first would lose what the
      // record refers to. The zeroed record then stands for an absent tile.
      cell.FreeTile(tile);
      std::memset(tile, 0, sizeof *tile);
      if (kind == 2) {
        tile->flags = kTileSolid;
        const uint8_t fill = static_cast<uint8_t>(0x35 + 40 * i);
        std::memset(tile->pattern, fill, sizeof tile->pattern);
        // Multiplying by 257 repeats the byte in both halves of the 16-bit value, as 0x35 becomes
        // 0x3535, so colour and pattern describe the same fill.
        for (uint16_t& c : tile->color) c = static_cast<uint16_t>(fill * 257);
      }
    }
  }

  // The fast and plain composition of a part of the zoomed image.
  void ExpectPairEqual(float zoom, int32_t width, int32_t height, RECT part, uint32_t channelMask,
                       const char* what) {
    // The frame and the onion skin come from the fixture's members, so a test has to set them
    // before calling this.
    ComposeRequest request;
    request.layer = ComposeRequest::kWithFloating;
    request.options = ComposeRequest::kGrid | ComposeRequest::kCheckerboard;
    request.grid = &grid;
    request.channelMask = channelMask;
    // Truncation could bring a small size at a low zoom down to 0, so at least one pixel is kept.
    request.zoomedWidth = std::max(1, static_cast<int32_t>(static_cast<float>(width) * zoom));
    request.zoomedHeight = std::max(1, static_cast<int32_t>(static_cast<float>(height) * zoom));
    request.rect = part;
    request.frame = frame;
    request.onionSkin = onionSkin;
    ComposedImage fast, plain;
    ASSERT_EQ(ComposeFrame(*data, request, fast), kStatusOk) << what << ", zoom " << zoom;
    ASSERT_EQ(ComposeFramePlain(*data, request, plain), kStatusOk) << what << ", zoom " << zoom;
    EXPECT_EQ(fast.rect.top, plain.rect.top);
    EXPECT_EQ(fast.rect.right, plain.rect.right);
    // Comparing inside EXPECT_TRUE keeps a mismatch down to this message instead of printing pixel
    // values.
    EXPECT_TRUE(fast.pixels == plain.pixels) << what << ", zoom " << zoom << ", mask " << std::hex << channelMask;
  }

  static constexpr int32_t kWidth = 150;
  static constexpr int32_t kHeight = 70;
  SnapGrid grid;
  int64_t frame = 0;
  OnionSkinRecord onionSkin{};
};

}  // namespace

TEST_F(ComposerPairTest, TheFastComposerMatchesThePlainOneAtEveryZoomAndTileSize) {
  for (int32_t tileSize : {16, 64, 128}) {
    Randomize(tileSize);
    for (float zoom : {0.05f, 0.3f, 1.0f, 1.5f, 3.0f, 4.0f, 7.3f, 64.0f}) {
      ComposeRequest request;
      request.layer = ComposeRequest::kWithFloating;
      request.options = ComposeRequest::kGrid | ComposeRequest::kCheckerboard;
      request.grid = &grid;
      request.zoomedWidth = std::max(1, static_cast<int32_t>(kWidth * zoom));
      request.zoomedHeight = std::max(1, static_cast<int32_t>(kHeight * zoom));
      // A part that starts inside a zoomed pixel, small enough at 64x.
      request.rect = RECT{request.zoomedWidth / 3, request.zoomedHeight / 4,
                          std::min(request.zoomedWidth, request.zoomedWidth / 3 + 301),
                          std::min(request.zoomedHeight, request.zoomedHeight / 4 + 173)};
      ComposedImage fast, plain;
      ASSERT_EQ(ComposeFrame(*data, request, fast), kStatusOk) << zoom;
      ASSERT_EQ(ComposeFramePlain(*data, request, plain), kStatusOk) << zoom;
      EXPECT_EQ(fast.rect.left, plain.rect.left);
      EXPECT_EQ(fast.rect.bottom, plain.rect.bottom);
      EXPECT_TRUE(fast.pixels == plain.pixels) << "tiles " << tileSize << ", zoom " << zoom;
    }
  }
}

// Wide enough that the fast composer takes the rows in several bands and
// blends rows longer than a run, with absent and solid tiles among the
// stored ones, and with a channel switched off.
TEST_F(ComposerPairTest, TheFastComposerMatchesThePlainOneOverBandsAndMixedTiles) {
  constexpr int32_t kWide = 700, kTall = 200;
  // The two masks differ in bit 0x10000, the one that switches red off.
  constexpr uint32_t kAll = 0xF0010, kRedOff = 0xE0010;
  for (int32_t tileSize : {16, 64}) {
    Randomize(tileSize, kWide, kTall, true);
    for (float zoom : {0.05f, 0.25f, 0.3f, 0.5f, 0.77f, 1.0f, 2.5f}) {
      const auto zoomedWidth = std::max(1, static_cast<int32_t>(kWide * zoom));
      const auto zoomedHeight = std::max(1, static_cast<int32_t>(kTall * zoom));
      // At zoom 2.5 the image is 1750 x 500, and this part runs from 350 to 1450 and from 1 to
      // 301, so it is 1100 x 300.
      const RECT part{zoomedWidth / 5, 1, std::min(zoomedWidth, zoomedWidth / 5 + 1100),
                      std::min(zoomedHeight, 301)};
      for (uint32_t mask : {kAll, kRedOff}) {
        ExpectPairEqual(zoom, kWide, kTall, part, mask, tileSize == 16 ? "tiles 16" : "tiles 64");
      }
    }
  }
}

// The onion skin's neighbours go through the same bands and mixed tiles.
TEST_F(ComposerPairTest, TheFastComposerMatchesThePlainOneWithTheOnionSkin) {
  constexpr int32_t kWide = 700, kTall = 200;
  Randomize(16, kWide, kTall, true, 4);
  frame = 2;
  // From frame 2 this reaches frames 1 and 0 before it and frame 3 after it, so all four frames
  // take part.
  onionSkin = {1, 2, 1, 0.6};
  for (float zoom : {0.3f, 1.0f, 2.5f}) {
    const auto zoomedWidth = static_cast<int32_t>(kWide * zoom);
    const auto zoomedHeight = static_cast<int32_t>(kTall * zoom);
    ExpectPairEqual(zoom, kWide, kTall, RECT{3, 1, zoomedWidth, zoomedHeight}, 0xF0010, "onion skin");
  }
  // The neighbours do show.
  ComposeRequest request;
  request.zoomedWidth = kWide;
  request.zoomedHeight = kTall;
  request.rect = RECT{0, 0, kWide, kTall};
  request.frame = frame;
  ComposedImage without, with;
  ASSERT_EQ(ComposeFrame(*data, request, without), kStatusOk);
  request.onionSkin = onionSkin;
  ASSERT_EQ(ComposeFrame(*data, request, with), kStatusOk);
  // Equal results from the two composers would prove little if both ignored the onion skin, so it
  // must change the image.
  EXPECT_NE(without.pixels, with.pixels);
}
