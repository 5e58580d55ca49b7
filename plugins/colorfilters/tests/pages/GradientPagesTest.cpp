// The gradient pages and their band editor on the headless desktop: two
// bands at start with red in the pane, the list following the band count,
// band picks that tell nobody, pane edits that tell the site once, and
// stored values outside the list.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "platform/window.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/GradientBandPage.h"
#include "plugins/colorfilters/tests/helpers/ServedPage.h"

namespace {

// The combo box that lists the bands. It is a child of the band editor, not of the page, so it is
// looked up through Bands().
constexpr int kBandList = 1108;

// Drives the band editor through window messages and reads back what it lists. The editor is
// looked up again on every call, so a helper works on the page that is open at that moment.
class GradientPagesTest : public ServedPageTest {
 protected:
  HWND Bands() { return GetDlgItem(page_, bandPageId_); }
  std::vector<std::string> ListedBands() {
    std::vector<std::string> texts;
    const HWND list = GetDlgItem(Bands(), kBandList);
    const LRESULT n = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      // CB_GETLBTEXT takes no buffer size, so an entry must fit in 16 bytes with its terminator;
      // band numbers up to "16" do.
      char text[16] = {};
      SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  }
  // The index counts from 0, so band "1" is 0; CB_ERR means that no band is selected.
  LRESULT Selected() { return SendDlgItemMessageA(Bands(), kBandList, CB_GETCURSEL, 0, 0); }
  void Choose(int band) {
    const HWND list = GetDlgItem(Bands(), kBandList);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(band), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification a user's pick would
    // cause is sent by hand. Without it the editor would not learn of the pick.
    SendMessageA(Bands(), WM_COMMAND, MAKEWPARAM(kBandList, CBN_SELCHANGE), static_cast<LPARAM>(list.raw()));
    Pump();
  }
  // Replaces the whole count: everything is selected first, so the first character typed
  // overwrites the old text. Then the focus goes to the parent, so the edit box has lost it before
  // the caller checks anything. A failed ASSERT only leaves this helper, and the test goes on.
  void TypeCount(const char* text) {
    const HWND edit = FindWindowExA(GetDlgItem(Bands(), 1110), HWND{}, "EDIT", nullptr);
    ASSERT_TRUE(edit);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*c), 0);
    SetFocus(parent);
    Pump();
  }

  // Id of the band editor within the page: 1112 on the linear page, 1120 on the elliptical one. A
  // test of the elliptical page must set it before it calls Bands() or a helper that uses it.
  int bandPageId_ = 1112;
};

TEST_F(GradientPagesTest, AFreshPageHasTwoBandsWithRedInThePane) {
  for (const auto& [clsid, id, count] : {std::tuple{&CLSID_BMPLinearGradCF, 1112, 68},
                                         std::tuple{&CLSID_BMPEllipticalGradCF, 1120, 71}}) {
    bandPageId_ = id;
    // Both rounds share one host, so its count starts again before each page opens.
    host_.changes = 0;
    ASSERT_NE(Open(*clsid), nullptr);
    EXPECT_EQ(host_.changes, 1);
    ASSERT_TRUE(Bands());
    EXPECT_EQ(ListedBands(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(host_.colour_[2], 65535);
    const ParamValue* values = Values();
    ASSERT_EQ(count_, count);
    EXPECT_EQ(values[0].i.value, 2);
    EXPECT_EQ(values[0].i.maximum, 16);
    EXPECT_EQ(values[1].i.value, 0);
    // Each band takes four values from index 2 on, in the reverse order of the colour array for
    // the first three and then the fourth channel. Band 1 has indices 6 to 9, and 16 bands end at
    // 65, so the page's own values start at 66.
    for (int b = 0; b < kMaxGradientBands; ++b) {
      SCOPED_TRACE(b);
      EXPECT_EQ(values[2 + 4 * b].i.value, kDefaultBandColors[b][2]);
      EXPECT_EQ(values[3 + 4 * b].i.value, kDefaultBandColors[b][1]);
      EXPECT_EQ(values[4 + 4 * b].i.value, kDefaultBandColors[b][0]);
      EXPECT_EQ(values[5 + 4 * b].i.value, 65535);
      EXPECT_EQ(values[5 + 4 * b].animatable, 1);
    }
    // After the bands the linear page has two doubles, 66 and 67, which makes 68 values. The
    // elliptical page has an integer at 66 and four doubles at 67 to 70, which makes 71.
    if (count == 68) {
      EXPECT_EQ(values[66].d.value, 0.0);
      EXPECT_EQ(values[66].d.maximum, 7200.0);
      EXPECT_EQ(values[67].d.value, 0.0);
    } else {
      EXPECT_EQ(values[66].i.value, 1);
      for (int n = 67; n < 71; ++n) EXPECT_EQ(values[n].d.value, 0.0) << n;
      EXPECT_EQ(Text(1131), "0.00");
    }
  }
}

TEST_F(GradientPagesTest, TheListFollowsTheBandCount) {
  ASSERT_NE(Open(CLSID_BMPLinearGradCF), nullptr);
  int changes = host_.changes;
  TypeCount("5");
  EXPECT_EQ(host_.changes, changes + 1);
  EXPECT_EQ(ListedBands(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Selected(), 0);
  Choose(4);
  TypeCount("3");
  EXPECT_EQ(ListedBands().size(), 3u);
  // The fifth band, index 4, was selected and is gone with a count of 3, so the selection falls
  // back to the last band left, index 2.
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(Values()[1].i.value, 2);
}

TEST_F(GradientPagesTest, PickingABandTellsNobodyAndEditingItsColourTellsTheSiteOnce) {
  ASSERT_NE(Open(CLSID_BMPLinearGradCF), nullptr);
  int changes = host_.changes;
  Choose(1);
  EXPECT_EQ(host_.changes, changes);
  EXPECT_EQ(host_.colour_[0], kDefaultBandColors[1][0]);
  // Four different numbers show up any mix-up of channels: 100, 200, 300, 400 must come back as
  // 300, 200, 100, 400 at indices 6 to 9, the values of band 1.
  const uint16_t grey[4] = {100, 200, 300, 400};
  host_.PickColor(grey);
  EXPECT_EQ(host_.changes, changes + 1);
  const ParamValue* values = Values();
  EXPECT_EQ(values[6].i.value, 300);
  EXPECT_EQ(values[7].i.value, 200);
  EXPECT_EQ(values[8].i.value, 100);
  EXPECT_EQ(values[9].i.value, 400);
  // The pick was not announced, yet it is part of the values the page hands out.
  EXPECT_EQ(values[1].i.value, 1);
}

TEST_F(GradientPagesTest, StoredBandsOutsideTheListSelectNone) {
  ASSERT_NE(Open(CLSID_BMPLinearGradCF), nullptr);
  ParamValue* values = Values();
  const uint16_t before[4] = {host_.colour_[0], host_.colour_[1], host_.colour_[2], host_.colour_[3]};
  values[0].i.value = 4;
  // Index 9 lies beyond the four bands pushed with it. The list then selects nothing, the pane
  // keeps the colour it had, and the page gives the selection back as 0.
  values[1].i.value = 9;
  ASSERT_EQ(Push(values), S_OK);
  EXPECT_EQ(ListedBands().size(), 4u);
  EXPECT_EQ(Selected(), CB_ERR);
  EXPECT_EQ(host_.colour_[2], before[2]);
  EXPECT_EQ(Values()[1].i.value, 0);
  // Hostile counts list what there is, and a band flag of 0 disables the pane.
  for (const int32_t n : {0, 1, 17, -3}) {
    values = Values();
    values[0].i.value = n;
    values[1].i.value = 40;
    values[2].enabled = 0;
    ASSERT_EQ(Push(values), S_OK);
    const size_t listed = ListedBands().size();
    // The list is held between 2 and 16 entries: 0, 1 and -3 list 2 bands, and 17 lists 16.
    EXPECT_EQ(listed, size_t(n < 2 ? 2 : n > 16 ? 16 : n)) << n;
    EXPECT_EQ(Selected(), CB_ERR);
    EXPECT_FALSE(IsWindowEnabled(host_.paneWindow_));
    EXPECT_EQ(Values()[2].enabled, 0);
  }
}

TEST_F(GradientPagesTest, EllipticalLockScaleAndOffsetsComeBackAsShown) {
  bandPageId_ = 1120;
  ASSERT_NE(Open(CLSID_BMPEllipticalGradCF), nullptr);
  // The integer at 66 is 1 on a fresh page, so one key on this slider moves both 67 and 68 to
  // 0.01.
  Press(1127);
  ParamValue* values = Values();
  EXPECT_DOUBLE_EQ(values[67].d.value, 0.01);
  EXPECT_DOUBLE_EQ(values[68].d.value, 0.01);
  Press(1130, VK_LEFT);
  EXPECT_EQ(Text(1131), "-0.01");
  values = Values();
  EXPECT_DOUBLE_EQ(values[69].d.value, -0.01);
  // With the lock value at 0 the two scales may differ: 0.75 has to come back as pushed and not
  // follow the 0.25 beside it.
  values[66].i.value = 0;
  values[67].d.value = 0.25;
  values[68].d.value = 0.75;
  values[70].d.value = 1.5;
  ASSERT_EQ(Push(values), S_OK);
  values = Values();
  EXPECT_DOUBLE_EQ(values[68].d.value, 0.75);
  EXPECT_DOUBLE_EQ(values[70].d.value, 1.5);
  EXPECT_EQ(Text(1134), "1.50");
}

}  // namespace
