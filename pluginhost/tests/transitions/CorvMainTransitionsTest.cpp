// The server's eight transitions driven by the real transition host over a
// 3-layer, 5-frame animation of distinct opaque layers: the first frame of
// every layer is its own start, the last its own end, and the frames between
// differ from layer to layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "platform/com.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/transitions/TransitionHost.h"

namespace {

// Forty columns by 24 rows give 960 pixels a cell. The even width matters to the dissolve test,
// which compares columns in pairs.
constexpr int32_t kLayers = 3;
constexpr int32_t kFrames = 5;
constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 24;

// Red steps up by 40 a layer, giving 20, 60 and 100, and green carries the layer number. A host
// that took its start from the wrong layer would therefore miss the expected colour.
uint32_t StartColor(int32_t layer) { return 0xff000000u | (uint32_t(20 + 40 * layer) << 16) | (uint32_t(layer) << 8) | 0x10; }
// Red steps down by 30 a layer, giving 220, 190 and 160, so no end colour equals another or any
// start colour.
uint32_t EndColor(int32_t layer) { return 0xff000000u | (uint32_t(220 - 30 * layer) << 16) | 0x80f0; }

struct Stored {
  bool isDouble;
  double number;
};

struct Case {
  const char* progId;
  std::vector<Stored> values;
};

class CorvMainTransitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // COM has to be up before the catalogue registers the server and makes instances. A failed
    // assertion here keeps the test body from running.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(catalog_.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
  }
  void TearDown() override {
    // The catalogue is shut down while COM is still initialised, so that the plug-in references it
    // keeps are not released afterwards.
    catalog_.Shutdown();
    CoUninitialize();
  }
  void Paint(DocData& doc) {
    for (int32_t layer = 0; layer < kLayers; ++layer) {
      for (int32_t frame = 0; frame < kFrames; ++frame) {
        // The inner frames get one marker colour that is neither a start nor an end. Finding it
        // after a run would mean that a pixel was never written.
        const uint32_t color = frame == 0 ? StartColor(layer) : frame == kFrames - 1 ? EndColor(layer) : 0xff123456u;
        RefPtr<TiledBitmap> cell;
        ASSERT_EQ(doc.LockCell(cell, layer, frame), kStatusOk);
        for (int32_t y = 0; y < kHeight; ++y) {
          for (int32_t x = 0; x < kWidth; ++x) SetPixel32(*cell, x, y, color);
        }
        doc.MarkCellModified(layer, frame);
      }
    }
  }
  // Copies the cell out row by row, so pixel (x, y) lands at y * 40 + x. EXPECT is used for the
  // lock because the fatal ASSERT macros need a function returning void.
  std::vector<uint32_t> Cell(DocData& doc, int32_t layer, int32_t frame) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(doc.LockCell(cell, layer, frame), kStatusOk);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) pixels.push_back(Pixel32(*cell, x, y));
    }
    return pixels;
  }

  // Declared ahead of the catalogue, so it exists before SetUp registers anything and is destroyed
  // after the catalogue.
  TemporaryRegistry registry_;
  PluginCatalog catalog_;
};

TEST_F(CorvMainTransitionsTest, EveryLayerRunsFromItsOwnStartToItsOwnEnd) {
  const Case cases[] = {
      {"PAVIX.TRNFade", {}},
      {"PAVIX.TRNDissolve", {{false, 2}, {false, 2}}},
      {"PAVIX.TRNMosaic", {{false, 6}, {false, 4}}},
      {"PAVIX.TRNClock", {{true, 30}, {false, 10}, {false, 0}}},
      // A slat's fade zone is mixed already at t = 0, so Slats runs without one here.
      {"PAVIX.TRNSlats", {{false, 3}, {true, 20}, {false, 0}}},
      {"PAVIX.TRNSlide", {{true, 45}, {false, 1}}},
      {"PAVIX.TRNWave", {{false, 4}, {false, 0}, {true, 6}, {false, 15}}},
      {"PAVIX.TRNWipe", {{true, 200}, {false, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progId);
    int32_t index = -1;
    ASSERT_EQ(catalog_.FindByName(&index, c.progId, kCategoryTransition), kStatusOk);
    // The document is built on this manager, so the manager is declared first and destroyed last.
    // Both are new for each transition, which keeps one case's output out of the next.
    BufferManager manager;
    DocData doc(manager);
    ASSERT_EQ(doc.Create(SmallImage(kLayers, kFrames, kWidth, kHeight)), kStatusOk);
    Paint(doc);
    std::vector<ParamValue> values(c.values.size());
    for (size_t n = 0; n < c.values.size(); ++n) {
      // The table holds plain doubles, and the flag picks which member of the parameter is filled.
      // An entry {false, 6} becomes the int 6, and {true, 30} the double 30.
      if (c.values[n].isDouble) {
        values[n].SetType(kParamDouble);
        values[n].d = {c.values[n].number, 0, 360};
      } else {
        values[n].SetType(kParamInt);
        values[n].i = {static_cast<int32_t>(c.values[n].number), 0, 100};
      }
    }
    FrameLayerSelection range;
    range.AddFrameRange(0, kFrames - 1);
    TransitionHost host;
    ASSERT_EQ(host.Begin(doc, catalog_, index, values.data(), static_cast<int32_t>(values.size()), range, 1.0f),
              kStatusOk);
    // Going through the layers inside each frame makes the host change its cached start and end
    // cells on each call. Frame 0 is also overwritten first, so later frames come out right only
    // if the host reads its own copy of the start.
    for (int32_t frame = 0; frame < kFrames; ++frame) {
      for (int32_t layer = 0; layer < kLayers; ++layer) ASSERT_EQ(host.RenderFrame(layer, frame), kStatusOk);
    }
    EXPECT_EQ(host.End(), S_OK);
    for (int32_t layer = 0; layer < kLayers; ++layer) {
      // Frame 0 has t = 0 and frame 4 has t = 4 / 4 = 1, where the whole cell must equal the pure
      // start or end colour, with no tolerance.
      EXPECT_EQ(Cell(doc, layer, 0), std::vector<uint32_t>(kWidth * kHeight, StartColor(layer))) << layer;
      EXPECT_EQ(Cell(doc, layer, kFrames - 1), std::vector<uint32_t>(kWidth * kHeight, EndColor(layer))) << layer;
    }
    // Only frames 1 to 3 mix the two ends. Neighbouring layers have different ends, so equal cells
    // would point to one layer's pixels being used for another.
    for (int32_t frame = 1; frame < kFrames - 1; ++frame) {
      EXPECT_NE(Cell(doc, 0, frame), Cell(doc, 1, frame)) << frame;
      EXPECT_NE(Cell(doc, 1, frame), Cell(doc, 2, frame)) << frame;
      for (int32_t layer = 0; layer < kLayers; ++layer) {
        const std::vector<uint32_t> pixels = Cell(doc, layer, frame);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xff123456u), 0) << layer << " " << frame;
      }
    }
  }
}

TEST_F(CorvMainTransitionsTest, APreviewAtAQuarterTurnsDissolveBlocksOfTwoIntoOne) {
  int32_t index = -1;
  ASSERT_EQ(catalog_.FindByName(&index, "PAVIX.TRNDissolve", kCategoryTransition), kStatusOk);
  BufferManager manager;
  DocData doc(manager);
  ASSERT_EQ(doc.Create(SmallImage(kLayers, kFrames, kWidth, kHeight)), kStatusOk);
  Paint(doc);
  std::vector<ParamValue> values(2);
  for (ParamValue& value : values) {
    value.SetType(kParamInt);
    value.i = {2, 1, 4000};
  }
  FrameLayerSelection range;
  range.AddFrameRange(0, kFrames - 1);
  TransitionHost host;
  // The last argument is the amount, 0.25 here against 1.0 in the full run, and the host hands it
  // to Render unchanged.
  ASSERT_EQ(host.Begin(doc, catalog_, index, values.data(), 2, range, 0.25f), kStatusOk);
  // Frame 2 is position 2 of 5, so t = 0.5.
  ASSERT_EQ(host.RenderFrame(0, 2), kStatusOk);
  EXPECT_EQ(host.End(), S_OK);
  // With single-pixel blocks some neighbours in a row differ; with 2 x 2
  // blocks the pixels 2n and 2n + 1 always agree.
  const std::vector<uint32_t> pixels = Cell(doc, 0, 2);
  int split = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    // Compares columns 0 and 1, 2 and 3, up to 38 and 39, which is 20 pairs a row and 480 in the
    // cell. One differing pair is enough to rule out blocks two pixels wide.
    for (int32_t x = 0; x < kWidth; x += 2) split += pixels[y * kWidth + x] != pixels[y * kWidth + x + 1];
  }
  EXPECT_GT(split, 0);
}

}  // namespace
