// The size the desktop starts with: 1280 x 800, or what CORV_DESKTOP_SIZE
// says.
#pragma once

#include "platform/types.h"

namespace platform {

class DesktopSize {
 public:
  // "WIDTHxHEIGHT" with both sides in 1..kMaxDesktopSide; false for anything
  // else.
  static bool Parse(const char* text, SIZE* size);
  // A setting that cannot be read is reported once on stderr and the
  // default is used.
  static SIZE Configured();
};

}  // namespace platform
