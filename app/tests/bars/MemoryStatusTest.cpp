// The memory report in the status bar's panes of the no-document layout:
// memory in pane 1, the swap drive's free space in pane 2.
#include "app/bars/MemoryStatus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "views/status/StatusTextMan.h"

namespace {

class PaneTexts : public StatusPaneBar {
 public:
  void SetPanes(const StatusPane*, uint32_t) override {}
  void SetPaneText(int32_t pane, const String& text) override { texts[pane] = text.c_str(); }
  void SetPaneIcon(int32_t, uint32_t) override {}
  void SetProgressWidths(int32_t, int32_t, int32_t, int32_t) override {}
  void Relayout(bool) override {}
  String DefaultText() override { return "Ready"; }
  std::map<int32_t, std::string> texts;
};

class StillClock : public StatusClock {
 public:
  uint32_t Now() override { return 0; }
  bool PostDue(uint32_t) override { return true; }
};

class MemoryStatusTest : public testing::Test {
 protected:
  void SetUp() override {
    texts.ShowNoDocument();
    bar.texts.clear();
  }
  PaneTexts bar;
  StillClock clock;
  StatusTextMan texts{bar, clock};
};

TEST_F(MemoryStatusTest, TheMemoryPaneShowsAllocatedAgainstTotalAndTheSwapPaneTheFreeSpace) {
  const std::string folder = std::filesystem::temp_directory_path().string() + "/";
  ShowMemoryState(texts, 3 * 1024 * 1024 / 2, 2048ull * 1024 * 1024, folder.c_str());
  EXPECT_EQ(bar.texts[1], "1.5 Mb/2,048.0 Mb");
  ASSERT_TRUE(bar.texts.count(2));
  EXPECT_NE(bar.texts[2].find(" Mb"), std::string::npos) << bar.texts[2];
}

// A swap folder that is gone leaves the swap pane as it was.
TEST_F(MemoryStatusTest, ASwapFolderThatCannotBeMeasuredLeavesTheSwapPaneAlone) {
  ShowMemoryState(texts, 1024 * 1024, 1024 * 1024, "/no/such/folder/anywhere/");
  EXPECT_EQ(bar.texts[1], "1.0 Mb/1.0 Mb");
  EXPECT_EQ(bar.texts.count(2), 0u);
}

}  // namespace
