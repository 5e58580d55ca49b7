/*
 * Checks how file names from the command line are queued and how often the idle handler trims
 * memory. Begin starts with an empty queue, arguments fill it and End empties it.
 */
#include "app/shell/AnimApp.h"

#include <gtest/gtest.h>

#include "platform/timers.h"

namespace {

DWORD g_now = 0;
DWORD TestClock() { return g_now; }

TEST(AnimAppTest, QuotesAroundANameAreDroppedOnlyWhenTheyEncloseIt) {
  struct Case {
    const char* argument;
    const char* queued;
  };
  // Quotes go only as a pair. Two quotes alone leave an empty name, while a single one stays,
  // although it is both the first and the last character.
  const Case cases[] = {
      {"\"/tmp/a b.png\"", "/tmp/a b.png"},
      {"\"/tmp/open.png", "\"/tmp/open.png"},
      {"/tmp/plain.gif", "/tmp/plain.gif"},
      {"\"\"", ""},
      {"\"", "\""},
  };
  AnimApp app;
  for (const Case& c : cases) {
    app.Begin();
    app.QueueFileToOpen(c.argument);
    ASSERT_EQ(app.QueuedFiles().size(), 1u) << c.argument;
    EXPECT_STREQ(app.QueuedFiles()[0].c_str(), c.queued) << c.argument;
  }
  app.Begin();
  // The switch must not be queued: just the two names that follow are counted.
  EXPECT_EQ(app.OnSwitch("Embedding"), 0);
  app.OnArgument("first.png");
  app.OnArgument("second.png");
  ASSERT_EQ(app.QueuedFiles().size(), 2u);
  EXPECT_STREQ(app.QueuedFiles()[1].c_str(), "second.png");
  app.End();
  EXPECT_TRUE(app.QueuedFiles().empty()) << "opened and emptied";
}

TEST(AnimAppTest, TheIdleTrimRunsAtMostOncePerDelay) {
  AnimApp app;
  app.Settings().Delay_FreeOldMemoryDelay = 1000;
  app.SetClock(&TestClock);
  // Lies 5000 ms past the real clock, well over the 1000 ms delay, so the first step trims even if
  // the real time was noted earlier.
  const DWORD start = timeGetTime() + 5000;
  struct Step {
    DWORD at;
    BOOL trims;
  };
  // The delay has to be exceeded, not just reached: 1000 ms after the first trim nothing happens,
  // 1001 trims, and 1500 is only 499 ms after that.
  for (const Step step : {Step{start, TRUE}, Step{start, FALSE}, Step{start + 1000, FALSE}, Step{start + 1001, TRUE},
                          Step{start + 1500, FALSE}}) {
    g_now = step.at;
    EXPECT_EQ(app.OnIdle(1), step.trims) << step.at - start;
  }
  EXPECT_EQ(app.OnIdle(2), FALSE);
}

}  // namespace
