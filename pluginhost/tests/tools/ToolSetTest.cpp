#include "pluginhost/tools/ToolSet.h"

#include <gtest/gtest.h>

#include "framework/core/base/RefPtr.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/tests/helpers/DrawPluginFixture.h"

namespace {

class ToolSetTest : public DrawPluginTest {
 protected:
  void SetUp() override {
    DrawPluginTest::SetUp();
    ChooseDrawing(host_.choice);
  }
  // The kept instance's values become the numbers.
  void SetKept(int32_t index, std::initializer_list<int32_t> numbers) {
    ParameterSet set;
    SetInts(set, numbers);
    // QueryPlugin hands back a counted reference, which the Release at the end of this helper
    // balances.
    IPluginSettings* settings = QueryPlugin<IPluginSettings>(catalog_.entry(index)->instance, IID_IPluginSettings);
    ASSERT_EQ(settings->SetParams(set.values(), set.count(), FALSE), S_OK);
    settings->Release();
  }

  // Members are built in declaration order: colors_ takes colorsHost_, and host_ takes colors_, so
  // these three must stay in this sequence.
  FakeColorsHost colorsHost_;
  CurrentColors colors_{colorsHost_, ColorValue::From32(0xff112233), ColorValue::From32(0x80445566), 0};
  FakeToolSetHost host_{catalog_, colors_};
};

TEST_F(ToolSetTest, WithoutAWindowDrawingIsAntialiasedOnEveryChannelWithoutEraser) {
  RefPtr<ToolSet> tools(new ToolSet);
  ASSERT_EQ(tools->Capture(host_), kStatusOk);
  EXPECT_EQ(tools->prefs.antialias, 1u);
  EXPECT_EQ(tools->prefs.selectionAntialias, 1u);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(tools->prefs.editChannels[c], 1u);
    EXPECT_EQ(tools->prefs.viewChannels[c], 1u);
  }
  EXPECT_EQ(tools->prefs.eraserMode, 0u);
  EXPECT_EQ(tools->prefs.viewWords[0], 0u);
  EXPECT_EQ(tools->toolCategory, 0x100u);
  EXPECT_EQ(tools->outline.Channels32(), 0xff112233u);
  EXPECT_EQ(tools->fill.Channels32(), 0x80445566u);
  EXPECT_EQ(tools->background.Channels32(), 0u);

  // The same ToolSet is captured a second time, so Capture has to overwrite earlier results:
  // editChannels[1] goes from 1 to 0, eraserMode from 0 to 1 and antialias from 1 to 0.
  host_.hasWindow = true;
  host_.window.editChannels[1] = 0;
  host_.window.eraserMode = 1;
  host_.window.antialias = 0;
  ASSERT_EQ(tools->Capture(host_), kStatusOk);
  EXPECT_EQ(tools->prefs.editChannels[1], 0u);
  EXPECT_EQ(tools->prefs.eraserMode, 1u);
  EXPECT_EQ(tools->prefs.antialias, 0u);
}

TEST_F(ToolSetTest, CapturedValuesAreDeepCopiesThatFreshInstancesReceive) {
  const ToolChoice& choice = host_.choice;
  SetKept(choice.tool, {2, 3, 40, 50});
  SetKept(choice.outlineFilter, {0x7f00ff00, 1002, 0});
  RefPtr<ToolSet> tools(new ToolSet);
  ASSERT_EQ(tools->Capture(host_), kStatusOk);
  ASSERT_EQ(tools->Captured(ToolSet::kTool).count(), 4);
  // The brush was given no values here, and an empty set must not stop CreatePlugins from
  // succeeding below.
  EXPECT_EQ(tools->Captured(ToolSet::kBrush).count(), 0);
  // The user changes the tool while the drawing is on its way.
  SetKept(choice.tool, {9, 9, 9, 9});
  // Index 2 held 40 at capture and is 9 in the kept instance now, so reading 40 proves the set
  // does not alias the plugin's own values.
  EXPECT_EQ(tools->Captured(ToolSet::kTool).values()[2].i.value, 40);

  // Kept instances are already alive, so only the difference counts: one new instance each for
  // tool, brush, outline and fill makes 4.
  const int aliveBefore = Log().liveInstances;
  ASSERT_EQ(tools->CreatePlugins(catalog_), S_OK);
  EXPECT_EQ(Log().liveInstances, aliveBefore + 4);
  EXPECT_NE(static_cast<IUnknown*>(tools->toolInstance.get()), catalog_.entry(choice.tool)->instance);
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(tools->toolInstance->GetParams(&values, &count), S_OK);
  EXPECT_EQ(values[2].i.value, 40);
  ASSERT_EQ(tools->outlineInstance->GetParams(&values, &count), S_OK);
  EXPECT_EQ(values[0].i.value, 0x7f00ff00);
  // The kept instance keeps what the user set last.
  EXPECT_EQ(KeptValues(catalog_, choice.tool, &count)[0].i.value, 9);
}

TEST_F(ToolSetTest, NoOutlineFilterCreatesNoOutlineInstance) {
  // The index and the instance are cleared together so that the choice is consistent. A kNone
  // filter is a valid choice: CreatePlugins still returns S_OK and leaves that pointer empty.
  host_.choice.outlineFilter = ToolChoice::kNone;
  host_.choice.outlineInstance.Reset();
  RefPtr<ToolSet> tools(new ToolSet);
  tools->Capture(host_);
  ASSERT_EQ(tools->CreatePlugins(catalog_), S_OK);
  EXPECT_FALSE(tools->outlineInstance);
  EXPECT_TRUE(tools->fillInstance);

  // Unlike kNone, an index without a catalog entry is an error. The failed call is not all or
  // nothing: the tool instance is set while the brush instance is empty, so callers must go by the
  // result, not by one pointer.
  tools->brush = 999;
  EXPECT_EQ(tools->CreatePlugins(catalog_), E_FAIL);
  EXPECT_TRUE(tools->toolInstance);
  EXPECT_FALSE(tools->brushInstance);
}

// A kept instance that answers no values leaves the user's stored values to capture.
class SilentTool : public ITool {
 public:
  // The inner tool is held as a plain pointer without a reference, so something else must keep it
  // alive while this wrapper is in use.
  explicit SilentTool(ITool* inner) : inner_(inner) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = static_cast<ITool*>(this);
    // Only these two ids resolve to the wrapper, so a settings query reaches the GetParams below;
    // other ids go to the inner tool, which overwrites the pointer set above. One ITool pointer
    // serves both ids, which relies on ITool deriving from IPluginSettings.
    return riid == IID_IPluginSettings || riid == IID_ITool ? S_OK : inner_->QueryInterface(riid, ppv);
  }
  // The counts are constants because the test keeps this object on the stack; Release must never
  // delete it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT Init(const uint32_t* f) override { return inner_->Init(f); }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetCaps(uint32_t* c, uint32_t* k) override { return inner_->GetCaps(c, k); }
  HRESULT GetNames(PluginNames* n) override { return inner_->GetNames(n); }
  HRESULT SetHostInfo(const HostInfo* i) override { return inner_->SetHostInfo(i); }
  HRESULT CreatePage(IHostUI*, HWND) override { return E_FAIL; }
  HRESULT DestroyPage() override { return S_OK; }
  HRESULT MovePage(HWND) override { return S_OK; }
  // The values pointer is left unwritten, so a caller may rely only on the result and the zero
  // count.
  HRESULT GetParams(ParamValue**, int32_t* count) override {
    *count = 0;
    return E_FAIL;
  }
  HRESULT SetParams(const ParamValue*, int32_t, BOOL) override { return S_OK; }
  HRESULT GetParamCount(int32_t* c) override { return inner_->GetParamCount(c); }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }
  HRESULT MouseDown(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT MouseUp(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT MouseMove(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t) override { return S_OK; }
  HRESULT GetCursor(IDrawSurface*, ICanvasView*, const POINT*, const POINT*, uint32_t, uint32_t,
                    HCURSOR*) override {
    return E_NOTIMPL;
  }
  HRESULT Draw(IDrawSurface*, const RECT*) override { return S_OK; }
  HRESULT BuildPreviewPath(IDrawSurface*, PathHandle, const SIZE*) override { return E_NOTIMPL; }
  HRESULT GetToolFlags(uint32_t flags[2]) override { return inner_->GetToolFlags(flags); }

 private:
  ITool* inner_;
};

TEST_F(ToolSetTest, APluginAnsweringNoValuesIsCapturedWithTheEntrysCurrentValues) {
  const int32_t tool = host_.choice.tool;
  // The numbers go into the catalog entry and not through an instance's SetParams, so the 80
  // expected at index 3 can come only from the entry.
  SetInts(catalog_.entry(tool)->StartParams, {5, 6, 70, 80});
  SilentTool silent(host_.choice.toolInstance.get());
  host_.choice.toolInstance.Reset(&silent);
  RefPtr<ToolSet> tools(new ToolSet);
  tools->Capture(host_);
  ASSERT_EQ(tools->Captured(ToolSet::kTool).count(), 4);
  EXPECT_EQ(tools->Captured(ToolSet::kTool).values()[3].i.value, 80);
  // The host is a fixture member and outlives the local wrapper, so its pointer must be dropped
  // before the wrapper goes out of scope; otherwise tear-down would call Release on a destroyed
  // object.
  host_.choice.toolInstance.Reset();
}

}  // namespace
