/*
 * Brackets one drawing operation: construction loads the pixels and takes the DC's shared clip,
 * and destruction stores them back and reports the clip box as changed if the operation writes.
 * Without a surface both steps do nothing, so callers test Ok before they draw.
 */
#include "gdi/DrawTarget.h"

#include "gdi/Bitmap.h"

namespace platform {

DrawTarget::DrawTarget(DeviceContext& dc, bool writes) : dc_(dc), writes_(writes), origin_(dc.Origin()) {
  surface_ = dc.Target();
  if (surface_ == nullptr) return;
  bitmap_ = dc.TargetBitmap();
  monochrome_ = dc.TargetIsMonochrome();
  if (bitmap_ != nullptr) bitmap_->Load();
  region_ = dc.SharedClip();
  if (region_ != nullptr) box_ = region_->Box();
}

DrawTarget::~DrawTarget() {
  if (!writes_) return;
  if (bitmap_ != nullptr) bitmap_->Store();
  // The clip box bounds whatever the operation touched.
  if (surface_ != nullptr) surface_->NoteChanged(box_);
}

bool DrawTarget::Visible(int32_t x, int32_t y) const {
  const std::vector<RECT>& clip = Clip();
  // Rectangles are sorted by band, so the first one starting below y ends the search.
  for (auto r = FirstBandBelow(clip, y); r != clip.end() && r->top <= y; ++r) {
    if (x >= r->left && x < r->right) return true;
  }
  return false;
}

const std::vector<RECT>& DrawTarget::NoClip() {
  static const std::vector<RECT> kNone;
  return kNone;
}

}  // namespace platform
