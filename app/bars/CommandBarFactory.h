// Makes the main frame's bars whose buttons come from elsewhere: the
// plug-in toolbars and the recent filters of the plug-in dialogs, and the
// Current Colors bar of the tool panels. Each registers for its kinds.
#pragma once

#include <memory>

#include "framework/core/mdi/DockHost.h"
#include "views/frame/CommandBarDescription.h"

class CommandBarFactory {
 public:
  // A bar in the frame's docking system, made as described; null when it
  // cannot be made.
  virtual std::unique_ptr<IDockWin> CreateBar(CommandBarKind kind, const CommandBarDescription& description) = 0;

 protected:
  ~CommandBarFactory() = default;
};
