// The display without output: the desktop lives in memory only, where
// SaveDesktopPng and the tests look at it.
#pragma once

#include "display/DisplayBackend.h"

namespace platform {

class HeadlessDisplay : public DisplayBackend {
 public:
  DWORD Serve() override;
  void FollowCursor() override;
};

}  // namespace platform
