// The main frame's four small button bitmaps, loaded from the program's
// resources with the grey shades mapped to the system's 3-D colours. The
// first is the image of a small 16 x 16 button in a panel.
#pragma once

#include <cstdint>

#include "imaging/base/Status.h"
#include "platform/types.h"

class FrameBitmaps {
 public:
  static constexpr int kCount = 4;
  static constexpr uint16_t kIds[kCount] = {186, 187, 188, 190};

  FrameBitmaps() = default;
  ~FrameBitmaps() { Free(); }
  FrameBitmaps(const FrameBitmaps&) = delete;
  FrameBitmaps& operator=(const FrameBitmaps&) = delete;

  // From the module's resources, in order; 0x40002 at the first that does not load.
  Status Load(HINSTANCE module);
  Status Free();
  // Null outside 0 to 3.
  HBITMAP Get(int index) const;

 private:
  HBITMAP bitmaps_[kCount] = {};
};
