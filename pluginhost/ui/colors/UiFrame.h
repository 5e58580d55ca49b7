// What the swatches, colour dialogs and plug-in page frames need of the main
// frame, which lives in a layer above: its window, its current colours, its
// command states and its kept tool instances. The frame registers itself
// while it exists; without one these controls work on their own.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CurrentColors;
class MenuStateProvider;
struct IUnknown;

class UiFrame {
 public:
  virtual HWND GetFrameWindow() = 0;
  virtual CurrentColors* GetCurrentColors() = 0;
  // The command states of the frame's menus, or null.
  virtual MenuStateProvider* GetMenuStates() = 0;
  // The kept plug-in instance of a tool slot (0 to 3: tool, outline filter,
  // fill filter, brush), without a reference; null when the slot is empty.
  virtual IUnknown* GetToolInstance(uint32_t index) = 0;

 protected:
  ~UiFrame() = default;
};

void SetUiFrame(UiFrame* frame);
// Null while no main frame exists.
UiFrame* GetUiFrame();
