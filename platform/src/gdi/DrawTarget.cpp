#include "gdi/DrawTarget.h"

#include "gdi/Bitmap.h"

namespace platform {

DrawTarget::DrawTarget(DeviceContext& dc, bool writes) : dc_(dc), writes_(writes), origin_(dc.Origin()) {
  surface_ = dc.Target();
  if (surface_ == nullptr) return;
  bitmap_ = dc.TargetBitmap();
  monochrome_ = dc.TargetIsMonochrome();
  if (bitmap_ != nullptr) bitmap_->Load();
  Region clip = dc.EffectiveClip();
  clip_ = clip.Rects();
  box_ = clip.Box();
}

DrawTarget::~DrawTarget() {
  if (!writes_) return;
  if (bitmap_ != nullptr) bitmap_->Store();
  // The clip box bounds whatever the operation touched.
  if (surface_ != nullptr) surface_->NoteChanged(box_);
}

bool DrawTarget::Visible(int32_t x, int32_t y) const {
  for (const RECT& r : clip_) {
    if (r.top > y) break;
    if (y < r.bottom && x >= r.left && x < r.right) return true;
  }
  return false;
}

}  // namespace platform
