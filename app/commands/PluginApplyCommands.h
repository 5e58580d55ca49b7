// Flip and Mirror: a filter plug-in found by its class, applied without a
// dialog to the frames the editing scope names.
#pragma once

#include "platform/com.h"

class AnimFrame;

// Nothing without an active window or without the plug-in in the catalogue.
void ApplyPluginByClass(AnimFrame& frame, REFCLSID clsid);
void OnEditFlip(AnimFrame& frame);
void OnEditMirror(AnimFrame& frame);
