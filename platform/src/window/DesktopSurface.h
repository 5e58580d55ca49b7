// The pixels of the desktop: every window DC draws into this one surface,
// and display back ends show it.
#pragma once

#include <memory>

#include "gdi/Surface.h"

namespace platform {

class DesktopSurface {
 public:
  // Made on first use (and again after a resize) at the desktop window's
  // size, filled with the desktop background.
  static std::shared_ptr<Surface> Get();
};

}  // namespace platform
