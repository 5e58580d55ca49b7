/*
 * Creates, finds and releases the device contexts behind HDC handles, and works out which pixels
 * each may touch. A new DC gets the stock pen, brush and font before its handle enters the shared
 * table. Drawing then asks for the target surface and the clip, which is cached and rebuilt only
 * when one of its inputs has changed.
 */
#include "gdi/DeviceContext.h"

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/GdiObject.h"
#include "gdi/Pen.h"
#include "gdi/StockObjects.h"

namespace platform {

namespace {

void SelectDefaults(DcState& state) {
  state.penHandle = HPEN(StockObject(BLACK_PEN));
  state.pen = FindGdiObject<Pen>(state.penHandle);
  state.brushHandle = HBRUSH(StockObject(WHITE_BRUSH));
  state.brush = FindGdiObject<Brush>(state.brushHandle);
  state.fontHandle = HFONT(StockObject(SYSTEM_FONT));
  state.font = FindGdiObject<Font>(state.fontHandle);
}

}  // namespace

HDC DeviceContext::CreateForSurface(std::shared_ptr<Surface> surface, POINT origin, const Region& visible) {
  auto dc = std::make_shared<DeviceContext>();
  dc->surface_ = std::move(surface);
  dc->origin_ = origin;
  dc->visible_ = visible;
  SelectDefaults(dc->state);
  return HDC(DeviceContextTable().Insert(std::move(dc)));
}

HDC DeviceContext::CreateMemory() {
  auto dc = std::make_shared<DeviceContext>();
  dc->memory_ = true;
  SelectDefaults(dc->state);
  dc->state.bitmapHandle = DefaultBitmap();
  dc->state.bitmap = FindGdiObject<Bitmap>(dc->state.bitmapHandle);
  return HDC(DeviceContextTable().Insert(std::move(dc)));
}

std::shared_ptr<DeviceContext> DeviceContext::Find(HDC dc) { return DeviceContextTable().FindAs<DeviceContext>(dc.raw()); }

// Find comes first, so a handle that does not resolve to a DC leaves the table untouched.
bool DeviceContext::Release(HDC dc) {
  if (!Find(dc)) return false;
  return DeviceContextTable().Remove(dc.raw()) != nullptr;
}

// The pointer is borrowed: the DC's own surface or its selected bitmap keeps the pixels alive.
Surface* DeviceContext::Target() {
  if (memory_) return state.bitmap ? &state.bitmap->Pixels() : nullptr;
  return surface_.get();
}

bool DeviceContext::TargetIsMonochrome() const { return memory_ && state.bitmap && state.bitmap->IsMonochrome(); }

Region DeviceContext::EffectiveClip() {
  std::shared_ptr<const Region> clip = SharedClip();
  return clip ? *clip : Region();
}

std::shared_ptr<const Region> DeviceContext::SharedClip() {
  Surface* target = Target();
  if (target == nullptr) return nullptr;
  const RECT bounds = target->Bounds();
  ClipParts& parts = clipParts_;
  // Inputs that cannot affect the result are left out: a memory DC ignores the visible region, and
  // without a selected clip the origin does not matter.
  const bool same = clip_ != nullptr && parts.target == target && parts.bounds.left == bounds.left &&
                    parts.bounds.top == bounds.top && parts.bounds.right == bounds.right &&
                    parts.bounds.bottom == bounds.bottom && parts.hasClip == state.hasClip &&
                    (memory_ || parts.visible == visible_) &&
                    (!state.hasClip || (parts.origin.x == origin_.x && parts.origin.y == origin_.y &&
                                        parts.selected == state.clip));
  if (same) return clip_;
  Region clip(bounds);
  if (!memory_) clip = Region::Combine(clip, visible_, RGN_AND);
  if (state.hasClip) {
    // The shift is made on a copy, because state.clip must stay in DC coordinates. With origin
    // (100, 50), a clip of (0, 0)-(10, 10) becomes (100, 50)-(110, 60).
    Region selected = state.clip;
    selected.Offset(origin_.x, origin_.y);
    clip = Region::Combine(clip, selected, RGN_AND);
  }
  parts.target = target;
  parts.bounds = bounds;
  parts.origin = origin_;
  parts.hasClip = state.hasClip;
  if (!memory_) parts.visible = visible_;
  if (state.hasClip) parts.selected = state.clip;
  // A new region replaces the old one, so a caller still holding the earlier pointer sees no
  // change.
  clip_ = std::make_shared<const Region>(std::move(clip));
  return clip_;
}

}  // namespace platform
