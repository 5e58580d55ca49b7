/*
 * Turns pointer tracks into stored points and draws them as host paths. MouseDown starts the point
 * list, MouseMove extends it, MouseUp commits the result, and Draw rebuilds a path from the list
 * alone. The closed shape shows its growing outline as a view overlay and reaches the surface only
 * at the end, while the pixel tool commits each new segment as it arrives. In both, the base class
 * handles a mouse event first, since startFixed_ and currentFixed_ are read after that call.
 */
#include "plugins/tools/FreehandTools.h"

#include "plugins/server/base/PublishedSettings.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/ToolPage.h"
#include "plugins/tools/ToolStatus.h"

namespace {

// Set in MouseUp's flags when the stroke is abandoned; neither tool then commits or marks the
// document as modified.
constexpr uint32_t kFlagCancelled = 0x10000;
// Strokes the path without filling it first.
constexpr uint32_t kStrokeOpen = 2;

// The previews' sample figures in 18.14: a closed blob and an open wave.
constexpr POINT kClosedSample[33] = {
    {2239023, 3285191}, {2252800, 3343067}, {2246872, 3403423}, {2217937, 3457893}, {2169535, 3498540},
    {2110300, 3521854}, {2049592, 3530342}, {1993056, 3530752}, {1940656, 3529938}, {1888255, 3530752},
    {1831719, 3530342}, {1771011, 3521854}, {1711776, 3498540}, {1663374, 3457893}, {1634439, 3403423},
    {1628512, 3343067}, {1642288, 3285191}, {1667530, 3234550}, {1695561, 3190558}, {1721770, 3148861},
    {1747580, 3105217}, {1778772, 3059356}, {1821232, 3016441}, {1876639, 2985197}, {1940656, 2973696},
    {2004672, 2985197}, {2060079, 3016441}, {2102539, 3059356}, {2133731, 3105217}, {2159541, 3148861},
    {2185750, 3190558}, {2213781, 3234550}, {2239023, 3285191}};
constexpr POINT kOpenSample[33] = {
    {647168, 4153344},  {670720, 4205607},  {694272, 4253370},  {717824, 4292519},  {741376, 4319682},
    {764928, 4332520},  {788480, 4329928},  {812032, 4312128},  {835584, 4280654},  {859136, 4238216},
    {882688, 4188468},  {906240, 4135696},  {929792, 4084444},  {953344, 4039125},  {976896, 4003643},
    {1000448, 3981052}, {1024000, 3973300}, {1047552, 3981052}, {1071104, 4003643}, {1094656, 4039125},
    {1118208, 4084444}, {1141760, 4135696}, {1165312, 4188468}, {1188864, 4238216}, {1212416, 4280654},
    {1235968, 4312128}, {1259520, 4329928}, {1283072, 4332520}, {1306624, 4319682}, {1330176, 4292519},
    {1353728, 4253370}, {1377280, 4205607}, {1400832, 4153344}};

// Joins the 33 points with 32 lines, each point shifted by offset, and stops at the first line the
// host refuses.
HRESULT AddSample(IHostServices* services, PathHandle* path, const POINT (&sample)[33], POINT offset) {
  HRESULT hr = S_OK;
  for (int n = 1; n < 33 && SUCCEEDED(hr); ++n) {
    const POINT from{sample[n - 1].x + offset.x, sample[n - 1].y + offset.y};
    const POINT to{sample[n].x + offset.x, sample[n].y + offset.y};
    hr = services->AddLine(path, &from, &to);
  }
  return hr;
}

// Gives the point list an empty default, but only while it has no type yet, so points already
// stored are kept.
void FillPointList(ParamValue* values) {
  if (values[0].type != kParamNone) return;
  values[0].SetBytes(nullptr, 0);
  values[0].animatable = 0;
  values[0].enabled = 1;
}

// The surface goes first because it fills in the rectangle that the view then invalidates. Either
// pointer may be null.
void Commit(IDrawSurface* surface, ICanvasView* view) {
  RECT dirty{0, 0, 0, 0};
  if (surface) surface->CommitToolDrawing(&dirty);
  if (view) view->InvalidateImage(&dirty);
}

}  // namespace

// Closed shape

const ToolDescriptor BMPClosedShapeTool::kDescriptor = {
    0x300, 3, {73, 74, 75}, 151, {146, 145, 0},
    CursorGroup(140, 140, 147), CursorGroup(141, 142, 143),
    CursorGroup(140, 140, 147), CursorGroup(141, 142, 143),
    2, 0, 1};

ToolPage* BMPClosedShapeTool::MakePage(IHostUI* site) { return MakeNoSettingsPage(site, &FillPointList); }

HRESULT BMPClosedShapeTool::SetParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  // Comes before the base call because points_ and the base class both work on list_, which is
  // about to take new values.
  points_.Forget();
  return ToolBase::SetParams(values, count, updatePage);
}

// The caller owns the path and deletes it even after a failure, since it may have been created
// before a line failed. With fewer than two points the path stays empty and the result is S_OK.
HRESULT BMPClosedShapeTool::BuildClosedShape(IHostServices* services, PathHandle* path) {
  HRESULT hr = services->CreatePath(path);
  if (FAILED(hr)) return hr;
  const uint32_t count = points_.Count();
  if (count < 2) return S_OK;
  POINT figureStart = points_.At(0);
  POINT cursor = figureStart;
  for (uint32_t n = 1; n < count && SUCCEEDED(hr); ++n) {
    POINT p = points_.At(n);
    // An odd x starts a new figure, so the current one is closed first. With x values 101, 100,
    // 300, 501, 700 the lines run 101 to 100, 100 to 300 and back to 101, then 500 to 700 and,
    // after the loop, back to 500.
    if (p.x & 1) {
      p.x &= ~1;
      hr = services->AddLine(path, &cursor, &figureStart);
      figureStart = cursor = p;
    } else {
      hr = services->AddLine(path, &cursor, &p);
      cursor = p;
    }
  }
  if (SUCCEEDED(hr)) hr = services->AddLine(path, &cursor, &figureStart);
  return hr;
}

void BMPClosedShapeTool::ShowShape(IDrawSurface* surface, ICanvasView* view) {
  IHostServices* services = ServicesOf(surface);
  if (services == nullptr) return;
  PathHandle path = nullptr;
  if (SUCCEEDED(BuildClosedShape(services, &path)) && view) view->AddOverlay(&path);
  // Deleted whether or not the build succeeded; the handle is null only if no path was created.
  if (path) services->DeletePath(&path);
}

HRESULT BMPClosedShapeTool::MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point,
                                      const POINT* aux, uint32_t flags) {
  const HRESULT base = ToolBase::MouseDown(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  const uint32_t noDraw = CurrentServerSettings().closedShapeNoDraw;
  // The odd x can't equal the even x that MouseMove compares, so the first move always counts as a
  // change.
  lastPoint_ = {startFixed_.x | 1, startFixed_.y};
  lastFlags_ = flags;
  // With the no-draw keys held from the start, the pen is up and the next point drawn opens a new
  // figure.
  penDown_ = HasKeys(flags, noDraw) ? 0 : 1;
  // The marked first point is followed by the same spot unmarked, so a click without a move still
  // gives a figure of two points.
  const POINT first[2] = {{startFixed_.x | 1, startFixed_.y}, {startFixed_.x & ~1, startFixed_.y}};
  if (!points_.Assign(first, 2)) return E_OUTOFMEMORY;
  ShowShape(surface, view);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPClosedShapeTool::MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point,
                                      const POINT* aux, uint32_t flags) {
  const HRESULT base = ToolBase::MouseMove(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  // Bit 0 is cleared because the list uses it as the figure mark; the position shifts by at most
  // 1/16384 of a unit.
  const POINT p{currentFixed_.x & ~1, currentFixed_.y};
  // A change of flags counts as well, so pressing or letting go of the no-draw keys works without
  // moving the pointer.
  if (p.x != lastPoint_.x || p.y != lastPoint_.y || flags != lastFlags_) {
    if (!HasKeys(flags, CurrentServerSettings().closedShapeNoDraw)) {
      // After a pause the point is marked as a new figure. If drawing stops at x = 300 and resumes
      // at 500, 501 is stored, and no line joins the two.
      points_.Append({penDown_ ? p.x : p.x | 1, p.y});
      penDown_ = 1;
    } else {
      penDown_ = 0;
    }
    lastFlags_ = flags;
    lastPoint_ = p;
    ShowShape(surface, view);
  }
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPClosedShapeTool::MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point,
                                    const POINT* aux, uint32_t flags) {
  const HRESULT base = ToolBase::MouseUp(surface, view, point, aux, flags);
  // A cancelled stroke leaves before the overlay is cleared here and before anything is committed;
  // the base class's result is passed on.
  if (FAILED(base) || (flags & kFlagCancelled)) return base;
  if (view) {
    // The overlay held only the outline under construction; from here on the committed drawing
    // takes its place.
    view->ClearOverlay();
    view->SetDocumentModified();
  }
  Commit(surface, view);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

// Works from the stored points alone, so it needs no mouse state. A success code other than S_OK
// is turned into S_OK.
HRESULT BMPClosedShapeTool::Draw(IDrawSurface* surface, const RECT*) {
  IHostServices* services = ServicesOf(surface);
  if (services == nullptr) return E_INVALIDARG;
  PathHandle path = nullptr;
  HRESULT hr = BuildClosedShape(services, &path);
  RECT dirty{0, 0, 0, 0};
  if (SUCCEEDED(hr)) hr = surface->StrokePath(&path, 1, &dirty);
  if (path) services->DeletePath(&path);
  return FAILED(hr) ? hr : S_OK;
}

HRESULT BMPClosedShapeTool::BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* box) {
  if (surface == nullptr || box == nullptr) return E_INVALIDARG;
  // Centres the sample: half the spare room minus the sample's own left and top. The width 624288
  // is 2252800 - 1628512, so a box 1048576 wide leaves 212144 on either side.
  const POINT offset{(box->cx - 624288) / 2 - 1628512, (box->cy - 540672) / 2 - 2973696};
  return AddSample(ServicesOf(surface), &path, kClosedSample, offset);
}

HRESULT BMPClosedShapeTool::UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point,
                                         const POINT*, uint32_t) {
  // Without host services there is nowhere to show a text, which is not treated as an error.
  if (services == nullptr) return S_OK;
  String name;
  const bool named = GetVariantName(&name) == 0;
  String text;
  if (buttonDown()) {
    // While dragging, the text also names the modifier keys that lift the pen, taken from the
    // current settings.
    text.Format(LoadToolString(kStringClosedDrag).c_str(), name,
                ModifierNames(CurrentServerSettings().closedShapeNoDraw));
  } else {
    text.Format(LoadToolString(kStringClosedIdle).c_str(), name);
  }
  ShowFreehandStatus(services, view, named, buttonDown(), IsSelectionMode(), text, kStringClosedPane, point);
  return S_OK;
}

// Pixel

const ToolDescriptor BMPDrawPixel::kDescriptor = {
    0x300, 3, {24, 25, 26}, 151, {102, 109, 111},
    CursorGroup(109, 109, 150), CursorGroup(110, 128, 135),
    CursorGroup(109, 109, 150), CursorGroup(110, 128, 135),
    0, 1, 1};

ToolPage* BMPDrawPixel::MakePage(IHostUI* site) { return MakeNoSettingsPage(site, &FillPointList); }

HRESULT BMPDrawPixel::SetParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  points_.Forget();
  return ToolBase::SetParams(values, count, updatePage);
}

HRESULT BMPDrawPixel::MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                                uint32_t flags) {
  const HRESULT base = ToolBase::MouseDown(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  lastPoint_ = startFixed_;
  // Two equal points, because Draw strokes nothing for fewer than two; a plain click thus gives
  // one line of no length.
  const POINT dot[2] = {startFixed_, startFixed_};
  if (!points_.Assign(dot, 2)) return E_OUTOFMEMORY;
  RECT dirty{0, 0, 0, 0};
  if (surface) surface->CommitToolDrawing(&dirty);
  if (view) {
    // The state is read before it is switched off, so that MouseUp can put it back.
    view->GetShowGrabHandles(&savedState_);
    view->SetShowGrabHandles(0);
  }
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawPixel::MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                                uint32_t flags) {
  const HRESULT base = ToolBase::MouseMove(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  if (currentFixed_.x != lastPoint_.x || currentFixed_.y != lastPoint_.y) {
    // The stroke so far steps aside while the host paints the new segment alone.
    const PointList::Detached stroke = points_.Detach();
    const POINT segment[2] = {lastPoint_, currentFixed_};
    // Draw reads points_, so with only these two points in it the commit strokes one segment and
    // not the whole track again.
    const bool painted = points_.Assign(segment, 2);
    if (painted) {
      RECT dirty{0, 0, 0, 0};
      if (surface) surface->CommitToolDrawing(&dirty);
    }
    // Runs even when the segment could not be stored, or the stroke so far would be lost.
    points_.Reattach(stroke);
    // The last point advances only once the new one is painted and kept. Otherwise the next
    // segment starts from the old point and the line has no gap.
    if (painted && points_.Append(currentFixed_)) lastPoint_ = currentFixed_;
  }
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawPixel::MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                              uint32_t flags) {
  const HRESULT base = ToolBase::MouseUp(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  // A cancelled stroke gives the canvas its display state back as well.
  if (flags & kFlagCancelled) {
    if (view) view->SetShowGrabHandles(savedState_);
    return S_OK;
  }
  if (view) view->SetDocumentModified();
  RECT dirty{0, 0, 0, 0};
  // The list holds the full stroke again by now, so this commit draws all of it and not just the
  // last segment.
  if (surface) surface->CommitToolDrawing(&dirty);
  if (view) {
    view->SetShowGrabHandles(savedState_);
    view->InvalidateImage(&dirty);
  }
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawPixel::Draw(IDrawSurface* surface, const RECT*) {
  IHostServices* services = ServicesOf(surface);
  if (services == nullptr) return E_INVALIDARG;
  PathHandle path = nullptr;
  HRESULT hr = services->CreatePath(&path);
  if (FAILED(hr)) return hr;
  const uint32_t count = points_.Count();
  // With n points there are n - 1 lines. An empty or one-point list skips the stroking, deletes
  // the empty path and returns S_OK.
  if (count > 1) {
    for (uint32_t n = 1; n < count && SUCCEEDED(hr); ++n) {
      const POINT from = points_.At(n - 1);
      const POINT to = points_.At(n);
      hr = services->AddLine(&path, &from, &to);
    }
    RECT dirty{0, 0, 0, 0};
    if (SUCCEEDED(hr)) hr = surface->StrokePath(&path, kStrokeOpen, &dirty);
  }
  services->DeletePath(&path);
  return FAILED(hr) ? hr : S_OK;
}

HRESULT BMPDrawPixel::BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* box) {
  if (surface == nullptr || box == nullptr) return E_INVALIDARG;
  // The same centring as for the closed shape; 753664 is the wave's width, 1400832 - 647168.
  const POINT offset{(box->cx - 753664) / 2 - 647168, (box->cy - 360448) / 2 - 3973120};
  return AddSample(ServicesOf(surface), &path, kOpenSample, offset);
}

HRESULT BMPDrawPixel::UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT*,
                                   uint32_t) {
  if (services == nullptr) return S_OK;
  String name;
  const bool named = GetVariantName(&name) == 0;
  String text;
  // Both texts take just the variant name, as this tool has no modifier keys to list.
  text.Format(LoadToolString(buttonDown() ? kStringPixelDrag : kStringPixelIdle).c_str(), name);
  ShowFreehandStatus(services, view, named, buttonDown(), IsSelectionMode(), text, kStringPixelPane, point);
  return S_OK;
}
