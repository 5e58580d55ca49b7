// The conversion functions between stored rows and spans, one set per pixel
// format and span width, chosen once per operation by the compositor.
#pragma once

#include "imaging/pixels/PixelFormat.h"
#include "imaging/pixels/SpanCompositor.h"

#include <cstdint>

struct SpanConverters {
  SpanFetchFn fetch;
  SpanGatheredFetchFn gather;
  SpanStoreFn store;
  SpanStoreFn maskedStore;
  SpanDitheredStoreFn ditheredStore;  // 32-bit spans; the plain store where there is no palette
};

// Null for a code that is not a pixel format.
const SpanConverters* FindSpanConverters(PixelFormat format, bool wideSpans);
// The plain per-pixel versions that the faster loops must match exactly.
const SpanConverters* FindReferenceSpanConverters(PixelFormat format, bool wideSpans);
