/*
 * Runs bound commands and checks that each one writes through its record's pointer into a plain
 * variable, then reads command states back from the same variables. The derived listener gathers
 * what it is told during the runs. The state queries use the values those runs left behind, so the
 * order of the two halves matters.
 */
#include "framework/core/commands/CmdBindings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class Listener : public CmdBindings {
 public:
  std::vector<std::pair<uint32_t, uint32_t>> told;  // command, change flags

 protected:
  void OnChanged(uint32_t command, const CmdBinding& binding) override {
    told.emplace_back(command, binding.changeFlags);
  }
};

TEST(CmdBindingsTest, TogglesAndValuesChangeTheirVariablesAndTellTheListener) {
  uint32_t grid = 0;
  uint32_t units = 2;
  const CmdBinding records[] = {
      {500, kBindToggle, &grid, 4, 0x10, 0},
      {501, kBindValue, &units, 4, 0x20, 1},
      {502, kBindValue, &units, 4, 0x20, 2},
      {503, 7, &grid, 4, 0x40, 0},
  };
  Listener bindings;
  ASSERT_EQ(bindings.AddBindings(records, 4), 0u);

  struct Case {
    uint32_t command;
    uint32_t grid;
    uint32_t units;
  };
  // Execute answers 1 for 503 as well: the command is bound, although its kind is unknown and
  // nothing changes.
  for (Case c : {Case{500, 1, 2}, Case{500, 0, 2}, Case{502, 0, 2}, Case{501, 0, 1}, Case{503, 0, 1}}) {
    EXPECT_EQ(bindings.Execute(c.command), 1) << c.command;
    EXPECT_EQ(grid, c.grid) << c.command;
    EXPECT_EQ(units, c.units) << c.command;
  }
  EXPECT_EQ(bindings.told, (std::vector<std::pair<uint32_t, uint32_t>>{{500, 0x10}, {500, 0x10}, {502, 0x20},
                                                                         {501, 0x20}}))
      << "a value already held is still told; an unknown kind is not";
  EXPECT_EQ(bindings.Execute(600), 0);

  struct State {
    uint32_t command;
    bool bound;
    int32_t state;
  };
  // A grid of 5 still reads as on. Units is 1 after the last run, so 501 gets the checked bit and
  // 502 does not, and the unbound 600 leaves the preset -7 alone.
  grid = 5;
  for (State s : {State{500, true, 3}, State{501, true, 0x40000003}, State{502, true, 0x40000001},
                  State{503, true, 1}, State{600, false, -7}}) {
    int32_t state = -7;
    EXPECT_EQ(bindings.QueryState(s.command, state), s.bound) << s.command;
    EXPECT_EQ(state, s.state) << s.command;
  }
}

}  // namespace
