// The layers and the floating selection of a 1, 4 or 8-bit picture show the
// colours of their palette: what a conversion back to 32 bits keeps, opaque
// where the picture was, and a picture of the palette's own colours exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/LayerRecord.h"
#include "imaging/pixels/BlendMode.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "views/render/FrameComposer.h"

namespace {

constexpr int32_t kSide = 16;

struct DepthCase {
  const char* what;
  int32_t format;
  // Colours of the format's palette, BGRA.
  std::vector<uint32_t> paletteColours;
};

const DepthCase kDepths[] = {
    {"1-bit", 0, {0xFF000000, 0xFFFFFFFF}},
    {"4-bit", 1, {0xFFFF0000, 0xFF008080, 0xFFC0C0C0, 0xFF000080}},
    {"8-bit", 2, {0xFFCC3366, 0xFF3366CC, 0xFFF8F8F8, 0xFF000000}},
};

// A picture of the palette's colours in diagonal stripes, or of opaque noise.
void MakePicture(TiledBitmap& picture, const DepthCase& depth, bool fewColours) {
  MakeFilled32(picture, kSide, kSide, 64, 0);
  std::mt19937 random(7);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const size_t stripe = static_cast<size_t>(x + y) % depth.paletteColours.size();
      SetPixel32(picture, x, y, fewColours ? depth.paletteColours[stripe] : (uint32_t(random()) | 0xFF000000u));
    }
  }
}

void Mirror(TiledBitmap& picture) {
  TiledBitmap copy;
  MakeFilled32(copy, kSide, kSide, 64, 0);
  ASSERT_EQ(copy.CopyFromAt(&picture, nullptr, 0, 0), kStatusOk);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) SetPixel32(picture, x, y, Pixel32(copy, kSide - 1 - x, y));
  }
}

class IndexedComposeTest : public testing::Test {
 protected:
  void Open(int32_t format) {
    ImageInfo info = SmallImage(1, 1, kSide, kSide);
    info.pixelFormat = static_cast<uint32_t>(format);
    info.paletteEntries = TiledBitmap::PaletteSize(format);
    data = RefPtr<DocData>(new DocData(manager));
    ASSERT_EQ(data->Create(info), kStatusOk);
    data->Layer(0).flags |= kLayerVisible;
    data->Layer(0).blend = FullOpacityBlend(kBlendNormal);
  }

  void ConvertInto(TiledBitmap& indexed, const TiledBitmap& picture) {
    ASSERT_EQ(indexed.AllocateAllTiles(true), kStatusOk);
    ASSERT_EQ(indexed.CopyFromAt(&picture, nullptr, 0, 0), kStatusOk);
  }

  void PaintCell(const TiledBitmap& picture) {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(data->LockCell(cell, 0, 0), kStatusOk);
    ConvertInto(*cell, picture);
    ASSERT_EQ(data->MarkCellModified(0, 0), kStatusOk);
  }

  void FloatWhole(const TiledBitmap& picture) {
    BitmapSurface& selection = data->Selection();
    ASSERT_EQ(selection.SelectAll(), kStatusOk);
    ASSERT_EQ(selection.CreateFloat(), kStatusOk);
    RefPtr<TiledBitmap> pixels;
    ASSERT_EQ(selection.LockFloat(pixels), kStatusOk);
    ConvertInto(*pixels, picture);
    selection.Geometry().sourceLayer = 0;
    selection.Geometry().blend = FullOpacityBlend(kBlendNormal);
  }

  // The picture composed over a checkerboard of colours no palette here holds.
  ComposedImage Compose(int32_t layer) {
    ComposeRequest request;
    request.zoomedWidth = request.zoomedHeight = kSide;
    request.rect = RECT{0, 0, kSide, kSide};
    request.layer = layer;
    request.blockWidth = request.blockHeight = 1;
    request.darkBlock = 0xFF414243;
    request.lightBlock = 0xFFE1E2E3;
    ComposedImage image;
    EXPECT_EQ(ComposeFrame(*data, request, image), kStatusOk);
    return image;
  }

  BufferManager manager;
  RefPtr<DocData> data;
};

// Every shown pixel is the 32-bit conversion of the indexed one, and the
// picture itself where it holds only palette colours.
void ExpectShown(const ComposedImage& image, const TiledBitmap& picture, const TiledBitmap& indexed,
                 bool fewColours) {
  TiledBitmap back;
  MakeFilled32(back, kSide, kSide, 64, 0);
  ASSERT_EQ(back.CopyFromAt(&indexed, nullptr, 0, 0), kStatusOk);
  size_t wrong = 0;
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const uint32_t expected = fewColours ? Pixel32(picture, x, y) : Pixel32(back, x, y);
      wrong += image.At(x, y) != expected || Pixel32(back, x, y) != expected || (expected >> 24) != 0xFF;
    }
  }
  EXPECT_EQ(wrong, 0u) << std::hex << "first pixel shown " << image.At(0, 0) << ", kept " << Pixel32(back, 0, 0);
}

}  // namespace

TEST_F(IndexedComposeTest, LayersAndFloatsShowTheirPaletteColours) {
  for (const DepthCase& depth : kDepths) {
    for (bool fewColours : {true, false}) {
      SCOPED_TRACE(std::string(depth.what) + (fewColours ? " few colours" : " many colours"));
      Open(depth.format);
      TiledBitmap picture;
      MakePicture(picture, depth, fewColours);
      PaintCell(picture);
      RefPtr<TiledBitmap> cell;
      ASSERT_EQ(data->LockCell(cell, 0, 0), kStatusOk);
      ExpectShown(Compose(ComposeRequest::kAllLayers), picture, *cell, fewColours);

      // Floated above its mirror image, the picture hides it.
      TiledBitmap mirrored;
      MakePicture(mirrored, depth, fewColours);
      Mirror(mirrored);
      PaintCell(mirrored);
      FloatWhole(picture);
      RefPtr<TiledBitmap> floating;
      ASSERT_EQ(data->Selection().LockFloat(floating), kStatusOk);
      ASSERT_EQ(floating->Format(), depth.format);
      ExpectShown(Compose(ComposeRequest::kWithFloating), picture, *floating, fewColours);
    }
  }
}
