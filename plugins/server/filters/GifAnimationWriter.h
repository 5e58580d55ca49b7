// The GIF89a writer: every frame after the first stored as the smallest
// changed rectangle, under the disposal method of the frame before that
// codes it in the fewest bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "pluginhost/contract/IDocumentSource.h"
#include "plugins/server/filters/GifWriterParts.h"

struct GifAnimationOptions {
  uint32_t colors;
  uint32_t paletteMethod;
  uint32_t alphaMode;
  uint32_t ditherMode;
  double ditherAmount;
  bool palettePerFrame;
  bool interlaced;
  bool loopForever;
  uint32_t plays;
  bool netscape;
};

HRESULT WriteGifAnimation(IDocumentSource* source, const ImageInfo& info, const GifAnimationOptions& options,
                          std::vector<uint8_t>& out);
// One palette request over frames first..last, with its transparent entry and bits.
HRESULT FetchGifPalette(IDocumentSource* source, uint32_t first, uint32_t last, uint32_t colors, uint32_t method,
                        uint32_t alphaMode, GifPalette& palette);
// A frame's merged pixels as 8-bit indices into the palette, top-down and width bytes a row.
HRESULT FetchGifIndices(IDocumentSource* source, uint32_t frame, uint32_t width, uint32_t height, uint32_t dither,
                        double amount, uint32_t alphaMode, GifPalette& palette, std::vector<uint8_t>& rows);
