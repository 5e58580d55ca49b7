/*
 * Fills a connected region that starts at the pixel where the button was released. Press and move
 * just show a marker and the status; the release stores the start in the values and asks the
 * surface to commit. Draw reads the start, tolerance and Adaptive setting back from those values,
 * grows the region from the surface's pixels, and sends it to the host as tiles of coverage.
 * Growing comes before the half mark of the progress and sending the tiles after it, and a
 * negative result from either step ends the drawing.
 */
#include "plugins/tools/PaintTool.h"

#include <algorithm>
#include <memory>
#include <new>

#include "plugins/tools/FloodFill.h"
#include "plugins/tools/PaintToolPage.h"
#include "plugins/tools/ToolParams.h"
#include "plugins/tools/ToolStatus.h"

namespace {

constexpr uint32_t kFlagCancelled = 0x10000;
constexpr uint32_t kStringPaintIdle = 118;
constexpr uint32_t kStringPaintDrag = 119;
constexpr uint32_t kStringPaintPane = 120;
// The 69 and 70.0 in the progress sum of CommitTiles stand for this size too, so they have to
// change with it.
constexpr int32_t kTile = 70;

// Negative positions are ruled out before the casts to unsigned. For a width of 100, x = 1638399
// is still pixel 99, while 1638400 is pixel 100 and outside.
bool OutsideImage(POINT fixed, uint32_t width, uint32_t height) {
  return fixed.x < 0 || fixed.y < 0 || static_cast<uint32_t>(fixed.x >> 14) >= width ||
         static_cast<uint32_t>(fixed.y >> 14) >= height;
}

// The region as coverage blocks through the host's fill, one row of tiles at a time.
HRESULT CommitTiles(IDrawSurface* surface, const FillRegion& region) {
  // One buffer serves all the tiles, which is why it is cleared again before each of them.
  auto tile = std::unique_ptr<uint16_t[]>(new (std::nothrow) uint16_t[kTile * kTile * 4]);
  if (!tile) return E_OUTOFMEMORY;
  const RECT& box = region.box;
  // Rounded up, so a box 140 high takes 2 rows and one 141 high takes 3. An empty box gives no
  // rows and the function returns S_OK.
  const int32_t rows = (box.bottom - box.top + kTile - 1) / kTile;
  const int32_t columns = (box.right - box.left + kTile - 1) / kTile;
  for (int32_t t = 0; t < rows; ++t) {
    const int32_t top = box.top + kTile * t;
    surface->EnableProgress(FALSE);
    for (int32_t u = 0; u < columns; ++u) {
      const int32_t left = box.left + kTile * u;
      std::fill(tile.get(), tile.get() + kTile * kTile * 4, 0);
      for (int32_t dy = 0; dy < kTile; ++dy) {
        for (int32_t dx = 0; dx < kTile; ++dx) {
          const int32_t x = left + dx, y = top + dy;
          // Tiles start at the box's left and top but may reach past the image on the right and
          // below, so x and y are tested before the region is asked. Just the fourth component is
          // set, as full coverage; the other three stay 0.
          if (x < region.width && y < region.height && region.In(x, y)) tile[(dy * kTile + dx) * 4 + 3] = 65535;
        }
      }
      FilterBlock block;
      // The area is a full tile even at the edges; the box goes along as the bounds.
      block.area = {left, top, left + kTile, top + kTile};
      block.kind = kBlockPixels64;
      block.pixels = tile.get();
      block.bounds = box;
      block.mergeCode = kMergeDefault;
      surface->FillArea(&block);
    }
    surface->EnableProgress(TRUE);
    // Runs through the second half of the progress. A box 141 high reports 0.5, about 0.67 and
    // about 0.83 for its three rows, and Draw adds the final 1.0.
    const HRESULT r = surface->Progress(static_cast<float>((t / ((box.bottom - box.top + 69) / 70.0) + 1) * 0.5));
    // Stops between rows; the tiles already sent are not taken back here.
    if (r < 0) return r;
  }
  return S_OK;
}

}  // namespace

const ToolDescriptor BMPDrawPaint::kDescriptor = {
    0x300, 3, {49, 50, 0}, 127, {124, 129, 0},
    CursorGroup(120, 120, 149), CursorGroup(121, 129, 136),
    CursorGroup(120, 120, 149), CursorGroup(121, 129, 136),
    0, 2, 4};

ToolPage* BMPDrawPaint::MakePage(IHostUI* site) { return MakePaintToolPage(site); }

void BMPDrawPaint::ShowMarker(IDrawSurface* surface, ICanvasView* view) {
  IHostServices* services = ServicesOf(surface);
  if (services == nullptr || view == nullptr) return;
  PathHandle path = nullptr;
  if (FAILED(services->CreatePath(&path))) return;
  // A line with both ends on the same point serves as the marker.
  if (SUCCEEDED(services->AddLine(&path, &startFixed_, &startFixed_))) view->AddOverlay(&path);
  services->DeletePath(&path);
}

HRESULT BMPDrawPaint::MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                                uint32_t flags) {
  const HRESULT base = ToolBase::MouseDown(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  ShowMarker(surface, view);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawPaint::MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                                uint32_t flags) {
  const HRESULT base = ToolBase::MouseMove(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  ShowMarker(surface, view);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawPaint::MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                              uint32_t flags) {
  const HRESULT base = ToolBase::MouseUp(surface, view, point, aux, flags);
  if (FAILED(base) || (flags & kFlagCancelled) || surface == nullptr) return base;
  if (view) view->ClearOverlay();
  uint32_t info[3] = {0, 0, 0};
  surface->GetCanvasInfo(info);
  // A release outside the image is no error: the overlay is gone, but the values and the document
  // stay as they were.
  if (OutsideImage(endFixed_, info[1], info[2])) return S_OK;
  StoreInt(values_[0], endFixed_.x, -4000, 4000);
  StoreInt(values_[1], endFixed_.y, -4000, 4000);
  if (view) view->SetDocumentModified();
  RECT dirty{0, 0, 0, 0};
  // Comes after the start is stored, because Draw reads it from the values and not from endFixed_.
  surface->CommitToolDrawing(&dirty);
  if (view) view->InvalidateImage(&dirty);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

HRESULT BMPDrawPaint::Draw(IDrawSurface* surface, const RECT*) {
  if (surface == nullptr) return E_INVALIDARG;
  uint32_t info[3] = {0, 0, 0};
  surface->GetCanvasInfo(info);
  const POINT start{IntOf(values_[0]), IntOf(values_[1])};
  // Tested again here because Draw works from the stored start, which need not fit the current
  // canvas.
  if (OutsideImage(start, info[1], info[2])) return S_OK;
  // The shifts turn 18.14 into whole pixels. A negative tolerance is raised to 0 first, since the
  // cast would turn -1 into 4294967295.
  const FillRequest request{static_cast<int32_t>(info[1]), static_cast<int32_t>(info[2]), start.x >> 14,
                            start.y >> 14, static_cast<uint32_t>(std::max(IntOf(values_[2]), 0)),
                            IntOf(values_[3]) != 0};
  surface->Progress(0);
  // Lets the fill fetch the areas it needs one by one; a failed read reaches it as false.
  const FillPixelReader read = [surface](const RECT& area, uint16_t* pixels) {
    FilterBlock block;
    block.area = area;
    block.kind = kBlockPixels64;
    block.pixels = pixels;
    return SUCCEEDED(surface->ReadBlock(&block));
  };
  const FillProgress progress = [surface](float fraction) { return surface->Progress(fraction); };
  FillRegion region;
  HRESULT hr = GrowBySpans(request, read, progress, &region);
  if (hr < 0) return hr;
  surface->Progress(0.5f);
  hr = CommitTiles(surface, region);
  if (hr < 0) return hr;
  return surface->Progress(1.0f);
}

HRESULT BMPDrawPaint::UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT*,
                                   uint32_t) {
  if (services == nullptr) return S_OK;
  String name;
  const bool named = GetVariantName(&name) == 0;
  String text;
  text.Format(LoadToolString(buttonDown() ? kStringPaintDrag : kStringPaintIdle).c_str(), name);
  ShowFreehandStatus(services, view, named, buttonDown(), IsSelectionMode(), text, kStringPaintPane, point);
  return S_OK;
}
