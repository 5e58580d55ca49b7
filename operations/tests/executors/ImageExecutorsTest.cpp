/*
 * Runs canvas changes, resizing and colour depth conversion on small documents and checks the
 * header, the cells and the undo steps. The record functions build the parameters, Run executes
 * them, and each test then fetches the document's content again, because a run may put new content
 * in place of the old. Depth tests compare pixels, palettes and buffer formats cell by cell. Tests
 * of refused and cancelled runs compare snapshots and expect no undo step. The last test adds a
 * layer, an operation that converts the document first when its depth is too low.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "operations/executors/ImageExecutors.h"
#include "operations/executors/LayerExecutors.h"
#include "operations/params/LayerParams.h"
#include "operations/tests/helpers/ExecutorHost.h"

namespace {

class ImageExecutorsTest : public ExecutorHost {
 protected:
  // The layer executors are needed as well, for the test that adds a layer to a document below 32
  // bits.
  void SetUp() override {
    InstallImageExecutors(executors);
    InstallLayerExecutors(executors);
  }

  // Copies the palette out, so it stays valid after the cell is released. A cell that cannot be
  // locked fails the test and gives an empty list instead of a null access.
  std::vector<uint32_t> PaletteOf(DocData& content, int64_t frame, int32_t layer) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(content.LockCell(cell, layer, frame), kStatusOk);
    if (!cell) return {};
    return std::vector<uint32_t>(cell->Palette(), cell->Palette() + cell->PaletteCount());
  }

  // Asks the buffer manager and not the document header, so a header that was updated without its
  // cells is noticed.
  uint32_t CellFormat(DocData& content, int64_t frame, int32_t layer) {
    BufferDescriptor descriptor;
    EXPECT_EQ(manager.GetDescriptor(*content.Cell(frame, layer), &descriptor), kStatusOk);
    return descriptor.format;
  }
};

// x and y say where the old image's top left corner goes on the new canvas; negative values push
// it past the edge. The vertical default has a fraction because the header stores whole numbers.
RefPtr<RefObject> SizeRecord(uint32_t width, uint32_t height, int32_t x, int32_t y, double dpiX = 150,
                             double dpiY = 96.7) {
  auto* params = new ImageSizeParams;
  params->width = width;
  params->height = height;
  params->x = x;
  params->y = y;
  params->resolutionX = dpiX;
  params->resolutionY = dpiY;
  return RefPtr<RefObject>(params);
}

// Method 0 is nearest and 1 is bilinear in the cases below.
RefPtr<RefObject> ResizeRecord(uint32_t width, uint32_t height, uint32_t method) {
  auto* params = new ResizeImageParams;
  params->width = width;
  params->height = height;
  params->resolutionX = 300;
  params->resolutionY = 300;
  params->resampling = method;
  return RefPtr<RefObject>(params);
}

RefPtr<RefObject> DepthRecord(uint32_t bits, uint32_t merge) {
  auto* params = new ColorDepthParams;
  params->bitsPerPixel = bits;
  params->mergeLayers = merge;
  return RefPtr<RefObject>(params);
}

struct OperationCase {
  const char* what;
  UINT code;
  RefPtr<RefObject> (*record)();
  // Merging reports a pass of its own before the conversion's.
  bool progressRises;
};

// The canvas row moves the image by -3, 5, so it covers cropping on the left together with new
// space at the top. The resize rows each shrink one side and grow the other.
const OperationCase kOperations[] = {
    {"canvas", kDocOpChangeImageSize, [] { return SizeRecord(70, 40, -3, 5); }, true},
    {"resize nearest", kDocOpResizeImage, [] { return ResizeRecord(32, 60, 0); }, true},
    {"resize bilinear", kDocOpResizeImage, [] { return ResizeRecord(100, 20, 1); }, true},
    {"depth 8", kDocOpChangeColorDepth, [] { return DepthRecord(8, 0); }, true},
    {"depth 24", kDocOpChangeColorDepth, [] { return DepthRecord(24, 0); }, true},
    {"depth 16 merged", kDocOpChangeColorDepth, [] { return DepthRecord(16, 1); }, false},
    {"depth 64 merged", kDocOpChangeColorDepth, [] { return DepthRecord(64, 1); }, false},
};

TEST_F(ImageExecutorsTest, EveryOperationUndoesAndRedoesExactly) {
  for (uint32_t format : {8u, 9u}) {
    for (bool floating : {false, true}) {
      for (const OperationCase& c : kOperations) {
        SCOPED_TRACE(std::string(c.what) + " format " + std::to_string(format) + (floating ? " floating" : ""));
        RefPtr<RefObject> params = c.record();
        ExpectExactUndo(format, floating, c.code, params.Get(), Select({0}, 0), c.progressRises);
        // The floating selection must be gone from the working content after each operation,
        // including the runs that began with one.
        EXPECT_FALSE(task->working->Selection().IsFloating());
      }
    }
  }
}

TEST_F(ImageExecutorsTest, DepthSetsFormatRowSizeAndPaletteOfEveryCell) {
  struct Case {
    uint32_t bits;
    uint32_t merge;
    uint32_t format;
    uint32_t paletteEntries;
    // Bytes for a row of 10 pixels, rounded up to a multiple of 4. At 1 bit, 10 bits need 2 bytes
    // and become 4; at 4 bits, 5 become 8; at 24 bits, 30 become 32.
    uint32_t stride;
    int32_t layers;
  } cases[] = {
      {1, 0, 0, 2, 4, 2},   {4, 0, 1, 16, 8, 2}, {8, 1, 2, 256, 12, 1},
      {16, 0, 6, 0, 20, 2}, {24, 0, 7, 0, 32, 2}, {64, 0, 9, 0, 80, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    ImageInfo info = SmallImage(2, 3, 10, 6);
    TestDocument* document = frame.Open(manager, 1, info);
    RefPtr<DocData> content = document->Content();
    for (int32_t l = 0; l < 2; ++l) {
      // Each cell gets its own seed, such as 12 for layer 1 and frame 2, so the cells differ in
      // colour and a palette made separately for each would show.
      for (int64_t f = 0; f < 3; ++f) PaintRandom(manager, *content->Cell(f, l), uint32_t(10 * l + f));
    }
    RefPtr<RefObject> params = DepthRecord(c.bits, c.merge);
    ASSERT_EQ(Run(*document, kDocOpChangeColorDepth, params.Get(), Select({1}, 1)), kStatusOk);
    content = document->Content();
    EXPECT_EQ(content->Info().pixelFormat, c.format);
    EXPECT_EQ(content->Info().paletteEntries, c.paletteEntries);
    EXPECT_EQ(content->Info().stride, c.stride);
    ASSERT_EQ(content->LayerCount(), c.layers);
    // The whole document shares one palette, so the first cell's serves as the measure for all
    // others. Above 8 bits it is empty.
    const std::vector<uint32_t> first = PaletteOf(*content, 0, 0);
    EXPECT_EQ(first.size(), c.paletteEntries);
    for (int32_t l = 0; l < content->LayerCount(); ++l) {
      for (int64_t f = 0; f < content->FrameCount(); ++f) {
        EXPECT_EQ(CellFormat(*content, f, l), c.format);
        EXPECT_EQ(PaletteOf(*content, f, l), first);
      }
    }
    if (c.merge) {
      // The merged layer is the only one selected and current afterwards.
      EXPECT_EQ(task->after.Layers().Count(), 1);
      EXPECT_EQ(task->after.Layers().At(0), 0u);
      EXPECT_EQ(task->after.CurrentLayer(), 0);
    }
    frame.Close(document);
  }
}

TEST_F(ImageExecutorsTest, ConversionToSixtyFourBitsAndBackKeepsThePixels) {
  TestDocument* document = OpenPatterned(8, 2, 2);
  RefPtr<DocData> content = document->Content();
  // Filled layer by layer and, within a layer, frame by frame. The comparison at the end counts i
  // up in the same order, so the two loops must be changed together.
  std::vector<std::vector<uint8_t>> original;
  for (int32_t l = 0; l < 2; ++l) {
    for (int64_t f = 0; f < 2; ++f) original.push_back(BlockBytes(manager, *content->Cell(f, l)));
  }
  RefPtr<RefObject> wide = DepthRecord(64, 0);
  // Widening to 64 bits and narrowing to 32 must give back each byte, so rounding in either
  // direction may not shift a channel.
  ASSERT_EQ(Run(*document, kDocOpChangeColorDepth, wide.Get(), Select({0}, 0)), kStatusOk);
  content = document->Content();
  RefPtr<RefObject> narrow = DepthRecord(32, 0);
  ASSERT_EQ(Run(*document, kDocOpChangeColorDepth, narrow.Get(), Select({0}, 0)), kStatusOk);
  content = document->Content();
  size_t i = 0;
  for (int32_t l = 0; l < 2; ++l) {
    for (int64_t f = 0; f < 2; ++f) EXPECT_TRUE(BlockBytes(manager, *content->Cell(f, l)) == original[i++]) << l << f;
  }
}

// Writes the pixels the function gives into a 32-bit cell.
template <typename Colour>
void PaintCell(BufferManager& manager, const BufferHandle& handle, Colour colour) {
  // A failed ASSERT leaves only this function, and the caller carries on. The colour function is
  // called once per pixel, row by row from the top, and callers may rely on that order.
  RefPtr<TiledBitmap> bitmap;
  ASSERT_EQ(manager.Lock(bitmap, handle), kStatusOk);
  for (int32_t y = 0; y < bitmap->Height(); ++y) {
    for (int32_t x = 0; x < bitmap->Width(); ++x) SetPixel32(*bitmap, x, y, colour(x, y));
  }
  ASSERT_EQ(manager.MarkModified(handle), kStatusOk);
}

// Down to 1, 4 or 8 bits and back to 32: a picture of palette colours comes
// back exactly, any other colour comes back as a palette colour, and opaque
// pixels stay opaque.
TEST_F(ImageExecutorsTest, IndexedDepthsAndBackKeepPaletteColoursAndOpacity) {
  struct Case {
    uint32_t bits;
    // Colours that the palette for that depth has to contain exactly; a picture made only of these
    // must survive the round trip unchanged.
    std::vector<uint32_t> paletteColours;
  } cases[] = {
      {1, {0xFF000000, 0xFFFFFFFF}},
      {4, {0xFFFF0000, 0xFF008080, 0xFFC0C0C0, 0xFF000080}},
      {8, {0xFFCC3366, 0xFF3366CC, 0xFFF8F8F8, 0xFF000000}},
  };
  for (const Case& c : cases) {
    for (bool fewColours : {true, false}) {
      SCOPED_TRACE(std::to_string(c.bits) + (fewColours ? " bits, few colours" : " bits, many colours"));
      TestDocument* document = OpenPatterned(8, 1, 2);
      RefPtr<DocData> content = document->Content();
      // A fixed seed makes the same picture on every run.
      std::mt19937 random(c.bits);
      std::vector<uint32_t> original;
      for (int64_t f = 0; f < 2; ++f) {
        // Records each colour in painting order: frame, row, column. With four colours, x = 2, y =
        // 0 in frame 1 takes entry 3 % 4 = 3. Random colours are forced opaque, so that a lost
        // alpha value cannot hide behind a transparent source.
        PaintCell(manager, *content->Cell(f, 0), [&](int32_t x, int32_t y) {
          const uint32_t stripe = static_cast<uint32_t>(x + y + f) % c.paletteColours.size();
          original.push_back(fewColours ? c.paletteColours[stripe] : (uint32_t(random()) | 0xFF000000u));
          return original.back();
        });
      }
      RefPtr<RefObject> down = DepthRecord(c.bits, 0);
      ASSERT_EQ(Run(*document, kDocOpChangeColorDepth, down.Get(), Select({0}, 0)), kStatusOk);
      // Has to be read before the way back, since a 32-bit document has no palette.
      const std::vector<uint32_t> palette = PaletteOf(*document->Content(), 0, 0);
      RefPtr<RefObject> up = DepthRecord(32, 0);
      ASSERT_EQ(Run(*document, kDocOpChangeColorDepth, up.Get(), Select({0}, 0)), kStatusOk);
      content = document->Content();
      size_t i = 0, wrong = 0;
      for (int64_t f = 0; f < 2; ++f) {
        RefPtr<TiledBitmap> cell;
        ASSERT_EQ(content->LockCell(cell, 0, f), kStatusOk);
        for (int32_t y = 0; y < cell->Height(); ++y) {
          // i runs on across rows and frames to stay in step with the order in which original was
          // filled.
          for (int32_t x = 0; x < cell->Width(); ++x, ++i) {
            const uint32_t kept = Pixel32(*cell, x, y);
            const bool inPalette = std::find(palette.begin(), palette.end(), kept) != palette.end();
            // Counts a pixel once, however many of the conditions it breaks, and the sum is
            // checked after the loops so that a bad conversion gives one message and not
            // thousands. An exact match is asked for only in the picture of few colours.
            wrong += (kept >> 24) != 0xFF || !inPalette || (fewColours && kept != original[i]);
          }
        }
      }
      EXPECT_EQ(wrong, 0u);
      frame.Close(document);
    }
  }
}

// Depths that do not exist fail with kStatusFailed, while bad sizes and a record of the wrong type
// give kStatusInvalidArgument. 0x80000000 is one more than a signed 32-bit number can hold.
TEST_F(ImageExecutorsTest, RefusalsAndFailuresCommitNothing) {
  struct Case {
    const char* what;
    UINT code;
    RefPtr<RefObject> (*record)();
    Status expected;
  } cases[] = {
      {"two bits", kDocOpChangeColorDepth, [] { return DepthRecord(2, 0); }, kStatusFailed},
      {"zero bits", kDocOpChangeColorDepth, [] { return DepthRecord(0, 1); }, kStatusFailed},
      {"zero width", kDocOpChangeImageSize, [] { return SizeRecord(0, 100, 0, 0); }, kStatusInvalidArgument},
      {"width beyond i32", kDocOpResizeImage, [] { return ResizeRecord(0x80000000u, 10, 0); }, kStatusInvalidArgument},
      {"foreign record", kDocOpChangeColorDepth, [] { return ResizeRecord(10, 10, 0); }, kStatusInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDocument* document = OpenPatterned(8);
    const DocSnapshot before = Snapshot(*document->Content());
    RefPtr<RefObject> params = c.record();
    EXPECT_EQ(Run(*document, c.code, params.Get(), Select({0}, 0)), c.expected);
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
    frame.Close(document);
  }
}

TEST_F(ImageExecutorsTest, AFailedCanvasChangeStillTakesTheResolution) {
  struct Case {
    double x, y;
    // Fractions are cut off, so 150.9 becomes 150. NaN, infinity, negative numbers and 5e9, which
    // is above the unsigned 32-bit limit of 4294967295, leave the 75 that was there.
    uint32_t expectedX, expectedY;
  } cases[] = {
      {150.9, 96.2, 150, 96},
      // Values the header cannot hold keep the old ones.
      {std::nan(""), -4, 75, 75},
      {std::numeric_limits<double>::infinity(), 5e9, 75, 75},
  };
  for (const Case& c : cases) {
    TestDocument* document = OpenPatterned(8);
    // The width of 0 makes the canvas change fail, whatever the resolution is.
    RefPtr<RefObject> params = SizeRecord(0, 100, 0, 0, c.x, c.y);
    EXPECT_EQ(Run(*document, kDocOpChangeImageSize, params.Get(), Select({0}, 0)), kStatusInvalidArgument);
    // Looks at the task's working content, since a failed run commits nothing to the document.
    EXPECT_EQ(task->working->Info().xDpi, c.expectedX);
    EXPECT_EQ(task->working->Info().yDpi, c.expectedY);
    frame.Close(document);
  }
}

TEST_F(ImageExecutorsTest, CanvasChangePlacesTheOldImageUnscaled) {
  TestDocument* document = OpenPatterned(8, 1, 1);
  RefPtr<DocData> content = document->Content();
  RefPtr<TiledBitmap> old;
  // Holding this cell keeps the old pixels at hand for comparison after the canvas has been
  // replaced.
  ASSERT_EQ(content->LockCell(old, 0, 0), kStatusOk);
  RefPtr<RefObject> params = SizeRecord(80, 50, 7, 3);
  ASSERT_EQ(Run(*document, kDocOpChangeImageSize, params.Get(), Select({0}, 0)), kStatusOk);
  content = document->Content();
  RefPtr<TiledBitmap> placed;
  ASSERT_EQ(content->LockCell(placed, 0, 0), kStatusOk);
  ASSERT_EQ(placed->Width(), 80);
  // The new canvas is 50 rows high: rows 0 to 46 of the old image fit below y = 3.
  for (int32_t y : {0, 20, 46}) {
    // Columns 0 to 63 land on 7 to 70, inside the new width of 80, so the whole width of the old
    // image can be compared.
    for (int32_t x : {0, 31, 63}) EXPECT_EQ(Pixel32(*placed, x + 7, y + 3), Pixel32(*old, x, y)) << x << "," << y;
  }
  EXPECT_EQ(content->Info().xDpi, 150u);
  // 80 pixels of 4 bytes each.
  EXPECT_EQ(content->Info().stride, 320u);
}

TEST_F(ImageExecutorsTest, ACancelledConversionLeavesTheDocument) {
  // Cancels at the first report and at two later ones, so that a run broken off midway is covered
  // too. The record asks for 8 bits with merging, which makes two passes.
  for (int cancelFrom : {0, 3, 17}) {
    SCOPED_TRACE(cancelFrom);
    TestDocument* document = OpenPatterned(8);
    const DocSnapshot before = Snapshot(*document->Content());
    progress.cancelFrom = cancelFrom;
    RefPtr<RefObject> params = DepthRecord(8, 1);
    EXPECT_EQ(Run(*document, kDocOpChangeColorDepth, params.Get(), Select({0}, 0)), kStatusCancelled);
    progress.cancelFrom = -1;
    EXPECT_TRUE(Snapshot(*document->Content()) == before);
    EXPECT_EQ(CountSteps(processor, kCmdCountUndo), 0u);
    frame.Close(document);
  }
}

TEST_F(ImageExecutorsTest, AddingALayerBelowThirtyTwoBitsConvertsFirst) {
  ImageInfo info = SmallImage(1, 2, 16, 8);
  // Format 2 with 256 entries is the 8-bit palette format, the same pair the depth test expects
  // for 8 bits.
  info.pixelFormat = 2;
  info.paletteEntries = 256;
  TestDocument* document = frame.Open(manager, 1, info);
  RefPtr<DocData> content = document->Content();
  const DocSnapshot before = Snapshot(*content);
  // The plain pointer stays usable because params below keeps the record alive; it is needed to
  // read converted after each run.
  auto* add = new AddLayerParams;
  add->position = 1;
  add->count = 1;
  RefPtr<RefObject> params(add);
  ASSERT_EQ(Run(*document, kDocOpAddLayer, params.Get(), Select({0}, 0, {0, 1})), kStatusOk);
  content = document->Content();
  // The executor reports in the record that it converted the document. The existing layer and the
  // new one must then both be in the 32-bit format, without a palette.
  EXPECT_EQ(add->converted, 1u);
  EXPECT_EQ(content->Info().pixelFormat, 8u);
  EXPECT_EQ(content->Info().paletteEntries, 0u);
  ASSERT_EQ(content->LayerCount(), 2);
  for (int32_t l = 0; l < 2; ++l) EXPECT_EQ(CellFormat(*content, 1, l), 8u);
  const DocSnapshot after = Snapshot(*content);
  // One undo has to take back the conversion and the new layer together. The run below needs the
  // document left in its redone state, at 32 bits.
  ExpectUndoRedo(*document, before, after);
  // At 32 bits nothing is converted.
  add->converted = 7;
  // The 7 set above is neither of the values the executor writes here, so reading 0 afterwards
  // shows that this run stored it.
  ASSERT_EQ(Run(*document, kDocOpAddLayer, params.Get(), Select({0}, 0, {0, 1})), kStatusOk);
  content = document->Content();
  EXPECT_EQ(add->converted, 0u);
}

}  // namespace
