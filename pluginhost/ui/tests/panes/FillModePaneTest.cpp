/*
 * Covers the fill mode pane, a combo box of modes with a colour pane nested below it. The offered
 * bits decide which modes are listed, and the colour pane is enabled only while the custom colour,
 * mode 2, is chosen. User edits in either part reach the holder as one notice, while SetMode,
 * SetEnabledStates and SetColor are silent.
 */
#include "pluginhost/ui/panes/FillModePane.h"

#include <gtest/gtest.h>

#include "platform/listcontrols.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class FillModePaneTest : public PaneFixture {
 protected:
  void Make(uint32_t offered) {
    pane = std::make_unique<FillModePane>();
    ASSERT_EQ(pane->Create(Holder(), kPlaceholderId, offered, WS_CHILD | WS_VISIBLE), 0u);
    PumpMessages();
    holder.notices.clear();
  }
  HWND Combo() { return GetDlgItem(pane->GetHandle(), FillModePane::kComboId); }
  HWND ColorPane() { return GetDlgItem(pane->GetHandle(), FillModePane::kColorPaneId); }
  // Takes a position in the list, not a mode: with 0x5 offered, position 1 is mode 2. The
  // notification is sent by hand because CB_SETCURSEL does not cause one.
  void Choose(int index) {
    SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(pane->GetHandle(), WM_COMMAND, MAKEWPARAM(FillModePane::kComboId, CBN_SELCHANGE),
                 static_cast<LPARAM>(Combo().value));
  }
  std::unique_ptr<FillModePane> pane;
};

TEST_F(FillModePaneTest, OffersModesInTableOrderAndStartsOnTransparentWhenOffered) {
  // Bit n offers mode n, but the list keeps its own order, with mode 2 last. Without bit 0 nothing
  // is selected, and the mode still reads as 0.
  const struct {
    uint32_t offered;
    std::vector<LRESULT> modes;
    LRESULT selection;
  } cases[] = {
      {0x3F, {0, 1, 4, 5, 3, 2}, 0},
      {0x5, {0, 2}, 0},
      {0x3E, {1, 4, 5, 3, 2}, CB_ERR},
  };
  for (const auto& row : cases) {
    Make(row.offered);
    std::vector<LRESULT> listed;
    for (LRESULT i = 0; i < SendMessageA(Combo(), CB_GETCOUNT, 0, 0); ++i)
      listed.push_back(SendMessageA(Combo(), CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(listed, row.modes);
    EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), row.selection);
    EXPECT_EQ(pane->GetMode(), 0u);
    EXPECT_FALSE(IsWindowEnabled(ColorPane()));
    pane.reset();
  }
}

TEST_F(FillModePaneTest, ChoosingCustomColorEnablesTheColourPaneAndNotifies) {
  Make(0x5);
  Choose(1);
  EXPECT_EQ(pane->GetMode(), 2u);
  EXPECT_TRUE(IsWindowEnabled(ColorPane()));
  ExpectOneChangeNotice();
  pane->SetMode(0);
  EXPECT_FALSE(IsWindowEnabled(ColorPane()));
  EXPECT_TRUE(holder.notices.empty());
}

TEST_F(FillModePaneTest, EnabledStatesCountTheColourOnlyForCustomColor) {
  Make(0x3F);
  // Bit 0 stands for the combo box and bit 1 for the colour pane. In mode 0 a request for 3 reads
  // back as 1, because the colour does not count there.
  const struct {
    uint32_t mode;
    uint32_t bits;
    uint32_t reported;
    BOOL combo;
  } cases[] = {{0, 3, 1, TRUE}, {2, 3, 3, TRUE}, {2, 2, 2, FALSE}, {2, 0, 0, FALSE}};
  for (const auto& row : cases) {
    pane->SetMode(row.mode);
    pane->SetEnabledStates(row.bits);
    EXPECT_EQ(pane->GetEnabledStates(), row.reported);
    EXPECT_EQ(IsWindowEnabled(Combo()), row.combo);
  }
  EXPECT_TRUE(holder.notices.empty());
}

TEST_F(FillModePaneTest, ColourEditsInsideNotifyAndEscapeIsForwarded) {
  Make(0x3F);
  pane->SetMode(2);
  // If the nested pane has no slider the message goes to a null window, no notice arrives and the
  // next check fails.
  SendMessageA(GetDlgItem(ColorPane(), ColorOpacityPane::kSliderId) == HWND() ? HWND() : ColorPane(), MsgSliderValue,
               ColorOpacityPane::kSliderId, 30);
  ExpectOneChangeNotice();
  const uint16_t bgra[4] = {1, 2, 3, 4};
  pane->SetColor(bgra);
  EXPECT_TRUE(holder.notices.empty());
  ExpectEscapeForwarded(pane->GetHandle());
}

}  // namespace
