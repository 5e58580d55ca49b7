// The tool and brush pages on the headless desktop: defaults after
// WM_INITDIALOG, stored values shown and read back, the brush lock rule and
// the value texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/window.h"
#include "pluginhost/contract/IPixelFilter.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/tools/ToolIds.h"
#include "plugins/tools/brushes/BrushTip.h"
#include "plugins/tools/tests/helpers/ToolObjects.h"

namespace {

// Keeps one plug-in and its page at a time. Open creates both, Values and Put go through the
// IPluginSettings pointer, and TearDown removes them before the base class cleans up. A test that
// opens a second plug-in must first destroy and release the current one.
class ToolPagesTest : public ControlTest {
 protected:
  void TearDown() override {
    // Null when a test never opened a plug-in. The page goes before the reference, because the
    // page belongs to a plug-in that the release may end.
    if (plugin_) {
      plugin_->DestroyPage();
      plugin_->Release();
    }
    ControlTest::TearDown();
  }
  // The plug-in with its page made on the test parent.
  template <typename Interface>
  Interface* Open(REFCLSID clsid, REFIID iid) {
    auto* made = MakeFilter<Interface>(clsid, iid);
    EXPECT_NE(made, nullptr);
    // Stored before the page is made, so that TearDown still releases the plug-in when CreatePage
    // fails.
    plugin_ = made;
    EXPECT_EQ(made->CreatePage(&host_, parent), S_OK);
    Pump();
    // Takes the first child of the test parent as the page, which holds only if no earlier page is
    // left there.
    page_ = GetWindow(parent, GW_CHILD);
    return made;
  }
  // Returns the plug-in's array, not a copy, and nothing here frees it. Tests call this again
  // after each change instead of relying on the old pointer.
  ParamValue* Values(int32_t expected) {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(plugin_->GetParams(&values, &count), S_OK);
    EXPECT_EQ(count, expected);
    return values;
  }
  // Sends back a full set: the current values are copied first, so the callback changes only the
  // entries a test is about. The ASSERT leaves only this function on failure, not the calling
  // test.
  void Put(int32_t count, const std::function<void(ParamValue*)>& change) {
    std::vector<ParamValue> copy(static_cast<size_t>(count));
    ParamValue* values = Values(count);
    for (int32_t n = 0; n < count; ++n) copy[n].Assign(values[n]);
    change(copy.data());
    ASSERT_EQ(plugin_->SetParams(copy.data(), count, TRUE), S_OK);
    Pump();
  }
  // The zeroed buffer makes a missing control read as an empty string. Texts are cut at 63
  // characters.
  std::string Text(HWND dialog, int id) {
    char text[64] = {};
    GetWindowTextA(GetDlgItem(dialog, id), text, sizeof text);
    return text;
  }

  // The framework window classes the fields are made of.
  TestApplication application_;
  FakeHostUI host_;
  IPluginSettings* plugin_ = nullptr;
  HWND page_{};
};

TEST_F(ToolPagesTest, ToolsWithoutSettingsGiveTheirEmptyValuesDefaults) {
  Open<ITool>(CLSID_BMPDrawLine, IID_ITool);
  EXPECT_EQ(host_.changes, 1);
  ParamValue* line = Values(4);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(line[n].type, kParamInt);
    EXPECT_EQ(line[n].i.value, 0);
    EXPECT_EQ(line[n].i.minimum, -65536000);
  }
  // Open overwrites plugin_, so the old page and reference are given up by hand here. The last
  // plug-in is left to TearDown.
  plugin_->DestroyPage();
  plugin_->Release();
  Open<ITool>(CLSID_BMPEyeDropper, IID_ITool);
  ParamValue* picks = Values(2);
  EXPECT_EQ(picks[1].i.maximum, 4000);
  plugin_->DestroyPage();
  plugin_->Release();
  Open<ITool>(CLSID_BMPZoom, IID_ITool);
  Values(0);
}

TEST_F(ToolPagesTest, TheRectanglePageRoundTripsRotationAndRoundness) {
  Open<ITool>(CLSID_BMPDrawRectangle, IID_ITool);
  ParamValue* values = Values(6);
  EXPECT_EQ(values[0].i.value, 819200);
  EXPECT_EQ(values[1].i.value, -819200);
  EXPECT_EQ(values[5].i.value, 0);
  Put(6, [](ParamValue* v) {
    v[4].d.value = 12.5;
    v[5].i.value = 40;
  });
  values = Values(6);
  EXPECT_DOUBLE_EQ(values[4].d.value, 12.5);
  EXPECT_EQ(values[5].i.value, 40);
  EXPECT_EQ(Text(page_, 1131), "40");
}

TEST_F(ToolPagesTest, ThePolygonPageRoundTripsSidesAndDeviation) {
  Open<ITool>(CLSID_BMPPolygonTool, IID_ITool);
  ParamValue* values = Values(7);
  EXPECT_EQ(values[5].i.value, 5);
  EXPECT_EQ(values[6].d.value, 0.0);
  Put(7, [](ParamValue* v) {
    v[5].i.value = 8;
    v[6].d.value = -0.5;
  });
  values = Values(7);
  EXPECT_EQ(values[5].i.value, 8);
  // The sign survives the round trip although the field shows only the magnitude, so value and
  // text are checked separately.
  EXPECT_DOUBLE_EQ(values[6].d.value, -0.5);
  EXPECT_EQ(Text(page_, 1086), "0.50");
}

TEST_F(ToolPagesTest, ThePaintPageShowsTheToleranceInPercent) {
  Open<ITool>(CLSID_BMPDrawPaint, IID_ITool);
  ParamValue* values = Values(4);
  EXPECT_EQ(values[2].i.value, 0);
  EXPECT_EQ(values[3].i.value, 0);
  Put(4, [](ParamValue* v) {
    v[2].i.value = 32767;
    v[3].i.value = 1;
  });
  values = Values(4);
  // The value passes through whole percents: 32767 x 100 / 65535 is just under 50 and truncates to
  // 49, which comes back as 49 x 65535 / 100 = 32112 instead of 32767.
  EXPECT_EQ(values[2].i.value, 49 * 65535 / 100);
  EXPECT_EQ(values[3].i.value, 1);
  EXPECT_EQ(Text(page_, 1102), "49%");
}

TEST_F(ToolPagesTest, TheBrushPageKeepsStoredSizesAndTruncatesTheHardness) {
  auto* brush = Open<IPixelFilter>(CLSID_BMPRoundPF, IID_IPixelFilter);
  ParamValue* values = Values(8);
  EXPECT_EQ(values[kBrushWidth].i.value, 1);
  EXPECT_EQ(values[kBrushLockSizes].i.value, 1);
  EXPECT_DOUBLE_EQ(values[kBrushOpacity].d.value, 1.0);
  EXPECT_EQ(values[kBrushStep].i.value, 1);
  Put(8, [](ParamValue* v) {
    v[kBrushWidth].i.value = 10;
    v[kBrushHeight].i.value = 20;
    v[kBrushHardness].d.value = 0.29;
    v[kBrushOpacity].d.value = 0.07;
  });
  values = Values(8);
  EXPECT_EQ(values[kBrushWidth].i.value, 10);
  EXPECT_EQ(values[kBrushHeight].i.value, 20);
  // 0.29 x 100 is slightly below 29 in binary floating point, so truncation gives 28. The opacity
  // of 0.07 lands just above 7 and still shows as 7%.
  EXPECT_DOUBLE_EQ(values[kBrushHardness].d.value, 0.28);
  EXPECT_EQ(Text(page_, 1040), "28%");
  // The opacity text sits one level deeper: control 1045 of the page is itself the parent of 1037,
  // so it is looked up first and has to exist.
  HWND size = GetDlgItem(page_, 1045);
  ASSERT_TRUE(size);
  EXPECT_EQ(Text(size, 1037), "7%");
  // One side below the range and one above it: 0 is raised to 1 and 250 is cut to 100.
  const SIZE asked{0, 250};
  EXPECT_EQ(brush->SetSize(&asked, TRUE), S_OK);
  values = Values(8);
  EXPECT_EQ(values[kBrushWidth].i.value, 1);
  EXPECT_EQ(values[kBrushHeight].i.value, 100);
}

}  // namespace
