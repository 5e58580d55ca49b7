/*
 * Sets up a surface over its own zeroed pixels or over memory of the caller, and passes changed
 * rectangles on when an area is attached.
 */
#include "gdi/Surface.h"

#include "gdi/ChangedArea.h"

namespace platform {

Surface::Surface(int32_t width, int32_t height)
    : width_(width), height_(height), stride_(static_cast<ptrdiff_t>(width) * 4),
      owned_(static_cast<size_t>(width) * static_cast<size_t>(height)) {
  top_ = reinterpret_cast<uint8_t*>(owned_.data());
}

Surface::Surface(int32_t width, int32_t height, void* topRow, ptrdiff_t stride)
    : width_(width), height_(height), stride_(stride), top_(static_cast<uint8_t*>(topRow)) {}

void Surface::NoteChanged(const RECT& rect) {
  // The atomic pointer is loaded once, so the test and the call use the same value.
  if (ChangedArea* area = changed_) area->Add(rect);
}

}  // namespace platform
