// The records of the operations on layers.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "imaging/document/OpParams.h"

class AddLayerParams : public OpParams {
 public:
  uint32_t position = 0;
  // Handed to the new layer's record.
  uint32_t layerFlag = 0;
  uint32_t count = 0;
  // Written by the executor: 1 when the document was converted to 32 bits first.
  uint32_t converted = 0;
};

class LayerNameParams : public OpParams {
 public:
  String name;
};

class LayerCopyMoveParams : public OpParams {
 public:
  uint32_t target = 0;
  // 0 moves the layers, anything else copies them.
  uint32_t copy = 0;
};

class SlideLayersParams : public OpParams {
 public:
  // In frames.
  int32_t offset = 0;
};

class LayerAttributesParams : public OpParams {
 public:
  static constexpr uint32_t kBlendMode = 0x1;
  static constexpr uint32_t kOpacity = 0x2;
  static constexpr uint32_t kTolerance = 0x4;

  uint32_t changeMask = 0;
  uint32_t blendMode = 0;
  // Both from 0 to 1.
  double opacity = 1;
  double tolerance = 0;
};
