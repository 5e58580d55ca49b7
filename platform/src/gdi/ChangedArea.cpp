/*
 * Merges changed rectangles into one region under a lock; taking them also empties it within that
 * lock, so no concurrent addition is lost.
 */
#include "gdi/ChangedArea.h"

#include "platform/gdi.h"

namespace platform {

void ChangedArea::Add(const RECT& rect) {
  if (RectEmpty(rect)) return;
  std::lock_guard lock(mutex_);
  changed_ = Region::Combine(changed_, Region(rect), RGN_OR);
}

std::vector<RECT> ChangedArea::Take() {
  std::lock_guard lock(mutex_);
  std::vector<RECT> rects = changed_.Rects();
  changed_ = Region();
  return rects;
}

}  // namespace platform
