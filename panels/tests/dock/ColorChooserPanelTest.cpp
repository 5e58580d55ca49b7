// The Color Chooser panel floating in a frame with the docking system: the
// split of its two pickers, and a pick travelling to the information pane and
// to the shade picker.
#include <gtest/gtest.h>

#include <memory>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "panels/dock/ColorChooserPanel.h"

namespace {

class ColorChooserPanelTest : public DockingFrameTest {
 protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    settings.Load("CorvTest");
    ASSERT_EQ(CtlColCl::RegisterClass(), 0u);
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
    PageHld::CreatePageImageList(16, 16);
    panel = std::make_unique<ColorChooserPanel>();
    ASSERT_EQ(panel->Create(1, 300, 200, ColorChooserPanel::kTemplate, kSiteFloating, 31, String("Color Chooser"),
                            nullptr, 0, nullptr),
              0u);
    PumpMessages();
  }
  void TearDown() override {
    panel.reset();
    PumpMessages();
    PageHld::DestroyPageImageList();
    CtlColCl::UnregisterClass();
    CtlSwatch::UnregisterClass();
    DockingFrameTest::TearDown();
  }
  FrameSettings settings;
  std::unique_ptr<ColorChooserPanel> panel;
};

TEST_F(ColorChooserPanelTest, TheCylinderSitsAboveTheShadePickerAndAPickReachesIt) {
  ColorChooserCylinders& cylinders = panel->Cylinders();
  RECT client{};
  GetClientRect(cylinders.GetHandle(), &client);
  // Two thirds of the dialog's own height when it was made; placed on the panel it keeps the lower picker's height.
  EXPECT_GT(cylinders.Split().GetPos(cylinders.GetHandle()), client.bottom / 2);
  RECT upper{}, lower{};
  GetWindowRect(cylinders.Upper().GetHandle(), &upper);
  GetWindowRect(cylinders.Lower().GetHandle(), &lower);
  EXPECT_LE(upper.bottom, lower.top);

  cylinders.Upper().SetMode(2, false);
  ColorValue picked;
  ASSERT_TRUE(cylinders.Upper().ColorAt(POINT{10, 10}, &picked));
  panel->OnColorPicked(cylinders.Upper(), &picked, true);
  EXPECT_EQ(cylinders.Lower().BaseColor().Channels32() & 0x00FFFFFFu, picked.Channels32() & 0x00FFFFFFu);
  EXPECT_EQ(panel->Info().Well().GetMode(), static_cast<uint32_t>(CtlSwatch::kModeColor));
  // Leaving the pickers shows no colour; the shade picker keeps its colour.
  panel->OnColorPicked(cylinders.Upper(), nullptr, false);
  EXPECT_EQ(panel->Info().Well().GetMode(), static_cast<uint32_t>(CtlSwatch::kModeNone));
  // The mode commands reach the cylinder through the panel.
  SendMessageA(panel->GetHandle(), WM_COMMAND, 17007, 0);
  EXPECT_EQ(settings.CtlColCl_Mode, 1u);
  EXPECT_EQ(SendMessageA(panel->GetHandle(), MsgMenuButtonCommandState, 17007, 0), 3);
}

}  // namespace
