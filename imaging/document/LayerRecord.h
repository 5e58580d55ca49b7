// The attributes of one layer: name, flags and the blend the compositor
// takes unchanged when the layer is drawn or merged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/pixels/BlendDesc.h"

constexpr uint32_t kLayerMarked = 0x01;
constexpr uint32_t kLayerVisible = 0x10;
constexpr uint32_t kLayerHiddenByExclusive = 0x40;
constexpr uint32_t kLayerExclusive = 0x80;

struct LayerRecord {
  static constexpr size_t kNameSize = 40;

  char name[kNameSize] = {};
  uint32_t flags = 0;
  BlendDesc blend;

  bool IsShown() const {
    return ((flags & kLayerVisible) && !(flags & kLayerHiddenByExclusive)) || (flags & kLayerExclusive);
  }
  // Does nothing while exclusivity decides the layer's visibility.
  void SetVisible(bool on);
  // At most 39 characters, always terminated.
  void SetName(const char* text);
  // A fresh layer: visible, Normal at full opacity, no colour.
  void Reset();
};
static_assert(sizeof(LayerRecord) == 72);
static_assert(offsetof(LayerRecord, flags) == 40);
static_assert(offsetof(LayerRecord, blend) == 44);
