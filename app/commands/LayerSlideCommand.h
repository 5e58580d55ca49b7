// Animation > Slide Layers: the Slide Layers dialog, then the chosen layers'
// frames moved left or right by the chosen number of frames.
#pragma once

#include <cstdint>

#include "app/dialogs/commands/CommandRecords.h"
#include "imaging/document/FrameLayerSelection.h"

// Minus the left amount, plus the right amount, 0 for another direction.
int32_t SlideOffsetOf(const LayerSlideRecord& record);

// The captured selection's frames with the record's layers: 0 the current
// layer, 1 the captured layers, 2 every layer (the current one kept).
void SlideSelection(uint32_t layers, const FrameLayerSelection& captured, uint32_t layerCount,
                    FrameLayerSelection& selection);

class AnimFrame;
void OnSlideLayers(AnimFrame& frame);
