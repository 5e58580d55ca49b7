/*
 * Checks how the colour and opacity pane keeps a 16-bit alpha beside a slider and a label that
 * show whole percents. Setting a colour by code is silent and keeps the exact alpha, while a
 * slider move or a dropped colour stores the alpha of a whole percent and sends one notice. Make
 * builds the pane for a test and clears the notices that creation left.
 */
#include "pluginhost/ui/panes/ColorOpacityPane.h"

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class ColorOpacityPaneTest : public PaneFixture {
 protected:
  void Make(uint32_t compact) {
    pane = std::make_unique<ColorOpacityPane>(compact);
    ASSERT_EQ(pane->Create(Holder(), kPlaceholderId), 0u);
    PumpMessages();
    holder.notices.clear();
  }
  // Colours are in blue, green, red, alpha order, so the alpha is the last of the four.
  uint16_t Alpha() {
    uint16_t bgra[4];
    pane->GetColor(bgra);
    return bgra[3];
  }
  int SliderPosition() {
    // The trackbar is a child, id 1000, of the slider control, hence the two lookups.
    return static_cast<int>(SendMessageA(GetDlgItem(GetDlgItem(pane->GetHandle(), ColorOpacityPane::kSliderId), 1000),
                                         TBM_GETPOS, 0, 0));
  }
  std::string Percent() {
    char text[32] = {};
    GetDlgItemTextA(pane->GetHandle(), ColorOpacityPane::kPercentId, text, sizeof text);
    return text;
  }
  std::unique_ptr<ColorOpacityPane> pane;
};

TEST_F(ColorOpacityPaneTest, ANewPaneShowsOpaqueRedAtAHundredPercentInThePlaceholdersPlace) {
  Make(0);
  uint16_t bgra[4];
  pane->GetColor(bgra);
  EXPECT_EQ(bgra[0], 0);
  EXPECT_EQ(bgra[2], 0xFFFF);
  EXPECT_EQ(bgra[3], 0xFFFF);
  EXPECT_EQ(Percent(), "100%");
  ExpectInPlaceholdersPlace(pane->GetHandle());
}

TEST_F(ColorOpacityPaneTest, SetColorIsSilentAndKeepsItsAlphaWhileTheSliderEditsIt) {
  Make(0);
  // Percents are cut, not rounded: 32767 * 100 / 65535 is 49.998, shown as 49, yet the alpha stays
  // 32767.
  const struct {
    uint16_t alpha;
    int position;
    const char* percent;
  } cases[] = {{32767, 49, "49%"}, {0, 0, "0%"}, {65535, 100, "100%"}};
  for (const auto& row : cases) {
    const uint16_t bgra[4] = {1, 2, 3, row.alpha};
    pane->SetColor(bgra);
    EXPECT_EQ(Alpha(), row.alpha);
    EXPECT_EQ(SliderPosition(), row.position);
    EXPECT_EQ(Percent(), row.percent);
  }
  EXPECT_TRUE(holder.notices.empty());
  // What the slider reports as a user's move.
  SendMessageA(pane->GetHandle(), MsgSliderValue, ColorOpacityPane::kSliderId, 50);
  // 50 * 65535 / 100 is 32767.5, cut to 32767.
  EXPECT_EQ(Alpha(), 32767);
  ExpectOneChangeNotice();
}

TEST_F(ColorOpacityPaneTest, AColourDroppedOnTheSwatchTakesTheSlidersWholePercent) {
  Make(0);
  const uint16_t dropped[4] = {0, 0, 0, 40000};
  pane->Swatch().DropLeft(ColorValue::From64(dropped, ColorType::Rgba16));
  // 40000 is 61.04 percent, cut to 61, which is stored as 39976 and not as the dropped 40000.
  EXPECT_EQ(Alpha(), 61 * 65535 / 100);
  ExpectOneChangeNotice();
}

TEST_F(ColorOpacityPaneTest, EnablingTouchesTheControlsThatExist) {
  const struct {
    uint32_t compact;
    bool labels;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& row : cases) {
    Make(row.compact);
    EXPECT_EQ(GetDlgItem(pane->GetHandle(), 1165) != HWND(), row.labels);
    EXPECT_EQ(GetDlgItem(pane->GetHandle(), 1071) != HWND(), row.labels);
    ExpectEnableReachesEveryControl(pane->GetHandle());
    pane.reset();
  }
}

TEST_F(ColorOpacityPaneTest, EscapeInThePaneReachesTheHoldingDialog) {
  Make(0);
  ExpectEscapeForwarded(pane->GetHandle());
}

}  // namespace
