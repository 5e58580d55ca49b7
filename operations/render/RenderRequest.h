// One picture to render off the user-interface thread: a canvas area of a
// document window, or a reel thumbnail of one frame. It travels to the render
// thread as one reference carried in a posted thread message.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "operations/base/OpDocument.h"
#include "platform/types.h"

// The view that renders a request into its own target; the document windows
// and the reel above this layer implement it.
class RenderView : public RefObject {
 public:
  // Renders the client area into the target.
  virtual void Render(const RECT& area) = 0;
  // Unites an earlier request's area with this view's area: moved by the
  // scroll difference and clipped at the same zoom, the whole client area at another.
  virtual void MergeArea(RenderView& earlier, const RECT& earlierArea, RECT& area) = 0;
  // Makes the frame current and composes it over the area into the target.
  virtual Status ComposeFrame(uint32_t frame, const RECT& area) = 0;
};

class RenderRequest : public RefObject {
 public:
  HWND window{};
  RECT area{};
  RefPtr<RenderView> view;
  // Whose content the rendering reads, under its lock.
  RefPtr<OpDocument> document;
  // For a thumbnail: the frame shown.
  uint32_t frame = 0;
};
