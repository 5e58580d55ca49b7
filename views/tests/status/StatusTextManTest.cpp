#include "views/status/StatusTextMan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingBar : public StatusPaneBar {
 public:
  void SetPanes(const StatusPane* panes, uint32_t count) override {
    paneIds.clear();
    for (uint32_t i = 0; i < count; ++i) paneIds.push_back(panes[i].id);
    ++paneChanges;
  }
  void SetPaneText(int32_t pane, const String& text) override {
    if (pane == 0) messages.push_back(text.c_str());
    else texts.push_back(std::to_string(pane) + ":" + text.c_str());
  }
  void SetPaneIcon(int32_t pane, uint32_t icon) override { icons.push_back({pane, icon}); }
  void SetProgressWidths(int32_t fileMinimum, int32_t filePreferred, int32_t toolMinimum,
                         int32_t toolPreferred) override {
    widths = {fileMinimum, filePreferred, toolMinimum, toolPreferred};
  }
  void Relayout(bool redraw) override { relayouts.push_back(redraw); }
  String DefaultText() override { return "Ready"; }

  std::vector<uint32_t> paneIds;
  int paneChanges = 0;
  std::vector<std::string> messages;
  std::vector<std::string> texts;
  std::vector<std::pair<int32_t, uint32_t>> icons;
  std::vector<int32_t> widths;
  std::vector<bool> relayouts;
};

// A clock the test moves; the delayed message is the test's to deliver.
class TestClock : public StatusClock {
 public:
  uint32_t Now() override { return now; }
  bool PostDue(uint32_t delay) override {
    delays.push_back(delay);
    return true;
  }
  uint32_t now = 1000;
  std::vector<uint32_t> delays;
};

class StatusTextManTest : public testing::Test {
 protected:
  RecordingBar bar;
  TestClock clock;
  StatusTextMan man{bar, clock};
};

}  // namespace

TEST_F(StatusTextManTest, AMessageArrivingWhileAnotherIsHeldWaitsForTheRestOfTheHold) {
  man.ShowMessage("first", 3000);
  clock.now += 1000;
  man.ShowMessage("second", 5000);
  // Held: the second waits for the 2000 ms left and keeps 3000 of its own.
  EXPECT_EQ(bar.messages, std::vector<std::string>{"first"});
  EXPECT_EQ(clock.delays, std::vector<uint32_t>{2000});
  clock.now += 500;
  man.ShowMessage("third", 4000);
  // The third replaces the second without a timer of its own.
  EXPECT_EQ(clock.delays.size(), 1u);
  clock.now += 1500;
  man.OnHoldExpired();
  EXPECT_EQ(bar.messages, (std::vector<std::string>{"first", "third"}));
  // Its hold is what is left of its own: 4000 - 1500.
  clock.now += 2499;
  man.ShowMessage("fourth", 0);
  EXPECT_EQ(bar.messages.size(), 2u);
  man.OnHoldExpired();
  EXPECT_EQ(bar.messages.back(), "fourth");
  // A second expiry without a pending message changes nothing.
  man.OnHoldExpired();
  EXPECT_EQ(bar.messages.size(), 3u);
}

TEST_F(StatusTextManTest, HoldZeroShowsAtOnceAndHoldsNothingBack) {
  man.ShowMessage("quick", 0);
  man.ShowMessage("next", 0);
  EXPECT_EQ(bar.messages, (std::vector<std::string>{"quick", "next"}));
  EXPECT_TRUE(clock.delays.empty());
}

TEST_F(StatusTextManTest, HoldsLastAcrossTheClocksWrap) {
  clock.now = 0xFFFFFF00u;
  StatusTextMan wrapped(bar, clock);
  wrapped.ShowMessage("before", 1000);
  clock.now = 0x100;  // 512 ms later, past the wrap
  wrapped.ShowMessage("after", 1000);
  EXPECT_EQ(bar.messages, std::vector<std::string>{"before"});
  EXPECT_EQ(clock.delays, std::vector<uint32_t>{488});
}

TEST_F(StatusTextManTest, LayoutsSwitchPanesAndClearTextsOnlyWhenTheyChange) {
  man.SetLayout(0, true);
  EXPECT_EQ(bar.paneIds, (std::vector<uint32_t>{1321, 1320, 1174, 1175}));
  man.SetToolText("3,4, [red]", 427);
  EXPECT_EQ(bar.texts.back(), "2:3,4, [red]");
  EXPECT_EQ(bar.icons.back(), (std::pair<int32_t, uint32_t>{2, 427}));
  // A bitmap to an animation keeps the panes and their texts.
  const size_t texts = bar.texts.size();
  man.SetLayout(1, true);
  EXPECT_EQ(bar.texts.size(), texts);
  EXPECT_EQ(bar.paneChanges, 1);
  // To no document every pane is emptied first.
  man.ShowNoDocument();
  EXPECT_EQ(bar.texts.size(), texts + 4);
  EXPECT_EQ(bar.paneIds, (std::vector<uint32_t>{1174, 1175}));
  EXPECT_EQ(bar.messages.back(), "Ready");
  // Without a tool pane the text goes nowhere.
  man.SetToolText("nothing", 420);
  EXPECT_EQ(bar.texts.size(), texts + 4);
  man.ShowSwap(1024);
  EXPECT_EQ(bar.texts.back().substr(0, 2), "2:");
}

TEST_F(StatusTextManTest, PaneModesShowTheProgressStrips) {
  man.SetPaneMode(3, true);
  EXPECT_EQ(bar.widths, (std::vector<int32_t>{0, 0, 25, 50}));
  EXPECT_EQ(bar.relayouts, std::vector<bool>{true});
  man.SetPaneMode(3, true);
  EXPECT_EQ(bar.relayouts.size(), 1u);
  man.SetPaneMode(4, false);
  EXPECT_EQ(bar.widths, (std::vector<int32_t>{25, 50, 25, 50}));
}
