// The slider pages on the headless desktop: the defaults the host reads
// from a fresh page, values that come back as they were pushed, and a key
// on a slider that tells the site once and moves the value text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "pluginhost/contract/IColorFilter.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedPage.h"

namespace {

using Default = ParamDefault;

// A filter and the values its fresh page must give, in the order GetParams returns them.
struct PageCase {
  const CLSID* clsid;
  std::vector<Default> defaults;
};

// Value, minimum and maximum, in that order. Integers count as animatable unless a case passes 0,
// as the on/off values with the range 0 to 1 do.
Default I(int32_t v, int32_t lo, int32_t hi, uint16_t animatable = 1) { return IntDefault(v, lo, hi, animatable); }
Default D(double v, double lo, double hi) { return DoubleDefault(v, lo, hi); }

class SliderPagesTest : public ServedPageTest {};

// Each page goes through two passes: its fresh values are compared with the table, then a changed
// copy is pushed and read back. The array from NewArray belongs to the test, which frees it after
// the last comparison.
TEST_F(SliderPagesTest, AFreshPageGivesTheDefaultsAndPushedValuesComeBack) {
  const PageCase cases[] = {
      {&CLSID_BMPBrConCF, {I(50, 0, 100), I(50, 0, 100)}},
      {&CLSID_BMPSharpenCF, {I(50, 1, 100)}},
      {&CLSID_BMPSmudgeCF, {I(50, 1, 100)}},
      {&CLSID_BMPGaussianBlurCF, {I(5, 0, 250)}},
      {&CLSID_BMPGrayScaleCF, {I(65535, 0, 65535)}},
      {&CLSID_BMPNoiseCF, {I(50, 1, 100), I(0, 0, 1, 0)}},
      {&CLSID_BMPInvertCF, {I(1, 0, 1, 0)}},
      {&CLSID_BMPRippleCF, {D(30, 0, 100), D(80, 0, 100), D(0, -100, 100), D(0, -100, 100)}},
      {&CLSID_BMPGlassBlockCF, {D(30, 0, 100), D(30, 0, 100), D(0, -100, 100), D(0, -100, 100)}},
      {&CLSID_BMPEmbossCF, {D(1.0, 0.1, 10.0), I(65535, 0, 65535), I(1, 0, 1, 0)}},
      {&CLSID_BMPGammaCF, {I(100, 20, 500), I(100, 20, 500), I(100, 20, 500), I(0, 0, 1, 0)}},
  };
  for (const PageCase& c : cases) {
    // The host outlives the single page, so without this reset the count would include the pages
    // opened before.
    host_.changes = 0;
    IColorFilter* filter = Open(*c.clsid);
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(page_);
    EXPECT_EQ(host_.changes, 1);
    ParamValue* values = nullptr;
    int32_t count = 0;
    ASSERT_EQ(filter->GetParams(&values, &count), S_OK);
    ASSERT_EQ(size_t(count), c.defaults.size());
    ExpectDefaults(values, c.defaults);
    // Other values in, the same values out; the first disabled.
    ParamValue* pushed = ParamValue::NewArray(size_t(count));
    for (int32_t n = 0; n < count; ++n) {
      pushed[n].Assign(values[n]);
      if (pushed[n].type == kParamInt) {
        // The maximum is within range for every parameter, so it should come back unaltered. Where
        // the default already is the maximum, as with 65535 for gray scale, the value stays the
        // same and only the round trip is tested.
        pushed[n].i.value = pushed[n].i.maximum;
      } else {
        pushed[n].d.value = pushed[n].d.maximum;
      }
    }
    pushed[0].enabled = 0;
    ASSERT_EQ(filter->SetParams(pushed, count, TRUE), S_OK);
    ASSERT_EQ(filter->GetParams(&values, &count), S_OK);
    for (int32_t n = 0; n < count; ++n) {
      EXPECT_EQ(values[n].type, pushed[n].type);
      // Reading both sides through i64 lets one comparison serve integers and doubles alike.
      EXPECT_EQ(values[n].i64.value, pushed[n].i64.value) << n;
    }
    // A check box is never disabled by its value; sliders are.
    if (c.clsid != &CLSID_BMPInvertCF) {
      EXPECT_EQ(values[0].enabled, 0);
    }
    ParamValue::DestroyArray(pushed);
    Close();
  }
}

TEST_F(SliderPagesTest, AKeyOnTheRadiusSliderTellsTheSiteOnceAndMovesTheText) {
  IColorFilter* filter = Open(CLSID_BMPGaussianBlurCF);
  ASSERT_NE(filter, nullptr);
  char before[64] = {};
  GetDlgItemTextA(page_, 1179, before, sizeof before);
  EXPECT_STRNE(before, "");
  const int changes = host_.changes;
  const HWND field = GetDlgItem(page_, 1178);
  ASSERT_TRUE(field);
  // The id belongs to a field window that wraps the real trackbar as its child; focus and keys
  // have to go to that child.
  const HWND trackbar = GetWindow(field, GW_CHILD);
  ASSERT_TRUE(trackbar);
  SetFocus(trackbar);
  // The key goes down and up as a user's would, and the pair together may raise the change count
  // only once.
  SendMessageA(trackbar, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(trackbar, WM_KEYUP, VK_RIGHT, 0);
  Pump();
  EXPECT_EQ(host_.changes, changes + 1);
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(filter->GetParams(&values, &count), S_OK);
  // The radius starts at 5, and one step to the right makes it 6.
  EXPECT_EQ(values[0].i.value, 6);
  char after[64] = {};
  GetDlgItemTextA(page_, 1179, after, sizeof after);
  EXPECT_STRNE(after, before);
  // Values pushed while loading never reach the site twice.
  const int beforePush = host_.changes;
  // The array the page handed out goes straight back in, and even with unchanged values the push
  // counts as one change.
  ASSERT_EQ(filter->SetParams(values, count, TRUE), S_OK);
  EXPECT_EQ(host_.changes, beforePush + 1);
  Close();
}

TEST_F(SliderPagesTest, LockedGammaChannelsMoveTogetherAndTellTheSiteOnce) {
  IColorFilter* filter = Open(CLSID_BMPGammaCF);
  ASSERT_NE(filter, nullptr);
  // Sends one step to the right to the trackbar inside the given slider. A failed ASSERT here
  // leaves only the lambda, not the test.
  const auto press = [&](int sliderId) {
    const HWND trackbar = GetWindow(GetDlgItem(page_, sliderId), GW_CHILD);
    ASSERT_TRUE(trackbar);
    SetFocus(trackbar);
    SendMessageA(trackbar, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageA(trackbar, WM_KEYUP, VK_RIGHT, 0);
    Pump();
  };
  // Reads the three channels and then the lock flag. The values are fetched anew on each call, so
  // every comparison sees the page's current state.
  const auto gammas = [&] {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(filter->GetParams(&values, &count), S_OK);
    return std::vector<int32_t>{values[0].i.value, values[1].i.value, values[2].i.value, values[3].i.value};
  };
  const auto text = [&](int id) {
    char shown[32] = {};
    GetDlgItemTextA(page_, id, shown, sizeof shown);
    return std::string(shown);
  };
  // The value is stored in hundredths: 100 is shown as "1.00" and 102 as "1.02".
  EXPECT_EQ(text(1063), "1.00");
  // Unlocked, only red moves.
  int changes = host_.changes;
  press(1062);
  EXPECT_EQ(gammas(), (std::vector<int32_t>{101, 100, 100, 0}));
  EXPECT_EQ(host_.changes, changes + 1);
  // Locking brings green and blue to red.
  changes = host_.changes;
  CheckDlgButton(page_, 1066, BST_CHECKED);
  // CheckDlgButton only sets the mark and sends no BN_CLICKED, so the click is reported by hand
  // for the page to act on the lock.
  SendMessageA(page_, WM_COMMAND, MAKEWPARAM(1066, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(page_, 1066).raw()));
  Pump();
  EXPECT_EQ(gammas(), (std::vector<int32_t>{101, 101, 101, 1}));
  EXPECT_EQ(host_.changes, changes + 1);
  // Locked, a key on blue moves all three.
  changes = host_.changes;
  press(1068);
  EXPECT_EQ(gammas(), (std::vector<int32_t>{102, 102, 102, 1}));
  EXPECT_EQ(host_.changes, changes + 1);
  EXPECT_EQ(text(1063), "1.02");
  // The texts have to follow as well, including those of channels whose slider was not touched.
  EXPECT_EQ(text(1065), "1.02");
  Close();
}

TEST_F(SliderPagesTest, EmbossReopensAStoredBlendAtItsPercent) {
  IColorFilter* filter = Open(CLSID_BMPEmbossCF);
  ASSERT_NE(filter, nullptr);
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(filter->GetParams(&values, &count), S_OK);
  // Each number goes to one of two parameters by its size: above 100 it is the integer at index 1,
  // with the range 0 to 65535, otherwise the double at index 0, with the range 0.1 to 10. So 32767
  // tests the first and 1.25 the second.
  for (const auto& [stored, shown] : {std::pair{32767.0, 32767.0}, std::pair{1.25, 1.25}}) {
    ParamValue* pushed = ParamValue::NewArray(size_t(count));
    // Copies the latest values read, so the second round pushes 1.25 together with the 32767 left
    // by the first.
    for (int32_t n = 0; n < count; ++n) pushed[n].Assign(values[n]);
    if (stored > 100) {
      pushed[1].i.value = int32_t(stored);
    } else {
      pushed[0].d.value = stored;
    }
    ASSERT_EQ(filter->SetParams(pushed, count, TRUE), S_OK);
    ParamValue::DestroyArray(pushed);
    ASSERT_EQ(filter->GetParams(&values, &count), S_OK);
    if (stored > 100) {
      // The stored number must come back exactly, not rounded to a neighbouring one by its display
      // on the page.
      EXPECT_EQ(values[1].i.value, int32_t(shown));
    } else {
      EXPECT_DOUBLE_EQ(values[0].d.value, shown);
    }
  }
  Close();
}

}  // namespace
