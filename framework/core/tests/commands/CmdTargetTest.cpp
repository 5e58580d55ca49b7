#include "framework/core/commands/CmdTarget.h"

#include <gtest/gtest.h>

namespace {

const CmdTableEntry kTable[] = {
    {"FileNew", 57600, 0},
    {"FileOpen", 57601, 2},
    {"EditUndo", 57643, 0},
    {nullptr, kCmdTableEnd, 0},
};

TEST(CmdTargetTest, CountsRowsUpToTheEndRowAndFindsNamesExactly) {
  CmdTarget target;
  EXPECT_EQ(target.SetCommandTable(kTable), 0);
  EXPECT_EQ(target.GetCommandCount(), 3u);
  struct Case {
    const char* name;
    const CmdTableEntry* found;
  } cases[] = {
      {"FileNew", &kTable[0]}, {"EditUndo", &kTable[2]}, {"filenew", nullptr}, {"File", nullptr}, {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(target.FindCommand(c.name), c.found) << (c.name ? c.name : "(null)");
  }
}

TEST(CmdTargetTest, WithoutTableNothingIsFoundAndTheBaseEnablesEveryCommand) {
  CmdTarget target;
  EXPECT_EQ(target.FindCommand("FileNew"), nullptr);
  EXPECT_EQ(target.QueryState(57600, 0), 1);
  target.SetCommandTable(nullptr);
  EXPECT_EQ(target.GetCommandCount(), 0u);
}

}  // namespace
