// The pixels of the desktop: every window DC draws into this one surface,
// and display back ends show it.
#pragma once

#include <memory>

#include "gdi/ChangedArea.h"
#include "gdi/Surface.h"

namespace platform {

class DesktopSurface {
 public:
  // Made on first use (and again after a resize) at the desktop window's
  // size, filled with the desktop background.
  static std::shared_ptr<Surface> Get();
  // From now on the surface notes what drawing changes there, for a display
  // that shows only what changed. All of it counts as changed at first and
  // after every resize.
  static std::shared_ptr<ChangedArea> TrackChanges();
};

}  // namespace platform
