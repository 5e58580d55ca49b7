/*
 * Turns a mouse drag into a shape's width, height, centre and rotation, and draws the shape from
 * those values. Press, move and release each call ToolBase first, then filter the keys through
 * EffectiveKeys and let UpdateGeometry rewrite the parameters. The rubber band and the final
 * stroke both go through BuildShapePath to the derived tool's Outline, so they show the same
 * figure. The press sets the anchor, the latches and the saved values that later moves and the
 * release depend on.
 */
#include "plugins/tools/ShapeTool.h"

#include <cmath>
#include <cstdlib>

#include "plugins/server/base/PublishedSettings.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/ToolParams.h"
#include "plugins/tools/ToolStatus.h"

namespace {

// 4000 pixels in 18.14: 4000 * 16384.
constexpr int32_t kShapeLimit = 65536000;
constexpr uint32_t kFlagCancelled = 0x10000;

struct ShapeKeys {
  uint32_t move, rotate, center;
};

ShapeKeys CurrentShapeKeys() {
  const MainPluginsSettings& settings = CurrentServerSettings();
  return {settings.shapeMove, settings.shapeRotate, settings.shapeCenter};
}

double Trunc(double value) { return std::trunc(value); }

}  // namespace

void ShapeTool::InitShapeParams(ParamValue* params) {
  // The default shape is 50 pixels wide and 50 high (819200 / 16384), with a negative height, as
  // if dragged upwards.
  FillInt(params[0], 819200, -kShapeLimit, kShapeLimit, 1);
  FillInt(params[1], -819200, -kShapeLimit, kShapeLimit, 1);
  FillInt(params[2], 0, -kShapeLimit, kShapeLimit, 1);
  FillInt(params[3], 0, -kShapeLimit, kShapeLimit, 0);
  if (params[4].type == kParamNone) SetDouble(params[4], 0.0, 0.0, 360.0);
}

HRESULT ShapeTool::BuildShapePath(IHostServices* services, const ParamValue* params, PathHandle* path) {
  const int64_t w = IntOf(params[0]), h = IntOf(params[1]);
  // The second corner is the first plus the whole size, so an odd size loses nothing to the
  // halving: width 5 around centre 10 runs from 8 to 13. A negative size puts the second corner
  // left of or above the first.
  const ShapeCorner p0{IntOf(params[2]) - w / 2, IntOf(params[3]) - h / 2};
  return Outline(services, path, p0, {p0.x + w, p0.y + h}, params, false);
}

HRESULT ShapeTool::BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* box) {
  if (surface == nullptr || box == nullptr) return E_INVALIDARG;
  constexpr int64_t kMargin = 81920;
  // The y corners run from bottom to top, which gives the negative height that the default shape
  // also has.
  return Outline(ServicesOf(surface), &path, {kMargin, box->cy - kMargin}, {box->cx - kMargin, kMargin}, params(),
                 true);
}

void ShapeTool::CopyShape(ParamValue* to, const ParamValue* from) {
  for (int n = 0; n < kShapeParamCount; ++n) to[n].Assign(from[n]);
}

// A key held when the latch was set is hidden until an event arrives without it; after that it
// works normally. The tests read the original flags, so hiding one key does not affect the check
// of the other even if their masks share bits.
uint32_t ShapeTool::EffectiveKeys(uint32_t flags) {
  const ShapeKeys keys = CurrentShapeKeys();
  uint32_t result = flags;
  for (uint32_t mask : {keys.rotate, keys.center}) {
    if (mask == 0) continue;
    if (HasKeys(flags, mask)) {
      if (HasKeys(latchedKeys_, mask)) result &= ~mask;
    } else {
      latchedKeys_ &= ~mask;
    }
  }
  return result;
}

// Move is tested first, then rotate, then center, so the earlier one wins when several are held.
// Every branch keeps start_ at the corner opposite the pointer, so that letting go of a key
// continues as a plain drag without a jump.
void ShapeTool::UpdateGeometry(ParamValue* params, int32_t x, int32_t y, uint32_t keys) {
  const ShapeKeys masks = CurrentShapeKeys();
  const double px = x, py = y;
  double w = IntOf(params[0]), h = IntOf(params[1]);
  const double cx = IntOf(params[2]), cy = IntOf(params[3]);
  const double r = DoubleOf(params[4]);
  if (HasKeys(keys, masks.move)) {
    const double t = r * kDegreesToRadians;
    const double c = std::cos(t), s = std::sin(t);
    // Size and rotation stay; the centre is set half the turned diagonal back from the pointer.
    // Unrotated, with size 100 by 40 and the pointer at (300, 200), the centre becomes (250, 180)
    // and start_ (200, 160).
    StoreInt(params[2], ClampToInt32(px - Trunc(Trunc(w * c - h * s) * 0.5)), -kShapeLimit, kShapeLimit);
    StoreInt(params[3], ClampToInt32(py - Trunc(Trunc(h * c + w * s) * 0.5)), -kShapeLimit, kShapeLimit);
    const double u = px * std::cos(-t) - py * std::sin(-t);
    const double v = py * std::cos(-t) + px * std::sin(-t);
    start_ = {ClampToInt32((u - w) * c - (v - h) * s), ClampToInt32((u - w) * s + (v - h) * c)};
    RefreshPage();
    return;
  }
  if (HasKeys(keys, masks.rotate)) {
    // The snapshot is taken only as the key goes down. Scaling from it rather than from the
    // current values keeps the size from compounding with every move.
    if (!HasKeys(lastKeys_, masks.rotate)) CopyShape(rotateBase_, params);
    const int32_t bw = IntOf(rotateBase_[0]), bh = IntOf(rotateBase_[1]);
    const double hw = bw / 2, hh = bh / 2;
    const double dx = px - cx, dy = py - cy;
    // The turn is measured from the base shape's own diagonal, so the dragged corner follows the
    // pointer. The size scales with the distance: a 60 by 80 base has a half diagonal of 50, and a
    // pointer 100 from the centre makes it 120 by 160.
    const double angle = std::atan2(dy, dx) - std::atan2(hh, hw);
    const double r0 = std::sqrt(hw * hw + hh * hh);
    const double r1 = std::sqrt(dx * dx + dy * dy);
    int32_t nw = kFixedOne, nh = kFixedOne;
    // A base without size has no diagonal to divide by; the shape then becomes one pixel each way.
    if (r0 > 1e-6) {
      nw = ClampToInt32(bw * r1 / r0);
      nh = ClampToInt32(bh * r1 / r0);
    }
    StoreInt(params[0], nw, -kShapeLimit, kShapeLimit);
    StoreInt(params[1], nh, -kShapeLimit, kShapeLimit);
    double degrees = angle * kRadiansToDegrees;
    if (degrees < 0) degrees += 360.0;
    SetDouble(params[4], degrees, -360.0, 360.0);
    // Half a turn further on lies the corner opposite the dragged one.
    const double f = (degrees + 180.0) * kDegreesToRadians;
    const double a = nw - nw / 2, b = nh - nh / 2;
    start_ = {ClampToInt32(cx + a * std::cos(f) - b * std::sin(f)), ClampToInt32(cy + a * std::sin(f) + b * std::cos(f))};
    RefreshPage();
    return;
  }
  // Turning the pointer's offset back by the rotation gives it along the shape's own axes, where
  // it can be read as width and height.
  const double s = -r * kDegreesToRadians;
  if (HasKeys(keys, masks.center)) {
    const double dx = px - cx, dy = py - cy;
    const double u = dx * std::cos(s) - dy * std::sin(s);
    const double v = dy * std::cos(s) + dx * std::sin(s);
    const double t = r * kDegreesToRadians;
    // The anchor is the pointer mirrored through the fixed centre: unrotated, centre 100 and
    // pointer 130 give anchor 70 and width 60.
    start_ = {ClampToInt32(cx - (u * std::cos(t) - v * std::sin(t))), ClampToInt32(cy - (u * std::sin(t) + v * std::cos(t)))};
    w = Trunc(2 * u);
    h = Trunc(2 * v);
  } else {
    // At a rotation of 90 degrees, a drag from (0, 0) to (0, 100) gives width 100, height 0 and
    // centre (0, 50).
    const double dx = px - start_.x, dy = py - start_.y;
    const double u = dx * std::cos(s) - dy * std::sin(s);
    const double v = dy * std::cos(s) + dx * std::sin(s);
    w = Trunc(u);
    h = Trunc(v);
    // The difference is taken in 64 bits because two i32 coordinates can lie further apart than an
    // i32 holds.
    StoreInt(params[2], ClampToInt32(start_.x + (int64_t{x} - start_.x) / 2), -kShapeLimit, kShapeLimit);
    StoreInt(params[3], ClampToInt32(start_.y + (int64_t{y} - start_.y) / 2), -kShapeLimit, kShapeLimit);
  }
  StoreInt(params[0], ClampToInt32(w), -kShapeLimit, kShapeLimit);
  StoreInt(params[1], ClampToInt32(h), -kShapeLimit, kShapeLimit);
  RefreshPage();
}

HRESULT ShapeTool::ShowShape(IDrawSurface* surface, ICanvasView* view) {
  IHostServices* services = ServicesOf(surface);
  if (services == nullptr) return E_INVALIDARG;
  PathHandle path = nullptr;
  HRESULT hr = services->CreatePath(&path);
  if (FAILED(hr)) return hr;
  hr = BuildShapePath(services, params(), &path);
  if (SUCCEEDED(hr) && view) view->AddOverlay(&path);
  services->DeletePath(&path);
  return hr;
}

HRESULT ShapeTool::MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                             uint32_t flags) {
  const HRESULT base = ToolBase::MouseDown(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  const ShapeKeys masks = CurrentShapeKeys();
  ParamValue* values = params();
  start_ = PixelCentre(*point);
  // With a center or rotate key configured, bit 0, the left button in the Windows mouse flags, is
  // kept out of the key comparison.
  const uint32_t buttonMask = (masks.center != 0 || masks.rotate != 0) ? ~1u : ~0u;
  lastKeys_ = flags & buttonMask;
  const bool selection = IsSelectionMode();
  // In selection mode the keys already down at the press are latched, so they do not also centre
  // or rotate the new shape.
  latchedKeys_ = selection ? flags : 0;
  InitShapeParams(values);
  // Taken after the defaults are filled in and before the press changes anything; MouseUp restores
  // the rotation from it.
  CopyShape(pressParams_, values);
  // Pressing with the move key held starts at the rotation the previous drag ended with.
  if (HasKeys(flags, masks.move)) SetDouble(values[4], lastRotation_, 0.0, 360.0);
  if (HasKeys(flags, masks.rotate) && !selection) {
    StoreInt(values[0], kFixedOne, -kShapeLimit, kShapeLimit);
    StoreInt(values[1], kFixedOne, -kShapeLimit, kShapeLimit);
    StoreInt(values[2], start_.x, -kShapeLimit, kShapeLimit);
    StoreInt(values[3], start_.y, -kShapeLimit, kShapeLimit);
    // lastKeys_ already holds the rotate key, so UpdateGeometry will not take its own snapshot;
    // the base has to be set here.
    CopyShape(rotateBase_, values);
  }
  if (HasKeys(flags, masks.center) && !selection) {
    StoreInt(values[2], start_.x, -kShapeLimit, kShapeLimit);
    StoreInt(values[3], start_.y, -kShapeLimit, kShapeLimit);
  }
  const uint32_t keys = EffectiveKeys(flags);
  UpdateGeometry(values, start_.x, start_.y, keys & buttonMask);
  ShowShape(surface, view);
  UpdateStatus(ServicesOf(surface), view, point, aux, keys);
  return S_OK;
}

HRESULT ShapeTool::MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                             uint32_t flags) {
  const HRESULT base = ToolBase::MouseMove(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  const uint32_t keys = EffectiveKeys(flags);
  UpdateGeometry(params(), currentFixed_.x, currentFixed_.y, keys);
  ShowShape(surface, view);
  // Updated only after UpdateGeometry, which compares it with the new keys to notice a fresh press
  // of rotate.
  lastKeys_ = keys;
  UpdateStatus(ServicesOf(surface), view, point, aux, keys);
  return S_OK;
}

HRESULT ShapeTool::MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                           uint32_t flags) {
  const HRESULT base = ToolBase::MouseUp(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  ParamValue* values = params();
  uint32_t keys = flags;
  // A cancelled drag skips the final geometry and the commit, but the rotation below is still
  // remembered and restored.
  if ((flags & kFlagCancelled) == 0) {
    if (view) view->ClearOverlay();
    keys = EffectiveKeys(flags);
    UpdateGeometry(values, endFixed_.x, endFixed_.y, keys);
    RefreshPage();
    if (view) view->SetDocumentModified();
    RECT dirty{0, 0, 0, 0};
    if (surface) surface->CommitToolDrawing(&dirty);
    if (view) view->InvalidateImage(&dirty);
  }
  // The drag's rotation is saved before the parameter returns to its value at the press, so one
  // rotated shape does not change the tool's setting.
  lastRotation_ = DoubleOf(values[4]);
  values[4].Assign(pressParams_[4]);
  RefreshPage();
  lastKeys_ = keys;
  return S_OK;
}

HRESULT ShapeTool::Draw(IDrawSurface* surface, const RECT*) {
  IHostServices* services = ServicesOf(surface);
  if (services == nullptr) return E_INVALIDARG;
  PathHandle path = nullptr;
  HRESULT hr = services->CreatePath(&path);
  if (FAILED(hr)) return hr;
  hr = BuildShapePath(services, params(), &path);
  RECT dirty{0, 0, 0, 0};
  if (SUCCEEDED(hr)) hr = surface->StrokePath(&path, 1, &dirty);
  services->DeletePath(&path);
  // Any success code is reported as plain S_OK.
  return FAILED(hr) ? hr : S_OK;
}

HRESULT ShapeTool::UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT*,
                                uint32_t) {
  if (services == nullptr) return S_OK;
  const ShapeKeys masks = CurrentShapeKeys();
  String name;
  if (GetVariantName(&name) != 0) {
    services->ShowStatusText("");
  } else if (!buttonDown()) {
    String text;
    text.Format(LoadToolString(kStringShapeIdle).c_str(), name, ModifierNames(masks.move));
    if (IsSelectionMode()) AppendSelectionHint(services, text);
    services->ShowStatusText(text.c_str());
  } else {
    String text;
    text.Format(LoadToolString(kStringShapeDrag).c_str(), name, ModifierNames(masks.move),
                ModifierNames(masks.rotate), ModifierNames(masks.center));
    services->ShowStatusText(text.c_str());
  }
  if (buttonDown() && view) {
    const POINT a = DisplayPoint(view, FixedToPixel(start_));
    // The host's second point is in window pixels; the pane counts image pixels.
    const POINT b = DisplayPoint(view, point ? *point : POINT{0, 0});
    const ParamValue* values = params();
    // Counts pixels inclusively: 819200 >> 14 is 50, shown as 51. The added one also keeps h above
    // zero for the ratio below.
    const int w = std::abs(IntOf(values[0]) >> 14) + 1;
    const int h = std::abs(IntOf(values[1]) >> 14) + 1;
    String pane;
    pane.Format(LoadToolString(kStringShapePane).c_str(), static_cast<int>(a.x), static_cast<int>(a.y),
                static_cast<int>(b.x), static_cast<int>(b.y), DoubleOf(values[4]), kDegreeSign, w, h,
                static_cast<double>(w) / h);
    services->SetStatusPaneText(pane.c_str());
  }
  return S_OK;
}
