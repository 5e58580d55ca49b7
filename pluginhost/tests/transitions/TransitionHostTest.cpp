/*
 * Drives TransitionHost over a small document of 3 layers and 5 frames, using test plug-ins from
 * the fixture's catalogue and one transition written here. The fixture paints known first and last
 * frames; a test then begins a run, renders single cells, ends the run and reads pixels or the
 * plug-ins' shared log. The tests cover the fade's arithmetic, the untouched undo copy, reported
 * failures, the one-frame range and the argument checks of the cell operations. Those operations
 * accept cells only during a Render, so they are called from inside a plug-in's Render.
 */
#include "pluginhost/transitions/TransitionHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "imaging/buffers/BufferManager.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "pluginhost/tests/helpers/DrawPluginFixture.h"

namespace {

constexpr int32_t kLayers = 3;
constexpr int32_t kFrames = 5;

uint32_t StartColor(int32_t layer) { return 0xff000000u | (uint32_t(20 + 40 * layer) << 16) | 0x10; }
// Red runs from 20, 60 and 100 at the start to 220, 190 and 160 at the end, so each layer fades
// over a different distance.
uint32_t EndColor(int32_t layer) { return 0xff000000u | (uint32_t(220 - 30 * layer) << 16) | 0xf0; }

class TransitionHostTest : public DrawPluginTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the catalogue and the lookup of the fade further down
    // come from it.
    DrawPluginTest::SetUp();
    ASSERT_EQ(source_.Create(SmallImage(kLayers, kFrames, 40, 24)), kStatusOk);
    for (int32_t layer = 0; layer < kLayers; ++layer) {
      for (int32_t frame = 0; frame < kFrames; ++frame) {
        // The inner frames are painted with alpha 0x12, so the later check for alpha 0xff also
        // shows that they were rendered.
        const uint32_t color = frame == 0 ? StartColor(layer) : frame == kFrames - 1 ? EndColor(layer) : 0x12345678;
        Fill(layer, frame, color);
      }
    }
    fade_ = IndexOf(CLSID_TestCrossFade, 0x100000);
    range_.AddFrameRange(0, kFrames - 1);
  }
  void Fill(int32_t layer, int32_t frame, uint32_t color) {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(source_.LockCell(cell, layer, frame), kStatusOk);
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 40; ++x) SetPixel32(*cell, x, y, color);
    source_.MarkCellModified(layer, frame);
  }
  uint32_t PixelOf(DocData& data, int32_t layer, int32_t frame, int32_t x, int32_t y) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(data.LockCell(cell, layer, frame), kStatusOk);
    return Pixel32(*cell, x, y);
  }
  // The fade takes one integer parameter that selects how it behaves, so the same plug-in serves
  // for success, a failing Begin and a failing Render.
  Status BeginFade(int32_t failure, const FrameLayerSelection& range) {
    ParameterSet values;
    SetInts(values, {failure});
    return host_.Begin(source_, catalog_, fade_, values.values(), values.count(), range, 1.0f);
  }

  // Order matters here: source_ is built from manager_, and host_ comes last so that it is
  // destroyed before the document it points to.
  BufferManager manager_;
  DocData source_{manager_};
  FrameLayerSelection range_;
  int32_t fade_ = -1;
  TransitionHost host_;
};

TEST_F(TransitionHostTest, EachLayerFadesFromItsOwnFirstToItsOwnLastFrame) {
  DocData undoCopy(manager_);
  // Taken before the run, this copy stands for what undo holds. It keeps its pixels only because
  // the host makes each output cell private before writing to it.
  ASSERT_EQ(source_.CopyTo(undoCopy, false), kStatusOk);
  const int aliveBefore = Log().liveInstances;
  ASSERT_EQ(BeginFade(kTestFadeWorks, range_), kStatusOk);
  // A fresh instance, not the catalogue's kept one.
  EXPECT_EQ(Log().liveInstances, aliveBefore + 1);
  for (int32_t frame = 0; frame < kFrames; ++frame) {
    for (int32_t layer = 0; layer < kLayers; ++layer) ASSERT_EQ(host_.RenderFrame(layer, frame), kStatusOk);
  }
  EXPECT_EQ(host_.End(), S_OK);
  // The host held the only reference to the new instance, so ending the run brings the count back
  // to where it was.
  EXPECT_EQ(Log().liveInstances, aliveBefore);

  for (int32_t layer = 0; layer < kLayers; ++layer) {
    const int from = (StartColor(layer) >> 16) & 0xff, to = (EndColor(layer) >> 16) & 0xff;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
      const double t = frame / 4.0;
      const uint32_t pixel = PixelOf(source_, layer, frame, 7, 5);
      // On layer 0 red goes from 20 to 220, so frame 1 with t = 0.25 expects 20 + 200 * 0.25 = 70.
      // The tolerance of 1 leaves room for 8-bit rounding.
      EXPECT_NEAR(double((pixel >> 16) & 0xff), from + (to - from) * t, 1.0) << layer << " " << frame;
      EXPECT_EQ(pixel >> 24, 0xffu);
      // The undo state still holds the frames as they were.
      const uint32_t before = frame == 0 ? StartColor(layer) : frame == 4 ? EndColor(layer) : 0x12345678u;
      EXPECT_EQ(PixelOf(undoCopy, layer, frame, 7, 5), before);
    }
  }
}

TEST_F(TransitionHostTest, FailuresOfThePluginAreReported) {
  const int beginsBefore = Log().begins;
  EXPECT_EQ(BeginFade(kTestFadeFailsBegin, range_), kStatusFailed);
  // The counter shows that the plug-in's own Begin was reached and refused, rather than the host
  // giving up earlier.
  EXPECT_EQ(Log().begins, beginsBefore + 1);
  // A failed Begin leaves the host without a transition, so rendering is refused until another
  // Begin succeeds.
  EXPECT_EQ(host_.RenderFrame(0, 0), kStatusSourceFailed);

  ASSERT_EQ(BeginFade(kTestFadeFailsRender, range_), kStatusOk);
  EXPECT_EQ(host_.RenderFrame(0, 1), kStatusSourceFailed);
  // Frame 9 is not in the range and layer 7 is past the last layer, 2. The host refuses both
  // before calling the plug-in, yet with the same status as a plug-in failure.
  EXPECT_EQ(host_.RenderFrame(0, 9), kStatusSourceFailed);
  EXPECT_EQ(host_.RenderFrame(7, 1), kStatusSourceFailed);
  host_.End();

  FrameLayerSelection outside;
  // The frames are 0 to 4, so index 5 is the first one outside the document.
  outside.AddFrame(kFrames);
  EXPECT_EQ(BeginFade(kTestFadeWorks, outside), kStatusFailed);
}

TEST_F(TransitionHostTest, ARangeOfOneFrameRendersAtTheStart) {
  FrameLayerSelection one;
  one.AddFrame(2);
  ASSERT_EQ(BeginFade(kTestFadeWorks, one), kStatusOk);
  ASSERT_EQ(host_.RenderFrame(1, 2), kStatusOk);
  // With one frame, position / (count - 1) would be 0 / 0, so the host passes 0 instead.
  EXPECT_EQ(Log().lastT, 0.0f);
  host_.End();
}

// A transition of the test itself, so its Render can call the host directly.
class ProbeTransition : public ITransition {
 public:
  // Must be set before RenderFrame, since calling an empty std::function throws.
  std::function<void(ITransitionHost*, CellHandle, CellHandle, CellHandle)> probe;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The counts are fixed because the object lives on the test's stack. The host's Release must not
  // delete it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT Init(const uint32_t*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetCaps(uint32_t*, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetNames(PluginNames*) override { return E_NOTIMPL; }
  HRESULT SetHostInfo(const HostInfo*) override { return S_OK; }
  HRESULT CreatePage(IHostUI*, HWND) override { return E_NOTIMPL; }
  HRESULT DestroyPage() override { return S_OK; }
  HRESULT MovePage(HWND) override { return S_OK; }
  HRESULT GetParams(ParamValue**, int32_t*) override { return E_NOTIMPL; }
  HRESULT SetParams(const ParamValue*, int32_t, BOOL) override { return S_OK; }
  HRESULT GetParamCount(int32_t* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }
  HRESULT Begin() override { return S_OK; }
  HRESULT Render(ITransitionHost* host, float, float, int32_t, int32_t, int32_t, int32_t, CellHandle start,
                 CellHandle end, CellHandle out) override {
    // Only the host and the three cells matter to the probe. Its checks report through EXPECT, so
    // Render itself succeeds whatever they find.
    probe(host, start, end, out);
    return S_OK;
  }
  HRESULT End() override { return S_OK; }
};

TEST_F(TransitionHostTest, CellOperationsCheckTheirCellsAndRectangles) {
  // Black against blue lets the low byte of a pixel show the blend opacity directly. The fills
  // come before BeginWith, which copies the first and last frames aside.
  Fill(0, 0, 0xff000000);
  Fill(0, 4, 0xff0000ff);
  ProbeTransition probe;
  probe.probe = [&](ITransitionHost* host, CellHandle start, CellHandle end, CellHandle out) {
    // Past the cell's right edge: the cell's pixels inside, zeros outside.
    uint32_t pixels[8];
    // The filler is not zero, so zeros found later must have been written by ReadBlock.
    std::fill(std::begin(pixels), std::end(pixels), 0xdeadbeef);
    // Columns 36 to 43 are asked of a cell 40 wide, so entries 0 to 3 hold pixels and 4 to 7 lie
    // outside.
    EXPECT_EQ(host->ReadBlock(end, 36, 2, 44, 3, reinterpret_cast<uint8_t*>(pixels)), S_OK);
    EXPECT_EQ(pixels[3], 0xff0000ffu);
    EXPECT_EQ(pixels[4], 0u);
    EXPECT_EQ(pixels[7], 0u);
    // A rectangle wholly outside the cell or with right before left fails in the cell and gives
    // E_FAIL. A null buffer or a foreign cell is caught by the host and gives E_INVALIDARG.
    EXPECT_EQ(host->ReadBlock(end, 50, 2, 58, 3, reinterpret_cast<uint8_t*>(pixels)), E_FAIL);
    EXPECT_EQ(host->ReadBlock(end, 10, 2, 5, 3, reinterpret_cast<uint8_t*>(pixels)), E_FAIL);
    EXPECT_EQ(host->ReadBlock(end, 0, 0, 1, 1, nullptr), E_INVALIDARG);
    EXPECT_EQ(host->ReadBlock(reinterpret_cast<CellHandle>(pixels), 0, 0, 1, 1, reinterpret_cast<uint8_t*>(pixels)),
              E_INVALIDARG);
    EXPECT_EQ(host->Copy(start, nullptr), E_INVALIDARG);

    // Half way: the 8-bit opacity 127 of 255.
    EXPECT_EQ(host->Copy(start, out), S_OK);
    EXPECT_EQ(host->Blend(end, out, 0.5f), S_OK);
    EXPECT_EQ(Pixel32(*out, 3, 3) & 0xff, 127u);
    // Out of range and NaN are clamped.
    EXPECT_EQ(host->Blend(end, out, std::numeric_limits<float>::quiet_NaN()), S_OK);
    EXPECT_EQ(Pixel32(*out, 3, 3) & 0xff, 127u);
    EXPECT_EQ(host->Blend(end, out, 7.0f), S_OK);
    EXPECT_EQ(Pixel32(*out, 3, 3) & 0xff, 255u);

    // One pixel of four 16-bit channels. The second arrives as green and the fourth as alpha.
    const uint16_t wide[4] = {0, 0xffff, 0, 0xffff};
    EXPECT_EQ(host->WriteBlock64(out, 1, 1, 2, 2, wide), S_OK);
    EXPECT_EQ(Pixel32(*out, 1, 1), 0xff00ff00u);
    const uint32_t narrow = 0xff123456;
    EXPECT_EQ(host->WriteBlock(out, 2, 1, 3, 2, reinterpret_cast<const uint8_t*>(&narrow), 1002), S_OK);
    EXPECT_EQ(Pixel32(*out, 2, 1), narrow);

    const RECT half = {0, 0, 20, 24};
    // Only the left 20 columns are written. Column 30 keeps the blue left by the full-opacity
    // blend above, so this check depends on the earlier steps.
    EXPECT_EQ(host->StretchCopy(start, out, &half, nullptr), S_OK);
    EXPECT_EQ(Pixel32(*out, 5, 5), 0xff000000u);
    EXPECT_EQ(Pixel32(*out, 30, 5), 0xff0000ffu);
    // No offset copy is made, so none is claimed.
    EXPECT_EQ(host->OffsetCopy(out, 3, 3, &half, &half), E_FAIL);
  };
  ASSERT_EQ(host_.BeginWith(source_, &probe, nullptr, 0, range_, 1.0f), kStatusOk);
  ASSERT_EQ(host_.RenderFrame(0, 2), kStatusOk);
  host_.End();
}

TEST_F(TransitionHostTest, ARogueTransitionGetsErrorsAndCrashesNothing) {
  const int32_t rogue = IndexOf(CLSID_TestRogueFade, 0x100000);
  ASSERT_EQ(host_.Begin(source_, catalog_, rogue, nullptr, 0, range_, 1.0f), kStatusOk);
  // The errors go back to the plug-in, not to the caller. RenderFrame looks only at what Render
  // returns.
  ASSERT_EQ(host_.RenderFrame(2, 3), kStatusOk);
  host_.End();
  const HRESULT expected[] = {E_INVALIDARG, E_INVALIDARG, E_FAIL, E_FAIL,       E_FAIL, E_FAIL, E_INVALIDARG, E_INVALIDARG,
                              E_INVALIDARG, S_OK,         E_INVALIDARG, S_OK, E_INVALIDARG, E_FAIL, S_OK};
  const TestDrawLog log = Log();
  // Checked first and fatally, so that the loop compares exactly the calls that were logged.
  ASSERT_EQ(log.rogueCount, static_cast<int>(std::size(expected)));
  for (int i = 0; i < log.rogueCount; ++i) EXPECT_EQ(log.rogue[i], expected[i]) << "call " << i;
}

}  // namespace
