// A view that plays an animation: a document window's or a preview window's
// view. The windows above this layer implement it.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "imaging/document/DocData.h"

class PlayedView : public RefObject {
 public:
  // The content shown now; null when the view shows none.
  virtual RefPtr<DocData> Content() = 0;
  virtual uint32_t CurrentFrame() = 0;
  // Where Stop and the end of a playback that does not loop return to.
  virtual uint32_t PlayStartFrame() = 0;
  virtual void SetPlayStartFrame(uint32_t frame) = 0;
  virtual uint32_t Loop() = 0;
  virtual void SetLoop(uint32_t loop) = 0;
};

using ImageViewRef = RefPtr<PlayedView>;
