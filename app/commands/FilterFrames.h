// The frames a filter or a transition works on, before the window's layers
// complete the selection.
#pragma once

#include <cstdint>

#include "imaging/document/FrameLayerSelection.h"

// Flip, Mirror and any plug-in applied without its dialog: frame 0 of a
// window without a reel; otherwise by the editing scope, 0 the view's
// current frame, 1 the reel's selection, 2 every frame.
struct FilterScope {
  bool hasReel = false;
  uint32_t multiFrameDraw = 0;
  uint32_t viewFrame = 0;
  const FrameLayerSelection* reelSelection = nullptr;
  uint32_t frameCount = 0;
};
Status ChooseFilterFrames(const FilterScope& scope, FrameLayerSelection& frames);

// A transition runs from the first to the last frame of the reel's
// transition range. The range may come from one selected frame that is not
// the reel's focus and may be the last, so the frames are taken from the
// range itself, never from "the frame after" the selected one.
Status ChooseTransitionFrames(uint32_t first, uint32_t last, FrameLayerSelection& frames);
