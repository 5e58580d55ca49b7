/*
 * Draws a straight line by dragging and keeps two lines in one array of values, the committed one
 * and the working one of the drag. A move works out both ends from the modifier keys, stores them
 * as the working line and shows them as an overlay; the next move takes its shape or midpoint from
 * there. A release stores the committed line first and then asks the surface to commit, because
 * Draw strokes the committed values. Line ends are kept in 18.14 fixed point, while the host's
 * second point is in window pixels.
 */
#include "plugins/tools/LineTool.h"

#include <cmath>
#include <cstdlib>

#include "plugins/server/base/PublishedSettings.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/ToolPage.h"
#include "plugins/tools/ToolParams.h"
#include "plugins/tools/ToolStatus.h"

namespace {

// 4000 pixels in 18.14 fixed point: 4000 * 16384 = 65536000.
constexpr int32_t kLineLimit = 65536000;
constexpr uint32_t kFlagCancelled = 0x10000;

struct LineKeys {
  uint32_t move, boundRotate, center;
  int32_t amount;
};

// Asked for anew in each mouse handler and status update, so none of them works with keys kept
// from an earlier event.
LineKeys CurrentLineKeys() {
  const MainPluginsSettings& settings = CurrentServerSettings();
  return {settings.lineMove, settings.lineBoundRotate, settings.lineCenter,
          static_cast<int32_t>(settings.lineBoundRotateAmount)};
}

// Fills the four committed values and leaves the working line in 4-7 alone.
void FillLineParams(ParamValue* values) {
  for (int n = 0; n < 4; ++n) FillInt(values[n], 0, -kLineLimit, kLineLimit, 0);
}

void StoreLine(ParamValue* values, POINT from, POINT to) {
  StoreInt(values[0], from.x, -kLineLimit, kLineLimit);
  StoreInt(values[1], from.y, -kLineLimit, kLineLimit);
  StoreInt(values[2], to.x, -kLineLimit, kLineLimit);
  StoreInt(values[3], to.y, -kLineLimit, kLineLimit);
}

}  // namespace

const ToolDescriptor BMPDrawLine::kDescriptor = {
    0x300, 3, {21, 22, 23}, 151, {103, 133, 0},
    CursorGroup(111, 111, 148), CursorGroup(112, 130, 137),
    CursorGroup(111, 111, 148), CursorGroup(112, 130, 137),
    2, 1, 4};

ToolPage* BMPDrawLine::MakePage(IHostUI* site) { return MakeNoSettingsPage(site, &FillLineParams); }

// Keeps the length and cuts the angle towards zero, so 35 and -35 degrees with steps of 15 become
// 30 and -30. From (0, 0) to (100, 70) the angle is about 34.99 degrees and the length 122.07; the
// cut angle of 30 gives the end (105, 61).
POINT BMPDrawLine::ConstrainEnd(POINT start, POINT target, int32_t amount) {
  if (amount <= 0) return target;
  const double dx = static_cast<double>(target.x) - start.x;
  const double dy = static_cast<double>(target.y) - start.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double angle = std::atan2(dy, dx) * kRadiansToDegrees;
  const double snapped = std::trunc(angle / amount) * amount * kDegreesToRadians;
  return {ClampToInt32(start.x + std::trunc(length * std::cos(snapped))),
          ClampToInt32(start.y + std::trunc(length * std::sin(snapped)))};
}

// Gives the start that keeps the working line's midpoint when its end goes to through. A working
// line (0, 0)-(100, 40) has its middle at (50, 20), so an end at (120, 50) needs the start (-20,
// -10). The sums are 64 bits wide because doubling the midpoint can leave the int32 range before
// the clamp.
POINT BMPDrawLine::WorkingMidpointMirror(POINT through) const {
  const int64_t x0 = IntOf(values_[4]), y0 = IntOf(values_[5]);
  const int64_t x1 = IntOf(values_[6]), y1 = IntOf(values_[7]);
  const int64_t mx = x0 + (x1 - x0) / 2, my = y0 + (y1 - y0) / 2;
  return {ClampToInt32(2 * mx - through.x), ClampToInt32(2 * my - through.y)};
}

void BMPDrawLine::ShowLine(IDrawSurface* surface, ICanvasView* view, POINT from, POINT to) {
  IHostServices* services = ServicesOf(surface);
  if (services == nullptr || view == nullptr) return;
  PathHandle path = nullptr;
  // From here on the path has to be deleted, whether or not the line could be added to it.
  if (FAILED(services->CreatePath(&path))) return;
  if (SUCCEEDED(services->AddLine(&path, &from, &to))) view->AddOverlay(&path);
  services->DeletePath(&path);
}

HRESULT BMPDrawLine::MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                               uint32_t flags) {
  const HRESULT base = ToolBase::MouseDown(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  const LineKeys keys = CurrentLineKeys();
  // Kept because the move branch shifts startFixed_, while the overlay still has to end at the
  // pressed point.
  const POINT press = startFixed_;
  if (HasKeys(flags, keys.move)) {
    // Hangs the committed line by its end on the pressed point. With (0, 0)-(100, 40) committed
    // and a press at (300, 200), the start becomes (200, 160).
    startFixed_.x = ClampToInt32(int64_t{startFixed_.x} + IntOf(values_[0]) - IntOf(values_[2]));
    startFixed_.y = ClampToInt32(int64_t{startFixed_.y} + IntOf(values_[1]) - IntOf(values_[3]));
  } else {
    StoreLine(values_ + 4, startFixed_, startFixed_);
  }
  ShowLine(surface, view, startFixed_, press);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawLine::MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                               uint32_t flags) {
  const HRESULT base = ToolBase::MouseMove(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  const LineKeys keys = CurrentLineKeys();
  POINT end = currentFixed_;
  // One key acts at a time, in this order: move keeps the working line's shape and carries its end
  // to the pointer, center moves the start opposite the pointer, and boundRotate leaves the start
  // and turns the end.
  if (HasKeys(flags, keys.move)) {
    startFixed_.x = ClampToInt32(int64_t{currentFixed_.x} + IntOf(values_[4]) - IntOf(values_[6]));
    startFixed_.y = ClampToInt32(int64_t{currentFixed_.y} + IntOf(values_[5]) - IntOf(values_[7]));
  } else if (HasKeys(flags, keys.center)) {
    startFixed_ = WorkingMidpointMirror(currentFixed_);
  } else if (HasKeys(flags, keys.boundRotate)) {
    end = ConstrainEnd(startFixed_, currentFixed_, keys.amount);
  }
  // Stored after the branches, which still need the previous working line, and ready for the next
  // move to read.
  StoreLine(values_ + 4, startFixed_, end);
  ShowLine(surface, view, startFixed_, end);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawLine::MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                             uint32_t flags) {
  const HRESULT base = ToolBase::MouseUp(surface, view, point, aux, flags);
  // A cancelled release leaves the committed line and the document untouched.
  if (FAILED(base) || (flags & kFlagCancelled)) return base;
  const LineKeys keys = CurrentLineKeys();
  const POINT from = startFixed_;
  POINT to = endFixed_;
  if (!HasKeys(flags, keys.move) && HasKeys(flags, keys.center)) startFixed_ = WorkingMidpointMirror(endFixed_);
  if (HasKeys(flags, keys.boundRotate)) to = ConstrainEnd(from, to, keys.amount);
  if (view) view->ClearOverlay();
  // Has to come before the commit, since Draw takes its ends from values 0-3.
  StoreLine(values_, from, to);
  if (view) view->SetDocumentModified();
  RECT dirty{0, 0, 0, 0};
  if (surface) surface->CommitToolDrawing(&dirty);
  if (view) view->InvalidateImage(&dirty);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawLine::Draw(IDrawSurface* surface, const RECT*) {
  IHostServices* services = ServicesOf(surface);
  if (services == nullptr) return E_INVALIDARG;
  PathHandle path = nullptr;
  HRESULT hr = services->CreatePath(&path);
  if (FAILED(hr)) return hr;
  const POINT from{IntOf(values_[0]), IntOf(values_[1])};
  const POINT to{IntOf(values_[2]), IntOf(values_[3])};
  hr = services->AddLine(&path, &from, &to);
  RECT dirty{0, 0, 0, 0};
  if (SUCCEEDED(hr)) hr = surface->StrokePath(&path, 0, &dirty);
  services->DeletePath(&path);
  // Success codes other than S_OK are folded into S_OK.
  return FAILED(hr) ? hr : S_OK;
}

HRESULT BMPDrawLine::BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* box) {
  if (surface == nullptr || box == nullptr) return E_INVALIDARG;
  // 81920 is 5 pixels in 18.14, so the sample line runs from the lower left to the upper right
  // with a margin of 5. A box of 32 x 32 pixels gives (5, 27) to (27, 5).
  const POINT from{81920, box->cy - 81920};
  const POINT to{box->cx - 81920, 81920};
  return ServicesOf(surface)->AddLine(&path, &from, &to);
}

HRESULT BMPDrawLine::UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT*,
                                  uint32_t) {
  if (services == nullptr) return S_OK;
  const LineKeys keys = CurrentLineKeys();
  String name;
  if (GetVariantName(&name) != 0) {
    services->ShowStatusText("");
  } else {
    String text;
    if (!buttonDown()) {
      text.Format(LoadToolString(kStringLineIdle).c_str(), name, ModifierNames(keys.move));
      if (IsSelectionMode()) AppendSelectionHint(services, text);
    } else {
      text.Format(LoadToolString(kStringLineDrag).c_str(), name, ModifierNames(keys.move),
                  ModifierNames(keys.boundRotate), ModifierNames(keys.center));
    }
    services->ShowStatusText(text.c_str());
  }
  // The pane is written only during a drag, and its end is the pointer's own pixel even where the
  // line's angle is cut to a step.
  if (buttonDown() && view) {
    const POINT a = DisplayPoint(view, FixedToPixel(startFixed_));
    // The host's second point is in window pixels; the pane counts image pixels.
    const POINT b = DisplayPoint(view, point ? *point : POINT{0, 0});
    const int dx = b.x - a.x, dy = b.y - a.y;
    // Negated because y grows downwards, so an upward drag reads as a positive angle. From (10,
    // 10) to (13, 6) it is about 53.1 degrees, and the size shown is 4 x 5, as both end pixels
    // count.
    double angle = -std::atan2(dy, dx) * kRadiansToDegrees;
    // A level drag to the right reads 0.0, not -0.0.
    if (angle == 0.0) angle = 0.0;
    String pane;
    pane.Format(LoadToolString(kStringLinePane).c_str(), static_cast<int>(a.x), static_cast<int>(a.y),
                static_cast<int>(b.x), static_cast<int>(b.y), angle, kDegreeSign,
                std::abs(dx) + 1, std::abs(dy) + 1);
    services->SetStatusPaneText(pane.c_str());
  }
  return S_OK;
}
