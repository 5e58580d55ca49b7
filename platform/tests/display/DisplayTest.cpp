/*
 * Runs Display::Choose over a table of settings and host display states: an unset or empty setting
 * follows the host, an exact "headless" or "sdl" wins over it, and another spelling, even "SDL" or
 * "sdl " with a space, gives no choice.
 */
#include <gtest/gtest.h>

#include <optional>

#include "display/Display.h"

namespace {

using platform::Display;
using platform::DisplayKind;

struct ChoiceCase {
  const char* setting;
  bool hostHasDisplay;
  std::optional<DisplayKind> expected;
};

TEST(Display, TheSettingChoosesAndAHostDisplayMakesSdlTheDefault) {
  const ChoiceCase cases[] = {
      {nullptr, false, DisplayKind::Headless}, {nullptr, true, DisplayKind::Sdl},
      {"", false, DisplayKind::Headless},      {"", true, DisplayKind::Sdl},
      {"headless", true, DisplayKind::Headless}, {"sdl", false, DisplayKind::Sdl},
      {"SDL", true, std::nullopt},             {"sdl ", true, std::nullopt},
      {"x11", true, std::nullopt},
  };
  for (const ChoiceCase& c : cases) {
    EXPECT_EQ(Display::Choose(c.setting, c.hostHasDisplay), c.expected)
        << (c.setting != nullptr ? c.setting : "(unset)") << " with host display " << c.hostHasDisplay;
  }
}

}  // namespace
