// What a document tells its windows to redraw: the three masks of the
// window's update, for the whole document, one frame, a list of frames or
// every frame from one on. Lives on the sender's stack.
#pragma once

#include <cstdint>

#include "imaging/document/FrameLayerSelection.h"

struct DocHint {
  static constexpr uint32_t kWholeDocument = 0;
  static constexpr uint32_t kOneFrame = 1;
  static constexpr uint32_t kFrameList = 2;
  static constexpr uint32_t kFramesFrom = 3;

  uint32_t kind = kWholeDocument;
  uint32_t changed = 0;  // what to recompute
  uint32_t invalid = 0;  // what to invalidate
  uint32_t now = 0;      // what to repaint at once
  uint32_t frame = 0;    // of kOneFrame, the first of kFramesFrom
  FrameLayerSelection selection;  // the frames of kFrameList
};
