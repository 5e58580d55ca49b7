// Change Frame Delays and Change Frame Name: dialogs whose record says which
// frames the change is for, then the change of those frames; and Advanced
// Frame Selection, whose record says which frames the reel selects.
#pragma once

#include <cstdint>

#include "app/dialogs/commands/CommandRecords.h"
#include "imaging/document/FrameLayerSelection.h"

// Scope 0 the selection's current frame, made current; 1 the selected
// frames; 2 every frame of the document.
void ScopedFrames(uint32_t scope, const FrameLayerSelection& selected, uint32_t frameCount,
                  FrameLayerSelection& frames);

// Codes 274 to 277 by the record's mode, with the delay or factor it goes
// with; code 0 for an unknown mode, which changes nothing.
struct FrameDelayCall {
  int32_t code = 0;
  int64_t delayNs = 0;
  double factor = 0;
};
FrameDelayCall FrameDelayCallOf(const FrameDelayRecord& record);

class AnimFrame;
void OnChangeFrameDelays(AnimFrame& frame);
void OnChangeFrameName(AnimFrame& frame);
// Advanced Frame Selection: the reel selects frames by the dialog's pattern.
void OnAdvancedFrameSelection(AnimFrame& frame);
