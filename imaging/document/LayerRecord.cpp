/*
 * Changes a layer's visibility and name and restores its default flags and blend.
 */
#include "imaging/document/LayerRecord.h"

#include <cstring>

void LayerRecord::SetVisible(bool on) {
  if (flags & (kLayerHiddenByExclusive | kLayerExclusive)) {
    return;
  }
  flags = on ? (flags | kLayerVisible) : (flags & ~kLayerVisible);
}

void LayerRecord::SetName(const char* text) {
  std::strncpy(name, text, kNameSize - 1);
  // strncpy adds no terminator when the text has 39 characters or more.
  name[kNameSize - 1] = '\0';
}

// The name is kept.
void LayerRecord::Reset() {
  flags = kLayerVisible;
  blend = BlendDesc();
  blend.mode = kBlendNormal;
  blend.opacity16 = 0xFFFF;
  blend.opacity8 = 0xFF;
}
