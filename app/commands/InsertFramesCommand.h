// Animation > Insert Frames: the Insert Frames dialog, then empty frames or
// copies of the current frame before or after it.
#pragma once

#include <cstdint>

#include "app/dialogs/commands/CommandRecords.h"

// Code 266 inserts empty frames, 267 copies of the current frame.
struct InsertFramesCall {
  int32_t code = 0;
  uint32_t count = 0;
  uint32_t position = 0;
  int64_t delayNs = 0;
};
InsertFramesCall InsertFramesCallOf(const InsertFramesRecord& record, uint32_t currentFrame);

class AnimFrame;
void OnInsertFrames(AnimFrame& frame);
