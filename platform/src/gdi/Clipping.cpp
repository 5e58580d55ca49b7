// Region objects and the clip region selected into a DC.
#include "gdi/DeviceContext.h"
#include "gdi/RegionObject.h"

using namespace platform;

namespace {

std::shared_ptr<RegionObject> FindRegion(HRGN handle) { return FindGdiObject<RegionObject>(handle); }

// Swaps reversed edges, so corners may be given in any order: (10, 0, 2, 5) becomes (2, 0, 10, 5).
RECT Ordered(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return RECT{left, top, right, bottom};
}

// The clip a DC answers for when nothing is selected: all of its surface.
Region CurrentClip(DeviceContext& dc) {
  if (dc.state.hasClip) return dc.state.clip;
  Region all = dc.EffectiveClip();
  // EffectiveClip is in surface coordinates, while the stored clip is relative to the DC's origin,
  // so the origin is taken off.
  all.Offset(-dc.Origin().x, -dc.Origin().y);
  return all;
}

int CombineClip(HDC dc, const RECT& rect, int mode) {
  auto context = DeviceContext::Find(dc);
  if (!context) return ERROR;
  DcState& s = context->state;
  // With no clip selected, an intersection is simply the rectangle. Other modes need something to
  // start from and take the whole surface: excluding (0, 0, 100, 10) on a 100 x 100 surface with
  // its origin at 0 leaves (0, 10, 100, 100).
  if (!s.hasClip && mode == RGN_AND) {
    s.clip = Region(rect);
  } else {
    Region base = s.hasClip ? s.clip : CurrentClip(*context);
    s.clip = Region::Combine(base, Region(rect), mode);
  }
  s.hasClip = true;
  // The result describes the effective clip, not just the region stored above.
  return context->EffectiveClip().Complexity();
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return HRGN(InsertGdiObject(std::make_shared<RegionObject>(Region(Ordered(left, top, right, bottom)))));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (rect == nullptr) return HRGN();
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  auto region = FindRegion(handle);
  if (!region) return FALSE;
  region->region = Region(Ordered(left, top, right, bottom));
  return TRUE;
}

// The destination must be an existing region object, whose contents are replaced. It may also be
// one of the sources, because the combined region is complete before it is assigned.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  auto out = FindRegion(destination);
  auto a = FindRegion(source1);
  if (!out || !a) return ERROR;
  // Copying uses only the first source, so it is handled before the second handle is looked up and
  // may be invalid.
  if (mode == RGN_COPY) {
    out->region = a->region;
    return out->region.Complexity();
  }
  auto b = FindRegion(source2);
  if (!b || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
  out->region = Region::Combine(a->region, b->region, mode);
  return out->region.Complexity();
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  auto region = FindRegion(handle);
  if (!region) return ERROR;
  region->region.Offset(dx, dy);
  return region->region.Complexity();
}

int GetRgnBox(HRGN handle, LPRECT rect) {
  auto region = FindRegion(handle);
  if (!region || rect == nullptr) return ERROR;
  *rect = region->region.Box();
  return region->region.Complexity();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  auto region = FindRegion(handle);
  return region && region->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
  auto region = FindRegion(handle);
  return region && rect != nullptr && region->region.Intersects(*rect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN region1, HRGN region2) {
  auto a = FindRegion(region1);
  auto b = FindRegion(region2);
  if (!a || !b) return ERROR;
  return a->region == b->region ? TRUE : FALSE;
}

int SelectClipRgn(HDC dc, HRGN handle) {
  auto context = DeviceContext::Find(dc);
  if (!context) return ERROR;
  DcState& s = context->state;
  // A null handle removes the clip, which differs from selecting an empty region: that keeps
  // hasClip set and lets nothing through.
  if (!handle) {
    s.hasClip = false;
    s.clip = Region();
  } else {
    auto region = FindRegion(handle);
    // An unknown handle fails before the state is touched, so the previous clip stays in force.
    if (!region) return ERROR;
    s.hasClip = true;
    // The region's value is copied, so later changes to the region object do not affect the DC.
    s.clip = region->region;
  }
  return context->EffectiveClip().Complexity();
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return CombineClip(dc, Ordered(left, top, right, bottom), RGN_AND);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return CombineClip(dc, Ordered(left, top, right, bottom), RGN_DIFF);
}

int GetClipBox(HDC dc, LPRECT rect) {
  auto context = DeviceContext::Find(dc);
  if (!context || rect == nullptr) return ERROR;
  Region clip = context->EffectiveClip();
  RECT box = clip.Box();
  // Moves the box from surface to DC coordinates. An empty clip's box is returned unshifted, as it
  // has no position to convert.
  if (!clip.Empty()) {
    box.left -= context->Origin().x;
    box.right -= context->Origin().x;
    box.top -= context->Origin().y;
    box.bottom -= context->Origin().y;
  }
  *rect = box;
  return clip.Complexity();
}

// 1 with the selected clip region copied, 0 when none is selected.
int GetClipRgn(HDC dc, HRGN handle) {
  auto context = DeviceContext::Find(dc);
  auto region = FindRegion(handle);
  if (!context || !region) return -1;
  // Here the caller's region keeps its old contents.
  if (!context->state.hasClip) return 0;
  region->region = context->state.clip;
  return 1;
}
