// What the status bar says while a selection handle is dragged: the keys
// that change the drag, by the handle's kind.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

// The preferences' key masks of the handle drags.
struct HintModifiers {
  uint32_t resizeAroundCentre = 4;
  uint32_t nonProportional = 8;
  uint32_t constrainRotation = 4;
  uint32_t skewAroundCentre = 4;
  uint32_t selectionOnly = 0x20;
};

// Resize: around the centre, and for corners without proportions; rotate:
// the constrained angle; skew: around the centre; then always the
// selection-only key. Empty for the centre mark and for no handle.
String FormatHandleHint(uint32_t hit, const HintModifiers& keys);

// What a press would do, for a selection tool over a handle or only over
// the selection's body: the drag and the key that leaves the pixels behind.
// Empty for any other hit.
String FormatGestureHint(uint32_t hit, uint32_t selectionOnly);
