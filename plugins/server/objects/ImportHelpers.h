// What several import filters fill alike: the colour-reduction values that
// describe a file's format, the tail of the image information, and the
// layer of a format that has no layers.
#pragma once

#include <cstdint>

#include "pluginhost/contract/DocumentInfo.h"
#include "pluginhost/contract/ParamValue.h"

// ImageInfo flag: the host stores the cells with alpha set, whatever the file holds.
constexpr uint32_t kImageInfoOpaque = 0x10;
// The host refuses larger images and any layer count outside 1 to 100;
// readers check declared sides against it before allocating anything.
constexpr uint32_t kMaxImageSide = 10000;
constexpr uint32_t kMaxImageLayers = 100;

void SetReductionParams(ParamValue* values, uint32_t format);
void FinishImageInfo(ImageInfo& info, uint32_t width, uint32_t height, uint32_t format, uint32_t paletteEntries,
                     uint32_t xDpi, uint32_t yDpi);
void DefaultLayerInfo(LayerInfo& info);
// Pixels per metre to dots per inch, rounded: 2834 and 2835 are both 72.
uint32_t DpiFromPixelsPerMetre(int64_t perMetre);
