// The desktop saved as a PNG so anyone can see what it showed: at exit to
// the file CORV_DESKTOP_PNG names, and on request to a new file in the
// working folder. Each says on stderr where it went or why it failed.
#pragma once

namespace platform {

class DesktopSnapshot {
 public:
  // Saved as corvane-desktop-YYYYMMDD-HHMMSS.png, or with -2, -3, ... added
  // where that file exists.
  static void SaveNew();
  // What runs at exit.
  static void SaveAtExit();
};

}  // namespace platform
