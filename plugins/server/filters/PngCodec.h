// The libpng calls of the PNG filters. libpng reports errors by a long
// jump, so these functions keep no object with a destructor in their frames.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/types.h"

struct PngHeader;
class IProgressSink;
class IDocumentSource;

// Reads the chunks before the image data; false for a file that is not a
// PNG or whose header is damaged or beyond the host's limits.
bool ReadPngHeader(FILE* stream, PngHeader* header);

// Reads the whole image from the file's start into rows bottom row first,
// each stride bytes apart. E_FAIL on a library error or when cancelled.
HRESULT ReadPngRows(FILE* stream, const PngHeader* header, bool applyGamma, uint8_t* pixels, uint32_t stride,
                    IProgressSink* progress);

struct PngWriteRequest {
  uint32_t width;
  uint32_t height;
  int32_t bitDepth;
  int32_t colorType;
  bool interlaced;
  uint32_t xPerMetre;
  uint32_t yPerMetre;
  // Palette types only: entries of blue, green, red, alpha.
  const uint32_t* palette;
  uint32_t paletteCount;
  // Rows bottom row first.
  const uint8_t* pixels;
  uint32_t stride;
};

// S_OK, E_FAIL on a library error, or the source's failing progress answer.
HRESULT WritePngImage(FILE* stream, const PngWriteRequest* request, IDocumentSource* source);
