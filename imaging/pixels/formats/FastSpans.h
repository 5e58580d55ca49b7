// Contiguous conversions of the channel formats written as flat loops over
// bytes and words, so the compiler vectorises them. Each matches its
// per-pixel reference exactly.
#pragma once

#include "imaging/pixels/SpanCompositor.h"

namespace formats {

void FetchBgr24To32(const SpanCompositor& run, void* span);
void FetchBgr24To64(const SpanCompositor& run, void* span);
void StoreBgr24From32(const SpanCompositor& run, const void* span);
void StoreBgr24From64(const SpanCompositor& run, const void* span);

void FetchBgra32To32(const SpanCompositor& run, void* span);
void FetchBgra32To64(const SpanCompositor& run, void* span);
void StoreBgra32From32(const SpanCompositor& run, const void* span);
void StoreBgra32From64(const SpanCompositor& run, const void* span);

void FetchBgra64To32(const SpanCompositor& run, void* span);
void FetchBgra64To64(const SpanCompositor& run, void* span);
void StoreBgra64From32(const SpanCompositor& run, const void* span);
void StoreBgra64From64(const SpanCompositor& run, const void* span);

}  // namespace formats
