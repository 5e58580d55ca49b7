#include "views/strip/BusyIcon.h"

#include <gtest/gtest.h>

TEST(BusyIcon, TurnsThroughFourIconsAtMostEveryQuarterSecond) {
  BusyIcon busy;
  struct Step {
    uint32_t now, icon;
  };
  const Step steps[] = {{1000, 405}, {1100, 0}, {1249, 0}, {1250, 406}, {1500, 407}, {1750, 408}, {2000, 405}};
  for (const Step& s : steps) EXPECT_EQ(busy.Advance(s.now), s.icon) << s.now;
}

TEST(BusyIcon, TheClockWrapsWithoutStopping) {
  BusyIcon busy;
  EXPECT_EQ(busy.Advance(0xFFFFFF00u), 405u);
  // 0x100 ms later the clock reads 0: 256 ms have passed, not minus four billion.
  EXPECT_EQ(busy.Advance(0x00000000u), 406u);
  EXPECT_EQ(busy.Advance(0x00000010u), 0u);
  busy.Clear();
  EXPECT_EQ(busy.Advance(0x00000011u), 407u);
}
