// The compositor's blend operations: one function per BlendMode id and span
// width, chosen once per span operation.
#pragma once

#include "imaging/pixels/SpanCompositor.h"

#include <cstdint>

// Null for an id outside 0..30.
SpanBlendFn BlendOperation(uint32_t mode, bool wideSpans);
