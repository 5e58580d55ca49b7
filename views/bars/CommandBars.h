// The main frame's command bars: eleven toolbars with fixed buttons, the
// two plug-in toolbars, the recent filters and the Current Colors bar, made
// in this order by the frame's factory and kept until the frame releases
// them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/core/mdi/DockHost.h"
#include "views/frame/ViewFrame.h"

constexpr uint32_t kFixedToolbarCount = 11;
constexpr uint32_t kCommandBarCount = kFixedToolbarCount + 4;

// The fixed toolbars in creation order; each description names its buttons.
const std::array<CommandBarDescription, kFixedToolbarCount>& FixedToolbars();

// The bars in creation order; a bar that could not be made stays empty.
struct CommandBars {
  std::array<std::unique_ptr<IDockWin>, kCommandBarCount> bars;
};

void CreateCommandBars(ViewFrame& frame, CommandBars& bars);
void ReleaseCommandBars(CommandBars& bars);
