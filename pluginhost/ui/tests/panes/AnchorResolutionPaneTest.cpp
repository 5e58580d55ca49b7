/*
 * Drives the anchor and resolution panes through real window messages and compares their values
 * with what their controls show. Both fixtures create the pane in the holder's placeholder and
 * then empty the notice list, so a later check sees only what the test itself caused. Clicks, menu
 * picks and typing must each give one notice, while values set by code give none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "pluginhost/ui/panes/AnchorPane.h"
#include "pluginhost/ui/panes/ResolutionPane.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class AnchorPaneTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    ASSERT_EQ(pane.Create(Holder(), kPlaceholderId), 0u);
    holder.notices.clear();
  }
  // Reads the pushed state, not the check state, and returns the indexes of the pushed buttons, so
  // a test also notices when none or several are down.
  std::vector<int> Checked() {
    std::vector<int> checked;
    for (int i = 0; i < 9; ++i) {
      const LRESULT state = SendDlgItemMessageA(pane.GetHandle(), AnchorPane::kFirstButtonId + i, BM_GETSTATE, 0, 0);
      if (state & BST_PUSHED) checked.push_back(i);
    }
    return checked;
  }
  AnchorPane pane;
};

TEST_F(AnchorPaneTest, ClicksAndValuesCheckOneButton) {
  EXPECT_EQ(Checked(), std::vector<int>{4});
  for (int i = 0; i < 9; ++i) {
    EXPECT_NE(SendDlgItemMessageA(pane.GetHandle(), AnchorPane::kFirstButtonId + i, BM_GETIMAGE, IMAGE_ICON, 0), 0)
        << i;
  }
  // The icons are drawn on the buttons (the first one holds the focus frame, so look at the third).
  UpdateWindow(Holder());
  PumpMessages();
  EXPECT_TRUE(SaveDesktopPng((std::filesystem::temp_directory_path() / "anchor-pane.png").c_str()));
  int inked = 0;
  const HWND corner = GetDlgItem(pane.GetHandle(), AnchorPane::kFirstButtonId + 2);
  RECT client{};
  GetClientRect(corner, &client);
  // Counts the pixels that differ from the button face, leaving out a two-pixel border so that the
  // button's edge is not taken for icon ink.
  for (int y = 2; y < client.bottom - 2; ++y) {
    for (int x = 2; x < client.right - 2; ++x) inked += ClientPixel(corner, x, y) != GetSysColor(COLOR_BTNFACE);
  }
  EXPECT_GT(inked, 10);
  // The button index is the high byte times 3 plus the low byte: 0x202 gives 2 * 3 + 2 = 8. A
  // click of -1 means no click. The last row depends on the one before it: 0x303 has no button, so
  // the value is kept while button 2 stays down.
  const struct {
    uint32_t set;
    int click;
    uint32_t value;
    std::vector<int> checked;
  } cases[] = {
      {0x202, -1, 0x202, {8}},
      {0x000, 4, 0x101, {4}},
      {0x101, 2, 0x002, {2}},
      {0x303, -1, 0x303, {2}},
  };
  for (const auto& row : cases) {
    pane.SetValue(row.set);
    EXPECT_TRUE(holder.notices.empty());
    if (row.click >= 0) {
      SendDlgItemMessageA(pane.GetHandle(), AnchorPane::kFirstButtonId + row.click, BM_CLICK, 0, 0);
      ExpectOneChangeNotice();
    }
    EXPECT_EQ(pane.GetValue(), row.value);
    EXPECT_EQ(Checked(), row.checked);
  }
  ExpectEnableReachesEveryControl(pane.GetHandle());
  ExpectEscapeForwarded(pane.GetHandle());
}

class ResolutionPaneTest : public PaneFixture {
 protected:
  void Make(DWORD styleBits) {
    pane = std::make_unique<ResolutionPane>();
    ASSERT_EQ(pane->Create(Holder(), kPlaceholderId, styleBits), 0u);
    PumpMessages();
    holder.notices.clear();
  }
  double Dpi() {
    double dpi = 0;
    EXPECT_EQ(pane->GetDpi(&dpi), 0);
    return dpi;
  }
  std::unique_ptr<ResolutionPane> pane;
};

TEST_F(ResolutionPaneTest, UnitsShowTheResolutionAndFixedOnesSetIt) {
  Make(0);
  EXPECT_EQ(Dpi(), 72);
  PickUnit(pane->GetHandle(), ResolutionPane::kUnitId, 1);
  ExpectOneChangeNotice();
  // 72 dpi is 72 / 2.54 = 28.346 per centimetre. The text is rounded, but the resolution must not
  // be read back from it, as 28.35 * 2.54 would give 72.009.
  EXPECT_EQ(FieldText(pane->GetHandle(), ResolutionPane::kFieldId), "28.35");
  EXPECT_NEAR(Dpi(), 72, 1e-9);
  PickUnit(pane->GetHandle(), ResolutionPane::kUnitId, 5);
  ExpectOneChangeNotice();
  EXPECT_EQ(Dpi(), 300);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pane->GetHandle(), ResolutionPane::kFieldId)));
  pane->SelectUnit(ResolutionPane::kCustomDpi);
  // Zero and negative resolutions are ignored, so the 300 taken from the fixed unit stays.
  pane->SetDpi(0);
  pane->SetDpi(-3);
  EXPECT_EQ(Dpi(), 300);
  TypeInto(pane->GetHandle(), ResolutionPane::kFieldId, "96");
  ExpectOneChangeNotice();
  EXPECT_EQ(Dpi(), 96);
  // A unit number outside the menu leaves the current unit alone.
  pane->SelectUnit(17);
  EXPECT_EQ(pane->GetUnitKind(), ResolutionPane::kCustomDpi);
  ExpectEscapeForwarded(pane->GetHandle());
}

TEST_F(ResolutionPaneTest, StyleBitsOfferTheCustomUnitsOnlyOrOnlyTheMenu) {
  Make(ResolutionPane::kCustomOnly | ResolutionPane::kUnitOnly);
  // A fixed unit is refused under kCustomOnly, so the custom one stays selected.
  pane->SelectUnit(ResolutionPane::kDpi300);
  EXPECT_EQ(pane->GetUnitKind(), ResolutionPane::kCustomDpi);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(pane->GetHandle(), ResolutionPane::kFieldId)));
  RECT menu{};
  RECT client{};
  GetWindowRect(GetDlgItem(pane->GetHandle(), ResolutionPane::kUnitId), &menu);
  GetClientRect(pane->GetHandle(), &client);
  // With the field hidden the unit menu fills the pane. A client rectangle starts at 0, so its
  // right edge is the width.
  EXPECT_EQ(menu.right - menu.left, client.right);
}

}  // namespace
