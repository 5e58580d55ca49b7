// The compositor's blend operations: one function per BlendMode id and span
// width, chosen once per span operation.
#pragma once

#include "imaging/pixels/SpanCompositor.h"

#include <cstdint>

// Null for an id outside 0..30.
SpanBlendFn BlendOperation(uint32_t mode, bool wideSpans);

// True when a source pixel of alpha 0 leaves every 32-bit destination pixel
// as it is under the operation, whatever the opacity and colours.
bool TransparentSourceKeepsDestination(uint32_t mode);
