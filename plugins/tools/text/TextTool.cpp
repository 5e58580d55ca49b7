/*
 * Keeps one list of glyph paths through a drag and stores only the drop position. A press lays the
 * text out at the pointer and shows it as overlays, a move with the button down shifts the same
 * paths by the pointer's step, and a release deletes them and, unless cancelled, stores the point
 * and commits. Draw works from the stored values alone and lays the text out again, so it needs
 * nothing from the drag. lastPoint_ links the mouse events, as each step is measured from it.
 */
#include "plugins/tools/text/TextTool.h"

#include "plugins/tools/ToolParams.h"
#include "plugins/tools/ToolStatus.h"
#include "plugins/tools/text/TextLayout.h"
#include "plugins/tools/text/TextParam.h"
#include "plugins/tools/text/TextToolPage.h"

namespace {

constexpr uint32_t kFlagCancelled = 0x10000;
constexpr uint32_t kStringTextIdle = 115;
constexpr uint32_t kStringTextDrag = 116;
constexpr uint32_t kStringTextPane = 117;

}  // namespace

const ToolDescriptor BMPDrawFont::kDescriptor = {
    0x300, 3, {35, 36, 37}, 106, {117, 119, 118},
    CursorGroup(117, 117, 146), CursorGroup(118, 131, 138),
    CursorGroup(117, 117, 146), CursorGroup(118, 131, 138),
    0, 0, 5};

ToolPage* BMPDrawFont::MakePage(IHostUI* site) { return MakeTextToolPage(site); }

HRESULT BMPDrawFont::BuildPaths(IDrawSurface* surface, POINT at) {
  return BuildTextPaths(surface, at, NarrowTextParam(values_[2]), IntOf(values_[3]), &paths_);
}

// Each handle goes back to the host before it leaves the list, since BuildTextPaths leaves the
// deletion to its caller.
void BMPDrawFont::DeletePaths(IHostServices* services) {
  while (!paths_.empty()) {
    if (services) services->DeletePath(&paths_.back());
    paths_.pop_back();
  }
  // A long text's list is not kept between strokes.
  if (paths_.capacity() > 16) std::vector<PathHandle>().swap(paths_);
}

// Expects lastPoint_ to hold the point where the paths now stand. A step from x 100 to 103 gives 3
// * 16384 = 49152, and the next event is then measured from 103.
void BMPDrawFont::FollowPointer(IDrawSurface* surface, ICanvasView* view, const POINT& point, bool show) {
  IHostServices* services = ServicesOf(surface);
  // 18.14 steps of whole pixels; the difference is taken in 64 bits so far-off points do not wrap.
  const POINT offset{static_cast<LONG>((static_cast<int64_t>(point.x) - lastPoint_.x) * 16384),
                     static_cast<LONG>((static_cast<int64_t>(point.y) - lastPoint_.y) * 16384)};
  lastPoint_ = point;
  for (PathHandle& path : paths_) {
    if (services) services->OffsetPath(&path, &offset);
    if (show && view) view->AddOverlay(&path);
  }
}

HRESULT BMPDrawFont::MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                               uint32_t flags) {
  const HRESULT base = ToolBase::MouseDown(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  // The paths are laid out at this same point, so the first move has to take its step from here.
  lastPoint_ = *point;
  DeletePaths(ServicesOf(surface));
  if (surface && BuildPaths(surface, *point) == S_OK && view) {
    for (PathHandle& path : paths_) view->AddOverlay(&path);
  }
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawFont::MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                               uint32_t flags) {
  const HRESULT base = ToolBase::MouseMove(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  if (buttonDown()) FollowPointer(surface, view, *point, true);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawFont::MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                             uint32_t flags) {
  const HRESULT base = ToolBase::MouseUp(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  const bool cancelled = (flags & kFlagCancelled) != 0;
  if (!cancelled) {
    // Brings the paths and lastPoint_ to the release point without adding overlays, as the paths
    // are deleted just below.
    FollowPointer(surface, view, *point, false);
    if (view) {
      for (size_t n = 0; n < paths_.size(); ++n) view->ClearOverlay();
    }
  }
  DeletePaths(ServicesOf(surface));
  if (!cancelled) {
    if (view) view->ClearOverlay();
    // Draw takes its position from these two values, so they are set before the commit.
    StoreInt(values_[0], point->x, -4000, 4000);
    StoreInt(values_[1], point->y, -4000, 4000);
    RECT dirty{0, 0, 0, 0};
    if (view) view->SetDocumentModified();
    if (surface) surface->CommitToolDrawing(&dirty);
    if (view) view->InvalidateImage(&dirty);
  }
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawFont::Draw(IDrawSurface* surface, const RECT* dirty) {
  if (surface == nullptr) return E_INVALIDARG;
  const POINT at{IntOf(values_[0]), IntOf(values_[1])};
  if (IntOf(values_[4]) == 0) {
    BuildTextBitmaps(surface, at, NarrowTextParam(values_[2]), IntOf(values_[3]));
    return S_OK;
  }
  DeletePaths(ServicesOf(surface));
  HRESULT result = S_OK;
  if (BuildPaths(surface, at) == S_OK) {
    // The caller's rectangle is const, so the strokes work on a copy; without one they start from
    // an empty rectangle.
    RECT area = dirty ? *dirty : RECT{0, 0, 0, 0};
    const size_t count = paths_.size();
    for (size_t n = 0; n < count; ++n) {
      // Progress is off while a glyph is stroked, so that the share of finished glyphs is what
      // gets reported: with four glyphs 0.25, 0.5, 0.75 and 1.
      surface->EnableProgress(FALSE);
      surface->StrokePath(&paths_[n], 1, &area);
      surface->EnableProgress(TRUE);
      result = surface->Progress(static_cast<float>(n + 1) / static_cast<float>(count));
      // Leaves the loop instead of returning, so that the paths are still deleted and the failure
      // reaches the caller.
      if (FAILED(result)) break;
    }
  }
  DeletePaths(ServicesOf(surface));
  return result;
}

HRESULT BMPDrawFont::UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT*,
                                  uint32_t) {
  if (services == nullptr) return S_OK;
  String name;
  const bool named = GetVariantName(&name) == 0;
  String text;
  text.Format(LoadToolString(buttonDown() ? kStringTextDrag : kStringTextIdle).c_str(), name);
  ShowFreehandStatus(services, view, named, buttonDown(), IsSelectionMode(), text, kStringTextPane, point);
  return S_OK;
}
