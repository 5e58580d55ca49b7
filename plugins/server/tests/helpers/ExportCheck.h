// Exporting a MemorySource through a writer, and the RGBA that the file
// should decode to.
#pragma once

#include <string>
#include <vector>

#include "plugins/server/tests/helpers/ImportedImage.h"
#include "plugins/server/tests/helpers/MemorySource.h"

// A one-frame, one-layer source of the format with seeded pixels; palette
// formats get a palette of 2^bits distinct colours.
MemorySource SeededSource(uint32_t format, uint32_t width, uint32_t height, bool opaque);
// The top-down RGBA the source's cell of that format shows.
std::vector<uint8_t> SourceRgba(const MemorySource& source, uint32_t format);
// Sets parameter 0 and the filter's own parameter 8, then Open, Write, Close.
HRESULT ExportTo(IExportWriter* writer, MemorySource& source, const std::string& path, uint32_t format,
                 int32_t ownParam);
// ffmpeg's decode of a file as top-down RGBA; empty on failure.
std::vector<uint8_t> FfmpegRgba(const std::string& path);
