// What the swatches, colour dialogs and plug-in page frames reach of the
// main frame, through the views' frame interface: its window, its current
// colours, its menu states and its kept tool instances. Without a main frame
// each answers null and these controls work on their own.
#pragma once

#include <cstdint>

#include "framework/core/menus/MenuWalker.h"
#include "platform/types.h"

class CurrentColors;
struct IUnknown;

HWND MainFrameWindow();
CurrentColors* MainFrameColors();
// The kept plug-in instance of a tool slot (0 to 3: tool, outline filter,
// fill filter, brush), without a reference; null when the slot is empty.
IUnknown* MainFrameToolInstance(uint32_t index);

// The main frame's command states, as a menu asks them; no state without a
// main frame.
class MainFrameMenuStates : public MenuStateProvider {
 public:
  int32_t QueryMenuState(uint32_t command, uint32_t queryFlags, LPARAM argument) override;
};
