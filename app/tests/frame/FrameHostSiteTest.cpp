// The frame's site as a plug-in reaches it, through the host services: the
// texts of an operation thread arrive on the frame's thread in order, the
// hints come from the user's binding tables and selection keys, and nothing
// reaches the frame once the site is removed.
#include "app/frame/FrameHostSite.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "app/preferences/MouseActionPresets.h"
#include "framework/core/base/CommonStrings.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "pluginhost/host/HostServicesBase.h"
#include "pluginhost/tests/helpers/ServeMessagesUntil.h"
#include "views/status/StatusTextMan.h"
#include "views/tests/helpers/RecordingViewFrame.h"

namespace {

class Services : public HostServicesBase {};

class FrameHostSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    settings_.Eyedropper_PickColorTable = mouse_presets::kEyedropperStandard;
    settings_.ZoomTool_ZoomActionTable = mouse_presets::kZoomStandard;
    settings_.Selection_Draw_Add = 4;
    settings_.Selection_Draw_Subtract = 8 | 0x20;
    ASSERT_EQ(site_.Install(HWND()), 0u);
  }
  void TearDown() override { site_.Remove(); }

  std::string Hint(HRESULT (Services::*hint)(char*, uint32_t)) {
    char text[260] = {};
    EXPECT_EQ((services_.*hint)(text, sizeof text), S_OK);
    return text;
  }

  FrameSettings settings_;
  RecordingViewFrame frame_;
  FrameHostSite site_{frame_};
  Services services_;
};

TEST_F(FrameHostSiteTest, AnOperationThreadsTextsReachTheStatusBarInOrder) {
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    services_.ShowStatusText("first");
    services_.SetStatusPaneText("12,7");
    services_.ShowStatusText("second");
    SetEvent(done);
  });
  ServeMessagesUntil(done);
  worker.join();
  CloseHandle(done);
  // What the worker queued may still wait for its message.
  services_.ShowStatusText("third");
  std::vector<std::string> messages;
  for (const auto& message : frame_.messages) messages.push_back(message.text);
  EXPECT_EQ(messages, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(frame_.toolText, "12,7");
  EXPECT_EQ(frame_.toolIcon, StatusTextMan::kPluginIcon);
}

TEST_F(FrameHostSiteTest, HintsFollowTheBindingsAndTheSelectionKeys) {
  const struct Case {
    uint32_t menuOnRight;
    HRESULT (Services::*hint)(char*, uint32_t);
    const char* text;
  } cases[] = {
      {1, &Services::GetZoomHint, "Left click to zoom in, right click for options"},
      {0, &Services::GetZoomHint, "Left click to zoom in, Ctrl + Left click to zoom out"},
      {0, &Services::GetEyedropperHint,
       "Click to set current color, Alt + Click to cycle to next color, Ctrl + Click to cycle to previous color"},
      {0, &Services::GetSelectionHint, "Shift to add to selection, Ctrl+Alt to subtract from selection"},
  };
  for (const Case& c : cases) {
    settings_.Eyedropper_ContextOnRightClick = c.menuOnRight;
    settings_.ZoomTool_ContextOnRightClick = c.menuOnRight;
    EXPECT_EQ(Hint(c.hint), c.text);
  }
}

TEST_F(FrameHostSiteTest, ARemovedSiteTakesNoMoreTexts) {
  site_.Remove();
  EXPECT_EQ(services_.ShowStatusText("late"), E_FAIL);
  EXPECT_TRUE(frame_.messages.empty());
}

// The document windows find the frame's button bitmaps at the site while it
// is installed; they go with it.
TEST_F(FrameHostSiteTest, TheSiteHoldsTheFramesBitmapsUntilItIsRemoved) {
  const FrameBitmaps* bitmaps = HostServicesBase::Site().bitmaps;
  ASSERT_NE(bitmaps, nullptr);
  BITMAP first = {};
  ASSERT_NE(GetObjectA(bitmaps->Get(0), sizeof first, &first), 0);
  EXPECT_EQ(first.bmWidth, 16);
  site_.Remove();
  EXPECT_EQ(HostServicesBase::Site().bitmaps, nullptr);
  EXPECT_FALSE(bitmaps->Get(0));
}

}  // namespace
