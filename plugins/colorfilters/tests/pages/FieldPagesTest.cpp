// The pages with numeric fields, host panes, lock rules and radio pairs on
// the headless desktop: the defaults a fresh page gives, page-made values
// that come back as pushed, and the user's changes told to the site once.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/window.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedPage.h"

namespace {

using Default = ParamDefault;

Default I(int32_t v, int32_t lo, int32_t hi, uint16_t animatable = 1) { return IntDefault(v, lo, hi, animatable); }
Default D(double v, double lo, double hi) { return DoubleDefault(v, lo, hi); }

// The five Replace Options values of the test host's fresh fill-mode pane.
std::vector<Default> FillModeDefaults() {
  // Mirrors what GetFillModeParams gives right after CreateFillModePane: the mode not animatable
  // in 0..6, then four colour words cleared to 0.
  return {I(0, 0, 6, 0), I(0, 0, 65535), I(0, 0, 65535), I(0, 0, 65535), I(0, 0, 65535)};
}

// The pane's five values follow the page's own. With one own value, as for fade, index 1 is the
// mode and 2 to 5 are red, green, blue and alpha.
std::vector<Default> Join(std::vector<Default> own, const std::vector<Default>& more) {
  own.insert(own.end(), more.begin(), more.end());
  return own;
}

// An int32_t converts to double exactly, so one comparison serves both types.
double Number(const ParamValue& value) { return value.type == kParamDouble ? value.d.value : value.i.value; }

struct PageCase {
  const char* name;
  const CLSID* clsid;
  std::vector<Default> defaults;
  // Values the page's controls can make (index, value), pushed and read back.
  std::vector<std::pair<int, double>> pushed;
};

class FieldPagesTest : public ServedPageTest {};

// Takes each page through the same steps: defaults, one push, then two rounds of reading back and
// pushing what was read.
TEST_F(FieldPagesTest, AFreshPageGivesTheDefaultsAndPageMadeValuesComeBack) {
  const std::vector<Default> centreScale = {D(0.7, -1, 1), I(1, 0, 1), D(1, 0.05, 2), D(1, 0.05, 2), D(0, -1, 1),
                                            D(0, -1, 1)};
  std::vector<Default> pinch = centreScale;
  pinch[0] = D(1.0, -1, 1);
  // Index 1 is pushed as 0 so that indexes 2 and 3 may differ, here 0.37 and 0.55; a page with
  // locked scales gives both the same. The fractions are products with 0.01 because they are
  // compared exactly, and a decimal literal could differ in the last bit. Some values, such as
  // -1.5 at index 4, lie outside the declared -1..1 and must still come back unclamped.
  const std::vector<std::pair<int, double>> centrePushed = {{0, -29 * 0.01}, {1, 0},         {2, 37 * 0.01},
                                                            {3, 55 * 0.01},  {4, -150 * 0.01}, {5, 200 * 0.01}};
  // Indexes count the page's own values first. For move, 0 and 1 are its own, 2 is the mode and 5
  // the blue word; for size, three own values put the mode at 3. Shadow's -4000 and 3999 exceed
  // the declared 1000 on purpose, as stored values are not held to that range.
  const PageCase cases[] = {
      {"fade", &CLSID_BMPFadeCF, Join({D(0.5, 0, 1)}, FillModeDefaults()), {{0, 29 * 0.01}, {1, 3}, {2, 1234}}},
      {"shadow",
       &CLSID_BMPShadowCF,
       {I(10, -1000, 1000), I(10, -1000, 1000), D(5, 0, 100), I(16384, 0, 65535), I(16384, 0, 65535),
        I(16384, 0, 65535), I(32768, 0, 65535)},
       {{0, -4000}, {1, 3999}, {2, 77}, {3, 1}, {6, 65535}}},
      {"move", &CLSID_BMPMoveCF, Join({I(0, -4000, 4000), I(0, -4000, 4000)}, FillModeDefaults()),
       {{0, 17}, {1, -9}, {2, 4}, {5, 300}}},
      {"rotate", &CLSID_BMPRotateCF, Join({D(0, -7200, 7200), D(100, 5, 10000)}, FillModeDefaults()),
       {{0, -33.5}, {1, 250}, {2, 5}}},
      {"size", &CLSID_BMPSizeCF, Join({I(200, -6400, 6400), I(200, -6400, 6400), I(0, 0, 1, 0)}, FillModeDefaults()),
       {{0, -100}, {1, 50}, {3, 2}}},
      {"swirl", &CLSID_BMPSwirlCF, centreScale, centrePushed},
      {"pinch", &CLSID_BMPPinchCF, pinch, centrePushed},
      {"spherize", &CLSID_BMPSpherizeCF, pinch, centrePushed},
      {"cylinder",
       &CLSID_BMPCylinderCF,
       {I(0, 0, 1, 0), D(0.7, -1, 1), D(1, 0.05, 2), D(0, -1, 1)},
       {{0, 1}, {1, -3 * 0.01}, {2, 1 * 0.01}, {3, -199 * 0.01}}},
      {"circular waves",
       &CLSID_BMPCircularWavesCF,
       {D(0.5, 0, 1), D(0.5, 0, 1), D(0, 0, 1), D(0, 0, 36), D(0, 0, 1), D(0, -1, 1), D(0, -1, 1)},
       {{0, 29 * 0.01}, {1, 1}, {2, 13 * 0.01}, {3, 3599 * 0.01}, {4, 57 * 0.01}, {5, -2}, {6, 2}}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one host, so the count restarts for each page; opening it must then report
    // exactly one change.
    host_.changes = 0;
    ASSERT_NE(Open(*c.clsid), nullptr);
    ASSERT_TRUE(page_);
    EXPECT_EQ(host_.changes, 1);
    const ParamValue* values = Values();
    // Must stop the test on a mismatch, because ExpectDefaults indexes values without knowing
    // their number.
    ASSERT_EQ(size_t(count_), c.defaults.size());
    ExpectDefaults(values, c.defaults);
    // A separate array stays as the reference while values is fetched again in the rounds below.
    ParamValue* pushed = ParamValue::NewArray(size_t(count_));
    for (int32_t n = 0; n < count_; ++n) pushed[n].Assign(values[n]);
    for (const auto& [index, v] : c.pushed) {
      if (pushed[index].type == kParamInt) {
        pushed[index].i.value = int32_t(v);
      } else {
        pushed[index].d.value = v;
      }
    }
    const int before = host_.changes;
    ASSERT_EQ(Push(pushed), S_OK);
    // However many values a push alters, the site hears of one change.
    EXPECT_EQ(host_.changes, before + 1);
    // Read back exactly, and once more through the page.
    for (int round = 0; round < 2; ++round) {
      values = Values();
      for (int32_t n = 0; n < count_; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(values[n].type, pushed[n].type);
        // Exact even for doubles: a value must not be rounded on its way through the controls.
        EXPECT_EQ(Number(values[n]), Number(pushed[n]));
      }
      // Feeding the read values back lets the second round show that repeated trips through the
      // page do not make them drift.
      ASSERT_EQ(Push(values), S_OK);
    }
    ParamValue::DestroyArray(pushed);
  }
}

TEST_F(FieldPagesTest, TheMovePagesFillModePaneReportsAPickOnceAndIsFreed) {
  ASSERT_NE(Open(CLSID_BMPMoveCF), nullptr);
  EXPECT_EQ(host_.offeredModes_, 0x1Fu);
  const int changes = host_.changes;
  host_.PickMode(4);
  EXPECT_EQ(host_.changes, changes + 1);
  // The page's two offsets come first, so the mode is value 2.
  EXPECT_EQ(Values()[2].i.value, 4);
  // Stored values reach the pane, the mode list's enabled flag too.
  ParamValue* values = Values();
  values[2].i.value = 1;
  values[2].enabled = 0;
  // Value 3 is red, which the pane keeps in slot 2 of its blue, green, red, alpha order.
  values[3].i.value = 513;
  ASSERT_EQ(Push(values), S_OK);
  EXPECT_EQ(host_.mode_, 1u);
  EXPECT_EQ(host_.fillColour_[2], 513);
  // The mode's flag is clear and the red value's is still set, so SetFillModeParams makes 0 | 2 =
  // 2.
  EXPECT_EQ(host_.fillEnabled_, 2u);
  // Bit 0 travels back through GetFillModeParams as the mode's enabled flag.
  EXPECT_EQ(Values()[2].enabled, 0);
  Close();
  EXPECT_EQ(host_.fillPanesDestroyed, 1);
  EXPECT_FALSE(IsWindow(host_.fillWindow_));
}

// Each Open creates a new pane, which overwrites offeredModes_, so one host can serve all four
// pages. Move's 31 is the 0x1F of the test above.
TEST_F(FieldPagesTest, EachPageOffersItsOwnFillModes) {
  const std::pair<const CLSID*, uint32_t> cases[] = {
      {&CLSID_BMPFadeCF, 13}, {&CLSID_BMPRotateCF, 47}, {&CLSID_BMPSizeCF, 47}, {&CLSID_BMPMoveCF, 31}};
  for (const auto& [clsid, offered] : cases) {
    ASSERT_NE(Open(*clsid), nullptr);
    EXPECT_EQ(host_.offeredModes_, offered);
  }
}

TEST_F(FieldPagesTest, TypedOffsetsTellTheSiteOnceAndStoredOnesShowUnclamped) {
  ASSERT_NE(Open(CLSID_BMPShadowCF), nullptr);
  int changes = host_.changes;
  // Field 1161 feeds value 0 and field 1160 value 1. The three characters count as one change,
  // since the value is committed when the focus leaves.
  Type(1161, "-25");
  EXPECT_EQ(host_.changes, changes + 1);
  EXPECT_EQ(Values()[0].i.value, -25);
  // Typed values stop at the field's range; stored ones do not.
  Type(1160, "9000");
  // The field stops at 4000, which is wider than the maximum of 1000 that the value itself
  // declares.
  EXPECT_EQ(Values()[1].i.value, 4000);
  ParamValue* values = Values();
  values[1].i.value = -6000;
  ASSERT_EQ(Push(values), S_OK);
  EXPECT_EQ(Values()[1].i.value, -6000);
  // A pick in the colour pane is one change.
  changes = host_.changes;
  // Pane order again: 65535 is blue and arrives in value 5, while red in value 3 becomes 0 and
  // alpha in value 6 becomes 4096.
  const uint16_t blue[4] = {65535, 0, 0, 4096};
  host_.PickColor(blue);
  EXPECT_EQ(host_.changes, changes + 1);
  values = Values();
  EXPECT_EQ(values[3].i.value, 0);
  EXPECT_EQ(values[5].i.value, 65535);
  EXPECT_EQ(values[6].i.value, 4096);
}

TEST_F(FieldPagesTest, LockAspectRatioMakesTheVerticalScaleFollowAndDisablesIt) {
  ASSERT_NE(Open(CLSID_BMPSizeCF), nullptr);
  const HWND vertical = GetDlgItem(page_, 1077);
  EXPECT_TRUE(IsWindowEnabled(vertical));
  // CheckDlgButton only sets the mark and notifies nobody, so the click is sent to the page by
  // hand.
  CheckDlgButton(page_, 1176, BST_CHECKED);
  int changes = host_.changes;
  SendMessageA(page_, WM_COMMAND, MAKEWPARAM(1176, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(page_, 1176).raw()));
  EXPECT_EQ(host_.changes, changes + 1);
  changes = host_.changes;
  // One typed number moves both scales and still counts as one change.
  Type(1076, "150");
  EXPECT_EQ(host_.changes, changes + 1);
  ParamValue* values = Values();
  EXPECT_EQ(values[0].i.value, 150);
  EXPECT_EQ(values[1].i.value, 150);
  // While locked, the vertical scale is reported as disabled as well as greyed out on the page.
  EXPECT_EQ(values[1].enabled, 0);
  EXPECT_EQ(values[2].i.value, 1);
  EXPECT_FALSE(IsWindowEnabled(vertical));
  CheckDlgButton(page_, 1176, BST_UNCHECKED);
  SendMessageA(page_, WM_COMMAND, MAKEWPARAM(1176, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(page_, 1176).raw()));
  EXPECT_TRUE(IsWindowEnabled(vertical));
  // Unlocking enables the field but keeps the number it had followed to, not the 200 from before.
  EXPECT_EQ(Values()[1].i.value, 150);
  // Stored locked values show the vertical scale at the horizontal one.
  values = Values();
  // The stored pair contradicts its own lock; the horizontal 80 wins over the vertical 300.
  values[0].i.value = 80;
  values[1].i.value = 300;
  values[2].i.value = 1;
  ASSERT_EQ(Push(values), S_OK);
  EXPECT_EQ(Values()[1].i.value, 80);
  EXPECT_FALSE(IsWindowEnabled(vertical));
}

TEST_F(FieldPagesTest, LockScaleTiesTheScalingsOfTheCentreScalePages) {
  struct Ids {
    const CLSID* clsid;
    int xScale, yScale, lock;
  };
  // The three pages share one value layout, with the scales at 2 and 3, and differ only in control
  // ids.
  const Ids cases[] = {{&CLSID_BMPSwirlCF, 1270, 1273, 1275},
                       {&CLSID_BMPPinchCF, 1127, 1136, 1128},
                       {&CLSID_BMPSpherizeCF, 1226, 1229, 1231}};
  for (const Ids& c : cases) {
    ASSERT_NE(Open(*c.clsid), nullptr);
    EXPECT_EQ(IsDlgButtonChecked(page_, c.lock), BST_CHECKED);
    int changes = host_.changes;
    // One step left takes 1 to 0.99. Moving Y carries X along, so the tie works from either
    // slider.
    Press(c.yScale, VK_LEFT);
    EXPECT_EQ(host_.changes, changes + 1);
    ParamValue* values = Values();
    EXPECT_DOUBLE_EQ(values[2].d.value, 0.99);
    EXPECT_DOUBLE_EQ(values[3].d.value, 0.99);
    // Unlocked, only the one moved.
    CheckDlgButton(page_, c.lock, BST_UNCHECKED);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(c.lock, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(page_, c.lock).raw()));
    Press(c.xScale, VK_LEFT);
    // Two steps from 0.99 give 0.97 for X, while Y stays at 0.99.
    Press(c.xScale, VK_LEFT);
    values = Values();
    EXPECT_DOUBLE_EQ(values[2].d.value, 0.97);
    EXPECT_DOUBLE_EQ(values[3].d.value, 0.99);
    // Locking again brings Y to X, one change.
    changes = host_.changes;
    CheckDlgButton(page_, c.lock, BST_CHECKED);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(c.lock, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(page_, c.lock).raw()));
    // Locking pulls Y from 0.99 to 0.97 and counts as one change, although the box and a scale
    // both altered.
    EXPECT_EQ(host_.changes, changes + 1);
    EXPECT_DOUBLE_EQ(Values()[3].d.value, 0.97);
    // A stored locked set shows Y at X.
    values = Values();
    // The values were read while locked, so the pushed set is locked too and 0.5 replaces the
    // stored 0.8.
    values[2].d.value = 0.5;
    values[3].d.value = 0.8;
    ASSERT_EQ(Push(values), S_OK);
    EXPECT_DOUBLE_EQ(Values()[3].d.value, 0.5);
  }
}

TEST_F(FieldPagesTest, CylinderOrientationIsARadioPair) {
  ASSERT_NE(Open(CLSID_BMPCylinderCF), nullptr);
  EXPECT_EQ(IsDlgButtonChecked(page_, 1232), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(page_, 1233), BST_UNCHECKED);
  EXPECT_EQ(Text(1236), "70%");
  EXPECT_EQ(Text(1239), "0.00");
  const int changes = host_.changes;
  // BM_CLICK makes the button act as if clicked, including its notification, so no WM_COMMAND has
  // to be sent by hand here.
  SendDlgItemMessageA(page_, 1233, BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(host_.changes, changes + 1);
  ParamValue* values = Values();
  EXPECT_EQ(values[0].i.value, 1);
  // A stored orientation with its flag clear disables the box and both buttons.
  values[0].i.value = 0;
  values[0].enabled = 0;
  ASSERT_EQ(Push(values), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(page_, 1232), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 1233)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 1243)));
  // The cleared flag greys out the controls but is not given back: the page reports 1, whereas the
  // fill-mode pane returns the flag it was pushed.
  EXPECT_EQ(Values()[0].enabled, 1);
}

TEST_F(FieldPagesTest, CircularWavesShowsItsPhaseInDegrees) {
  ASSERT_NE(Open(CLSID_BMPCircularWavesCF), nullptr);
  // \xB0 is the degree sign in the Windows Western code page.
  EXPECT_EQ(Text(1149), "0\xB0");
  EXPECT_EQ(Text(1257), "50%");
  Press(1148);
  EXPECT_EQ(Text(1149), "1\xB0");
  // One degree is stored as 0.01, so the declared maximum of 36 stands for 3600 degrees, or ten
  // turns.
  EXPECT_DOUBLE_EQ(Values()[3].d.value, 0.01);
  EXPECT_EQ(Text(1146), "0.00");
}

}  // namespace
