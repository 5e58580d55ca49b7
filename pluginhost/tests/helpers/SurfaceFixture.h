// A document content, a draw surface bound to it over the catalogue of the
// test server's drawing plug-ins, and doubles of the window and progress.
#pragma once

#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/surface/DrawSurface.h"
#include "pluginhost/tests/helpers/DrawPluginFixture.h"

// A fixture that binds a draw surface to a small document and gives it a host, the catalogue and a
// captured tool set. SetUp builds these in order, since the tool set is captured from a choice
// that needs the loaded catalogue. MakeContent can be called again to swap the document, and the
// other helpers work on whichever document is current. The draw host keeps submitted operations in
// a list and does not run them, so a test looks at them or runs them itself.
class FakeDrawHost : public DrawSurfaceHost {
 public:
  explicit FakeDrawHost(CurrentColors& colors) : colors_(colors) {}
  bool HasActiveWindow() override { return window; }
  uint32_t MultiFrameDraw() override { return multiFrame; }
  bool ReelFrames(std::vector<uint32_t>& frames) override {
    // The frames are copied out even when hasReel is false; only the answer tells whether they
    // count.
    frames = reel;
    return hasReel;
  }
  void LayerSelection(FrameLayerSelection& selection) override { selection.AddLayer(1); }
  Status SubmitDrawOp(const RefPtr<DrawOpParams>& params) override {
    submitted.push_back(params);
    return kStatusOk;
  }
  CurrentColors& Colors() override { return colors_; }

  bool window = true;
  uint32_t multiFrame = 0;
  bool hasReel = false;
  std::vector<uint32_t> reel;
  std::vector<RefPtr<DrawOpParams>> submitted;

 private:
  CurrentColors& colors_;
};

class SurfaceTest : public DrawPluginTest {
 protected:
  static constexpr int32_t kWidth = 150;
  static constexpr int32_t kHeight = 100;

  void SetUp() override {
    DrawPluginTest::SetUp();
    MakeContent(1);
    surface_.SetHost(&drawHost_);
    surface_.SetCatalog(&catalog_);
    tools_ = new ToolSet;
    // The choice must be complete before Capture, which is given the host that hands it out.
    ChooseDrawing(toolHost_.choice);
    tools_->Capture(toolHost_);
    surface_.SetToolSet(tools_);
  }
  void TearDown() override {
    // The surface lets go of the document before the base teardown shuts the catalogue down.
    surface_.Bind(nullptr);
    DrawPluginTest::TearDown();
  }

  void MakeContent(uint32_t frames) {
    // Unbinding comes first because replacing content_ may drop the last reference to the old
    // document. If Create fails below, the surface stays unbound.
    surface_.Bind(nullptr);
    content_ = new DocData(manager_);
    content_->SetBackground(ColorValue::From32(0xff204060));
    ASSERT_EQ(content_->Create(SmallImage(2, frames, kWidth, kHeight)), kStatusOk);
    surface_.Bind(content_.Get());
  }
  // Every pixel of the cell becomes the colour.
  void Paint(int32_t layer, int32_t frame, uint32_t color) {
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content_->LockCell(cell, layer, frame), kStatusOk);
    const uint32_t colors[2] = {color, color};
    cell->Fill(colors, 0);
    // Fill acts on the bitmap itself, so the document has to be told separately that the cell
    // changed.
    content_->MarkCellModified(layer, frame);
  }
  uint32_t PixelAt(int32_t layer, int32_t x, int32_t y, int32_t frame = 0) {
    RefPtr<TiledBitmap> cell;
    EXPECT_EQ(content_->LockCell(cell, layer, frame), kStatusOk);
    return Pixel32(*cell, x, y);
  }
  // A fresh colour filter of the catalogue with its three values.
  PluginRef<IColorFilter> Filter(uint32_t color, uint32_t code, int32_t mode) {
    IColorFilter* filter = nullptr;
    EXPECT_EQ(catalog_.CreateInstance(IndexOf(CLSID_TestColorFilter, 0x2000), IID_IColorFilter,
                                      reinterpret_cast<void**>(&filter)),
              S_OK);
    ParameterSet values;
    // The packed colour keeps its bits but may turn negative: 0xff204060 becomes -14663584.
    SetInts(values, {static_cast<int32_t>(color), static_cast<int32_t>(code), mode});
    EXPECT_EQ(filter->SetParams(values.values(), values.count(), FALSE), S_OK);
    PluginRef<IColorFilter> holder;
    holder.Adopt(filter);
    return holder;
  }
  // The filter applied to one block of 64-bit pixels, all bytes 0xff first.
  HRESULT ApplyBlock(IColorFilter* filter, const RECT& area, uint32_t role = 0) {
    // Four 16-bit words make a pixel, so an area of 10 by 5 takes 200 words. The cast widens the
    // product before it is formed.
    std::vector<uint16_t> pixels(static_cast<size_t>(area.right - area.left) * (area.bottom - area.top) * 4, 0xffff);
    FilterBlock block;
    block.area = area;
    block.kind = kBlockPixels64;
    block.pixels = pixels.data();
    block.bounds = area;
    return filter->Apply(&surface_, &block, role);
  }
  // A selection of uniform coverage over the rectangle.
  void Select(const RECT& r, uint8_t coverage) {
    BitmapSurface& selection = content_->Selection();
    ASSERT_EQ(selection.CreateMask(), kStatusOk);
    // The mask has been created by now, so zero coverage leaves a selection to which nothing was
    // added, not a missing one.
    if (coverage == 0) return;
    std::vector<uint16_t> pixels(static_cast<size_t>(r.right - r.left) * (r.bottom - r.top) * 4, 0);
    // Only the fourth word of each pixel is set. Multiplying by 257 spreads 8 bits over 16: 255
    // becomes 65535 and 128 becomes 32896.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = static_cast<uint16_t>(coverage * 257);
    FilterBlock block;
    block.area = r;
    block.kind = kBlockPixels64;
    block.pixels = pixels.data();
    ASSERT_EQ(selection.AddRectToMask(block), kStatusOk);
  }

  BufferManager manager_;
  RefPtr<DocData> content_;
  FakeColorsHost colorsHost_;
  // Members are built in order of declaration: the colours refer to the host above them, and the
  // two hosts below refer to the colours.
  CurrentColors colors_{colorsHost_, ColorValue::From32(0xff0000ff), ColorValue::From32(0xff00ff00), 0};
  FakeToolSetHost toolHost_{catalog_, colors_};
  FakeDrawHost drawHost_{colors_};
  RefPtr<ToolSet> tools_;
  // Declared last and so destroyed first, before the tool set, hosts and document it was given.
  DrawSurface surface_;
};
