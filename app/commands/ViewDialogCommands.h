// View > Grid Settings and Animation > Go To: a command dialog over the
// active window, then the view commands its record asks for.
#pragma once

#include <cstdint>

#include "app/dialogs/commands/CommandRecords.h"

// Code 181's five words: spacing and offset in pixels, then the colour as
// the view keeps it.
struct GridCall {
  uintptr_t spacingX = 0;
  uintptr_t spacingY = 0;
  uintptr_t offsetX = 0;
  uintptr_t offsetY = 0;
  uint32_t color = 0;
};
GridCall GridCallOf(const GridRecord& record);

// Code 221 with the 0-based frame, or 222 with the time.
struct GotoCall {
  int32_t code = 0;
  uint32_t frame = 0;
  int64_t timeNs = 0;
};
GotoCall GotoCallOf(const GotoRecord& record);

class AnimFrame;
void OnGridSettings(AnimFrame& frame);
void OnGoTo(AnimFrame& frame);
