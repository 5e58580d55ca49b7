// One cell of the reel: a frame of the document, its picture and the
// bookkeeping of the thumbnail work for it.
#pragma once

#include <cstdint>

#include "framework/controls/lists/PUISelItem.h"
#include "views/render/FrameComposer.h"

class ReelFrameItem : public PUISelItem {
 public:
  bool HasPicture() const { return !picture.pixels.empty(); }
  void FreePicture() { picture = ComposedImage{}; }

  uint32_t frame = 0;
  ComposedImage picture;
  uint32_t id = 0;
  bool inFlight = false;
  bool stale = true;
  // Nonzero while the last planning or trimming pass wanted the picture.
  uint32_t keep = 0;
};
