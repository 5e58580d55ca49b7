// The records of the operations that change the image's size or its pixel format.
#pragma once

#include <cstdint>

#include "imaging/document/OpParams.h"

class ResizeImageParams : public OpParams {
 public:
  uint32_t width = 0;
  uint32_t height = 0;
  double resolutionX = 0;
  double resolutionY = 0;
  // 0 or 1 as the command gives it.
  uint32_t resampling = 0;
};

// Also Crop to Selection and Crop to Window.
class ImageSizeParams : public OpParams {
 public:
  uint32_t width = 0;
  uint32_t height = 0;
  // Where the old image's top-left corner lies in the new canvas, rows counted from the top.
  int32_t x = 0;
  int32_t y = 0;
  double resolutionX = 0;
  double resolutionY = 0;
};

class ColorDepthParams : public OpParams {
 public:
  // 1: merge all layers before converting.
  uint32_t mergeLayers = 0;
  uint32_t bitsPerPixel = 0;
};
