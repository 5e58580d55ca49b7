// The pieces both GIF writers share: block bytes, colour tables, the row
// order of interlaced images and the LZW image data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com.h"

struct GifPalette {
  uint32_t entries[256] = {};
  uint32_t count = 0;
  // The first entry whose four bytes are all 0, or -1.
  int32_t transparent = -1;
  uint32_t bits = 2;
};

uint32_t GifBitsForColors(uint32_t colors);
// Appends by resize and copy: a range insert would export library template code from the module.
void GifPutBytes(std::vector<uint8_t>& out, const void* bytes, size_t count);
void GifPut16(std::vector<uint8_t>& out, uint32_t value);
void GifPutScreen(std::vector<uint8_t>& out, const char* signature, uint32_t width, uint32_t height,
                  uint32_t bits, bool globalTable);
// 2^bits RGB triplets; entries past the palette's count are black.
void GifPutColorTable(std::vector<uint8_t>& out, const GifPalette& palette);
void GifPutImageDescriptor(std::vector<uint8_t>& out, uint32_t left, uint32_t top, uint32_t width,
                           uint32_t height, bool interlaced, const GifPalette* localTable);
// Code-size byte, the coded sub-blocks of the top-down rows and the
// terminator; E_OUTOFMEMORY when the coder cannot work.
// alternates, when given, are other indices showing the same (see
// GifLzwEncoder::Encode).
HRESULT GifPutImageData(std::vector<uint8_t>& out, const uint8_t* rows, uint32_t width, uint32_t height,
                        uint32_t bits, bool interlaced, const uint8_t* alternates = nullptr);
