/*
 * Checks both sides of a document's traffic with file formats: loading from an import reader, and
 * serving records, pixels and palettes to a writer. A load first judges the reader's description;
 * it then reads all cells of a still image and lets the reader go, or keeps the reader of an
 * animation and reads a cell when it is needed. The fake reader counts reads, closes and
 * references, and derives each pixel from its frame, layer and position, so a test can tell where
 * a pixel came from. Rows cross with the bottom one first in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/FakeImportReader.h"

namespace {

class DocDataSourceTest : public ::testing::Test {
 protected:
  // The framework builds a new fixture for each test, so neither cells nor a file progress channel
  // carry over.
  BufferManager manager;
};

// Records the file task's steps and reports; cancelled from the step or the
// report numbered cancelAt on.
class RecordingFileChannel : public FileProgress {
 public:
  Status SetStep(uint32_t step) override {
    // Stored before the count is compared, so a refused step still appears in the list.
    steps.push_back(step);
    return steps.size() >= cancelAtStep ? kStatusCancelled : kStatusOk;
  }
  Status ReportProgress(float fraction) override {
    fractions.push_back(fraction);
    return fractions.size() >= cancelAtReport ? kStatusCancelled : kStatusOk;
  }

  std::vector<uint32_t> steps;
  std::vector<float> fractions;
  size_t cancelAtStep = SIZE_MAX;
  size_t cancelAtReport = SIZE_MAX;
};

// Compares every pixel with the fake reader's formula; a cell that cannot be locked counts as a
// mismatch. The frame is the one in the source, which can differ from the cell's frame in the
// document.
bool CellHolds(BufferManager& manager, const BufferHandle& cell, uint32_t frame, uint32_t layer) {
  RefPtr<TiledBitmap> bitmap;
  if (manager.Lock(bitmap, cell) != 0) return false;
  for (int32_t y = 0; y < bitmap->Height(); ++y) {
    for (int32_t x = 0; x < bitmap->Width(); ++x) {
      if (Pixel32(*bitmap, x, y) != FakeImportReader::PixelOf(frame, layer, uint32_t(x), uint32_t(y))) return false;
    }
  }
  return true;
}

TEST_F(DocDataSourceTest, AStillImageIsReadAtOnceAndLetsTheReaderGo) {
  FakeImportReader reader(30, 12, 2, 3);
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->LoadFromReader(&reader, 0), 0u);
  EXPECT_EQ(doc->LayerCount(), 2);
  EXPECT_EQ(doc->FrameCount(), 3);
  // 2 layers by 3 frames make 6 cells, all read during the load.
  EXPECT_EQ(reader.reads.load(), 6);
  EXPECT_EQ(reader.closes.load(), 1);
  EXPECT_EQ(reader.references.load(), 0);
  // No source stays attached once everything has been read; the animation test below expects a
  // non-zero id instead.
  EXPECT_EQ(doc->SourceId(), 0u);
  EXPECT_STREQ(doc->Layer(0).name, "L0");
  EXPECT_STREQ(doc->Layer(1).name, "L1");
  EXPECT_EQ(doc->NewLayerCounter(), 1u);
  EXPECT_EQ(doc->Frame(2).delay.nanoseconds, 3000);
  EXPECT_TRUE(CellHolds(manager, *doc->Cell(2, 1), 2, 1));
}

TEST_F(DocDataSourceTest, AnAnimationIsReadCellByCellOnDemand) {
  FakeImportReader reader(16, 8, 1, 4);
  reader.info.flags = kImageIsAnimation;
  // Document frame 0 is source frame 5, so the cell of frame 2 must hold the pixels of source
  // frame 5 + 2 = 7.
  reader.info.firstSourceFrame = 5;
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->LoadFromReader(&reader, 0), 0u);
  // Loading only takes the description; the first lock of a cell causes its read.
  EXPECT_EQ(reader.reads.load(), 0);
  EXPECT_NE(doc->SourceId(), 0u);
  EXPECT_TRUE(CellHolds(manager, *doc->Cell(2, 0), 7, 0));
  EXPECT_EQ(reader.reads.load(), 1);
  // Drops the last reference to the document, which must close and release the reader it kept.
  doc.Set(nullptr);
  EXPECT_EQ(reader.closes.load(), 1);
  EXPECT_EQ(reader.references.load(), 0);
}

TEST_F(DocDataSourceTest, LoadingStepsTheFileTaskPerCellAndStopsWhenCancelled) {
  FakeImportReader reader(8, 4, 2, 3);
  reader.reportProgress = true;
  RecordingFileChannel channel;
  manager.SetFileProgress(&channel);
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->LoadFromReader(&reader, 0), kStatusOk);
  // One step per cell, numbered from 1, and one report of 0.5 from the reader within each read.
  EXPECT_EQ(channel.steps, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(channel.fractions, std::vector<float>(6, 0.5f));

  RecordingFileChannel cancelled;
  cancelled.cancelAtStep = 3;
  manager.SetFileProgress(&cancelled);
  // A refused step ends the load with the cancelled status itself, unlike a refused report further
  // down, which comes back as a failure of the reader.
  EXPECT_EQ(doc->LoadFromReader(&reader, 0), kStatusCancelled);
  EXPECT_EQ(cancelled.steps.size(), 3u);

  // A cancelled report stops the reader, and its failure fails the load.
  RecordingFileChannel stopped;
  stopped.cancelAtReport = 2;
  manager.SetFileProgress(&stopped);
  EXPECT_EQ(doc->LoadFromReader(&reader, 0), kStatusSourceFailed);
  EXPECT_EQ(stopped.fractions.size(), 2u);
  // A step follows the read of its cell. The first cell gives report 1 and step 1; the second
  // gives report 2, which is refused, so step 2 is never reached.
  EXPECT_EQ(stopped.steps.size(), 1u);
  // The channel is a local that dies before the fixture's manager, so the manager must not keep
  // pointing at it.
  manager.SetFileProgress(nullptr);
}

TEST_F(DocDataSourceTest, TheFilesParametersStayWithTheContentAndItsCopies) {
  FakeImportReader reader(8, 4, 1, 1);
  ParamValue found;
  found.SetType(kParamInt);
  found.i = {42, 0, 100};
  ASSERT_EQ(reader.fileParams.Assign(&found, 1), kStatusOk);
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->LoadFromReader(&reader, 0), kStatusOk);
  ASSERT_EQ(doc->FileParams().count(), 1);
  EXPECT_EQ(doc->FileParams().values()[0].i.value, 42);
  // Different arrays with equal contents: the document holds its own copy, so it does not depend
  // on the reader's storage. The copied document below must do the same.
  EXPECT_NE(doc->FileParams().values(), reader.fileParams.values());

  RefPtr<DocData> copy(new DocData(manager));
  ASSERT_EQ(doc->CopyTo(*copy, false), kStatusOk);
  ASSERT_EQ(copy->FileParams().count(), 1);
  EXPECT_NE(copy->FileParams().values(), doc->FileParams().values());
  EXPECT_EQ(copy->FileParams().values()[0].i.value, 42);

  // Parameters are not optional: failing to fetch them fails the whole load.
  reader.failParams = true;
  EXPECT_EQ(doc->LoadFromReader(&reader, 0), kStatusSourceFailed);
}

TEST_F(DocDataSourceTest, ImplausibleDescriptionsAreRefusedBeforeAnythingIsBuilt) {
  struct Case {
    uint32_t format, width, height, layers, frames;
  };
  // Each row breaks one rule: zero width, too great a height, no layers, too many layers, no
  // frames, an absurd frame count, and a pixel format that is not accepted.
  for (const Case& c : {Case{8, 0, 10, 1, 1}, Case{8, 10, 10001, 1, 1}, Case{8, 10, 10, 0, 1}, Case{8, 10, 10, 101, 1},
                        Case{8, 10, 10, 1, 0}, Case{8, 10, 10, 1, 0xFFFFFFFF}, Case{12, 10, 10, 1, 1}}) {
    FakeImportReader reader(c.width, c.height, c.layers, c.frames);
    reader.info.pixelFormat = c.format;
    RefPtr<DocData> doc(new DocData(manager));
    EXPECT_EQ(doc->LoadFromReader(&reader, 0), 0x3e80002u) << c.width << " " << c.layers << " " << c.frames;
    EXPECT_EQ(doc->LayerCount(), 0);
    // The reader is released even when its description is refused, and none of its pixels has been
    // asked for.
    EXPECT_EQ(reader.references.load(), 0);
    EXPECT_EQ(reader.reads.load(), 0);
  }
}

TEST_F(DocDataSourceTest, AReadErrorFailsTheLoadInsteadOfGivingABlankFrame) {
  FakeImportReader reader(16, 8, 1, 2);
  // A still image is read during the load, so the failure shows in the load's own result.
  reader.failReads = true;
  RefPtr<DocData> doc(new DocData(manager));
  EXPECT_EQ(doc->LoadFromReader(&reader, 0), 0x3e80002u);
}

TEST_F(DocDataSourceTest, RecordsCrossInBothDirections) {
  FakeImportReader reader(16, 8, 2, 2);
  reader.longNames = true;
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->LoadFromReader(&reader, 2), 0u);
  // The fake's long name arrives cut to 39 characters.
  EXPECT_EQ(std::string(doc->GetFrameName(0)), std::string(39, 'a'));

  FrameInfo frame;
  // The two frames have indices 0 and 1, so 2 is refused and the record reads as empty.
  EXPECT_EQ(doc->GetFrameInfo(2, &frame), E_INVALIDARG);
  EXPECT_EQ(frame.delayNs, 0);
  EXPECT_EQ(frame.name[0], 0);
  ASSERT_EQ(doc->GetFrameInfo(1, &frame), S_OK);
  EXPECT_EQ(frame.delayNs, 2000);

  struct Case {
    uint32_t mode, index;
  };
  // Above 4 the record's index is one less than the mode: 5 gives 4, 11 gives 10 and 25 gives 24,
  // while 3 stays 3. Mode 4 has no index of its own and shares 10 with mode 11, so it cannot be
  // told apart on the way back.
  for (const Case& c : {Case{4, 10}, Case{25, 24}, Case{11, 10}, Case{3, 3}, Case{5, 4}}) {
    doc->Layer(1).blend.mode = c.mode;
    LayerInfo info;
    ASSERT_EQ(doc->GetLayerInfo(1, &info), S_OK);
    EXPECT_EQ(info.blendIndex, c.index) << c.mode;
  }
  LayerInfo info;
  EXPECT_EQ(doc->GetLayerInfo(2, &info), E_INVALIDARG);
  ASSERT_EQ(doc->GetLayerInfo(0, &info), S_OK);
  EXPECT_EQ(info.flags, uint32_t{kLayerInfoVisible});
  info.blendIndex = 24;
  // The record's flags replace the layer's flags as a whole, so exclusive is the only one left
  // afterwards.
  info.flags = kLayerInfoExclusive;
  doc->SetLayerFromInfo(1, info);
  EXPECT_EQ(doc->Layer(1).blend.mode, 25u);
  EXPECT_EQ(doc->Layer(1).flags, kLayerExclusive);
  // An index with no matching mode leaves the layer's mode alone. The mode is set to 11 first, so
  // that keeping it differs from the 25 stored above.
  info.blendIndex = 30;
  doc->Layer(1).blend.mode = 11;
  doc->SetLayerFromInfo(1, info);
  EXPECT_EQ(doc->Layer(1).blend.mode, 11u);
  uint32_t option = 0;
  EXPECT_EQ(doc->GetOption(&option), E_NOTIMPL);
  // The option is written even though the call answers that it is not implemented.
  EXPECT_EQ(option, 1u);
}

TEST_F(DocDataSourceTest, ReadPixelsFillsNoMoreThanTheDestination) {
  FakeImportReader reader(16, 8, 1, 1);
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->LoadFromReader(&reader, 0), 0u);
  // The image takes 128 pixels and the 4 extra ones guard the end; the fill value shows which
  // pixels were never written.
  std::vector<uint32_t> pixels(16 * 8 + 4, 0xDEADBEEFu);
  PixelRequest request{};
  request.pixelFormat = 8;
  request.layer = kAllShownLayers;
  request.buffer = pixels.data();
  // Room for 3 of the 8 rows, at 16 pixels of 4 bytes each: 192 bytes.
  request.bufferSize = 16 * 4 * 3;
  ASSERT_EQ(doc->ReadPixels(&request, nullptr), S_OK);
  // The first rows a writer gets are the bottom rows.
  for (uint32_t x = 0; x < 16; ++x) EXPECT_EQ(pixels[x], FakeImportReader::PixelOf(0, 0, x, 7));
  // The third row delivered is y = 7 - 2 = 5; the pixel after it lies beyond the stated size and
  // must keep its fill value.
  EXPECT_EQ(pixels[16 * 2], FakeImportReader::PixelOf(0, 0, 0, 5));
  EXPECT_EQ(pixels[16 * 3], 0xDEADBEEFu);
  // The document has a single frame, so index 1 is out of range.
  request.frame = 1;
  EXPECT_EQ(doc->ReadPixels(&request, nullptr), E_FAIL);
  EXPECT_EQ(doc->ReadPixels(nullptr, nullptr), E_FAIL);
}

// A 3x2 image with a colour of its own in each corner, as a reader serves it:
// the bottom row first.
class CornerReader : public FakeImportReader {
 public:
  static constexpr uint32_t kTopLeft = 0xFFFF0000u, kTopRight = 0xFF00FF00u, kBottomLeft = 0xFF0000FFu,
                            kBottomRight = 0xFFFFFF00u, kMiddle = 0xFF808080u;
  // Index 0 is the bottom left corner and index 3 the top left, so a load that forgot to turn the
  // rows over would swap the corners.
  static constexpr uint32_t kBottomUp[6] = {kBottomLeft, kMiddle, kBottomRight, kTopLeft, kMiddle, kTopRight};

  CornerReader() : FakeImportReader(3, 2, 1, 1) {}
  HRESULT ReadPixels(IProgressSink*, uint32_t, uint32_t, void* pixels, uint32_t size, void*) override {
    // The whole image is 6 pixels of 4 bytes, and it is served complete or not at all.
    if (size < sizeof kBottomUp) return E_INVALIDARG;
    std::memcpy(pixels, kBottomUp, sizeof kBottomUp);
    return S_OK;
  }
};

TEST_F(DocDataSourceTest, RowsCrossTheReaderAndWriterBoundaryBottomUp) {
  CornerReader reader;
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->LoadFromReader(&reader, 0), 0u);
  RefPtr<TiledBitmap> bitmap;
  ASSERT_EQ(manager.Lock(bitmap, *doc->Cell(0, 0)), 0u);
  EXPECT_EQ(Pixel32(*bitmap, 0, 0), CornerReader::kTopLeft);
  EXPECT_EQ(Pixel32(*bitmap, 2, 0), CornerReader::kTopRight);
  EXPECT_EQ(Pixel32(*bitmap, 0, 1), CornerReader::kBottomLeft);
  EXPECT_EQ(Pixel32(*bitmap, 2, 1), CornerReader::kBottomRight);
  // Gives the cell back before the document is asked for its pixels.
  bitmap.Set(nullptr);

  std::vector<uint32_t> pixels(6);
  PixelRequest request{};
  request.pixelFormat = 8;
  request.layer = kAllShownLayers;
  request.buffer = pixels.data();
  request.bufferSize = 6 * 4;
  ASSERT_EQ(doc->ReadPixels(&request, nullptr), S_OK);
  // Turned over once on the way in and once on the way out, the rows match what the reader served.
  EXPECT_EQ(pixels, std::vector<uint32_t>(std::begin(CornerReader::kBottomUp), std::end(CornerReader::kBottomUp)));
}

// The document is handed only the header and uses the colours directly behind it, so entries must
// follow the header without a gap and offer room for 256.
struct PaletteOf256 {
  PaletteBuffer header{256, 0, 0};
  uint32_t entries[256];
};

TEST_F(DocDataSourceTest, PalettesByKindAndBackgroundMode) {
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->Create(SmallImage(1, 2, 8, 8)), 0u);
  {
    RefPtr<TiledBitmap> cell;
    // LockCell takes the layer first, the reverse of Cell: this is layer 0 of frame 1.
    ASSERT_EQ(doc->LockCell(cell, 0, 1), 0u);
    for (int32_t x = 0; x < 8; ++x) SetPixel32(*cell, x, 0, 0xFFFFFFFFu);
    // The pixels were written straight through the lock, so the document has to be told that the
    // cell changed.
    doc->MarkCellModified(0, 1);
  }
  struct Case {
    uint32_t kind, colors, mode;
    HRESULT result;
    uint32_t count;
  };
  // The fixed Windows palette has 16 colours, and keeping transparency adds a 17th entry, which is
  // zero. The adaptive palette may use 16 but needs only 2, one for the white row and one for the
  // rest. A limit of 8 cannot hold the 16 fixed colours, and the result is 2 again. An unknown
  // kind fails and leaves a count of 0.
  for (const Case& c : {Case{kPaletteWindows16, 256, kBackgroundFlattenOpaque, S_OK, 16},
                        Case{kPaletteWindows16, 256, kBackgroundKeepTransparent, S_OK, 17},
                        Case{kPaletteWebsafe, 256, kBackgroundFlattenOpaque, S_OK, 216},
                        Case{kPaletteAdaptive, 16, kBackgroundFlattenOpaque, S_OK, 2},
                        Case{kPaletteGrayscale, 4, kBackgroundFlattenOpaque, S_OK, 4},
                        Case{kPaletteWindows16, 8, kBackgroundFlattenOpaque, S_OK, 2},
                        Case{kPaletteNone, 8, kBackgroundFlattenOpaque, S_OK, 0},
                        Case{7, 8, kBackgroundFlattenOpaque, E_FAIL, 0}}) {
    PaletteOf256 palette;
    PaletteRequest request{0, 1, kAllShownLayers, c.kind, c.colors, c.mode};
    EXPECT_EQ(doc->GetPalette(&palette.header, &request), c.result) << c.kind << " " << c.mode;
    EXPECT_EQ(palette.header.count, c.count) << c.kind << " " << c.mode;
    if (c.count == 17) {
      EXPECT_EQ(palette.entries[16], 0u);
    }
  }
}

// The caller's colours are the whole palette of an indexed conversion: no
// pixel points past them and the same colours come back; without colours
// the format's own palette stays.
TEST_F(DocDataSourceTest, IndexedPixelsKeepToTheCallersColours) {
  RefPtr<DocData> doc(new DocData(manager));
  ASSERT_EQ(doc->Create(SmallImage(1, 1, 16, 16)), 0u);
  {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(doc->LockCell(cell, 0, 0), 0u);
    for (int32_t y = 0; y < 16; ++y) {
      // Red grows with x and blue with y, up to 15 * 16 = 0xF0. The first four colours below are
      // therefore the exact corners, and the fifth is pixel (8, 8), so none of them can go unused.
      for (int32_t x = 0; x < 16; ++x) SetPixel32(*cell, x, y, 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16));
    }
    doc->MarkCellModified(0, 0);
  }
  const uint32_t colours[] = {0xFF000000u, 0xFFF00000u, 0xFF0000F0u, 0xFFF000F0u, 0xFF800080u};
  struct Case {
    uint32_t format, bits, given, count;
  };
  // The last row passes no colours and gets the 256 of the format's own palette.
  for (const Case& c : {Case{2, 8, 2, 2}, Case{2, 8, 5, 5}, Case{1, 4, 5, 5}, Case{0, 1, 2, 2}, Case{2, 8, 0, 256}}) {
    SCOPED_TRACE(c.format * 10 + c.given);
    std::vector<uint8_t> pixels(16 * 16);
    PixelRequest request{};
    request.pixelFormat = c.format;
    request.layer = kAllShownLayers;
    request.buffer = pixels.data();
    request.bufferSize = uint32_t(pixels.size());
    request.backgroundMode = kBackgroundFlattenOpaque;
    PaletteOf256 palette;
    std::copy_n(colours, c.given, palette.entries);
    // Tells the document how many colours are given; after the call it holds how many the palette
    // has.
    palette.header.count = c.given;
    ASSERT_EQ(doc->ReadPixels(&request, &palette.header), S_OK);
    EXPECT_EQ(palette.header.count, c.count);
    EXPECT_TRUE(std::equal(colours, colours + c.given, palette.entries));
    // Rows are padded to 4 bytes: 16 pixels take 4 bytes at 1 bit, 8 at 4 bits and 16 at 8 bits.
    const uint32_t stride = (16 * c.bits + 31) / 32 * 4;
    std::vector<uint32_t> used(256, 0);
    for (uint32_t y = 0; y < 16; ++y) {
      for (uint32_t x = 0; x < 16; ++x) {
        const uint32_t bit = x * c.bits;
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 shifts by 4
        // and x = 1 by 0, both in byte 0.
        ++used[(pixels[y * stride + bit / 8] >> (8 - c.bits - bit % 8)) & ((1u << c.bits) - 1)];
      }
    }
    // Every index from count up to 255 must be unused, because it would point past the palette.
    EXPECT_EQ(size_t(std::count(used.begin() + c.count, used.end(), 0u)), 256 - c.count);
    // Each of the caller's colours is the nearest of some pixel.
    EXPECT_EQ(std::count(used.begin(), used.begin() + c.given, 0u), 0);
  }
}

}  // namespace
