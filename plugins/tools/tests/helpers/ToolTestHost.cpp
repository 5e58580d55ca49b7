/*
 * Records what a tool or brush does to its surface and view, so that tests can compare it
 * afterwards. A path handle is really a pointer to a heap RecordedPath, made by CreatePath, filled
 * by the Add calls and freed by DeletePath. Strokes, overlays and coverage blocks are copied when
 * they arrive, so they outlive the caller's paths and buffers. CommitToolDrawing closes the loop
 * by calling the tool's Draw, which then draws on this same surface.
 */
#include "plugins/tools/tests/helpers/ToolTestHost.h"

#include <algorithm>
#include <cstring>
#include <sstream>

// The count is compared first, so the loop can index both lists by the same n.
bool RecordedSegment::operator==(const RecordedSegment& other) const {
  if (kind != other.kind || points.size() != other.points.size()) return false;
  for (size_t n = 0; n < points.size(); ++n) {
    if (points[n].x != other.points[n].x || points[n].y != other.points[n].y) return false;
  }
  return true;
}

RecordedSegment LineSegment(POINT from, POINT to) { return {'L', {from, to}}; }
RecordedSegment CurveSegment(POINT start, POINT c1, POINT c2, POINT end) { return {'C', {start, c1, c2, end}}; }

// One line per segment, such as "L (0,0) (5,0)", for readable failure messages.
std::string Describe(const std::vector<RecordedSegment>& segments) {
  std::ostringstream text;
  for (const RecordedSegment& segment : segments) {
    text << segment.kind;
    for (const POINT& p : segment.points) text << " (" << p.x << "," << p.y << ")";
    text << "\n";
  }
  return text.str();
}

ToolTestSurface::~ToolTestSurface() = default;

HRESULT ToolTestSurface::CreatePath(PathHandle* path) {
  if (path == nullptr) return E_INVALIDARG;
  *path = reinterpret_cast<PathHandle>(new RecordedPath);
  // Goes back to 0 once each created path has been deleted, which lets a test find a path left
  // behind.
  ++pathsAlive;
  return S_OK;
}

HRESULT ToolTestSurface::DeletePath(PathHandle* path) {
  if (path == nullptr || *path == nullptr) return E_INVALIDARG;
  delete reinterpret_cast<RecordedPath*>(*path);
  *path = nullptr;
  // The handle is null by now, so a second DeletePath on it gets E_INVALIDARG and cannot lower the
  // count twice.
  --pathsAlive;
  return S_OK;
}

HRESULT ToolTestSurface::ClearPath(PathHandle* path) {
  if (path == nullptr || *path == nullptr) return E_INVALIDARG;
  reinterpret_cast<RecordedPath*>(*path)->segments.clear();
  return S_OK;
}

HRESULT ToolTestSurface::AddLine(PathHandle* path, const POINT* from, const POINT* to) {
  if (path == nullptr || *path == nullptr) return E_INVALIDARG;
  reinterpret_cast<RecordedPath*>(*path)->segments.push_back(LineSegment(*from, *to));
  return S_OK;
}

HRESULT ToolTestSurface::AddBezier(PathHandle* path, const POINT* start, const POINT* control1, const POINT* control2,
                                   const POINT* end) {
  if (path == nullptr || *path == nullptr) return E_INVALIDARG;
  reinterpret_cast<RecordedPath*>(*path)->segments.push_back(CurveSegment(*start, *control1, *control2, *end));
  return S_OK;
}

HRESULT ToolTestSurface::OffsetPath(PathHandle* path, const POINT* offset) {
  if (path == nullptr || *path == nullptr) return E_INVALIDARG;
  auto* recorded = reinterpret_cast<RecordedPath*>(*path);
  // Offsets add up beside the stored points. NextPathSegment applies them on reading, while
  // StrokePath and AddOverlay record the points without them.
  recorded->offset.x += offset->x;
  recorded->offset.y += offset->y;
  return S_OK;
}

HRESULT ToolTestSurface::NextPathSegment(PathHandle* path, uint32_t* cursor, POINT* from, POINT* to) {
  if (path == nullptr || *path == nullptr) return E_INVALIDARG;
  const RecordedPath& recorded = PathOf(*path);
  // The end is reported as 1, which SUCCEEDED() also accepts, so a loop has to test for 0. The
  // caller starts the cursor at 0, and it moves only when a segment is returned.
  if (*cursor >= recorded.segments.size()) return 1;
  // A curve comes back as just its two end points; its control points are not reported.
  const RecordedSegment& segment = recorded.segments[(*cursor)++];
  *from = segment.points.front();
  *to = segment.points.back();
  from->x += recorded.offset.x;
  from->y += recorded.offset.y;
  to->x += recorded.offset.x;
  to->y += recorded.offset.y;
  return 0;
}

HRESULT ToolTestSurface::GetPathSegmentCount(PathHandle* path, uint32_t* count) {
  if (path == nullptr || *path == nullptr) return E_FAIL;
  *count = static_cast<uint32_t>(PathOf(*path).segments.size());
  return S_OK;
}

HRESULT ToolTestSurface::ShowStatusText(const char* text) {
  statusText = text ? text : "";
  return S_OK;
}

HRESULT ToolTestSurface::SetStatusPaneText(const char* text) {
  if (text == nullptr) return E_INVALIDARG;
  paneText = text;
  return S_OK;
}

HRESULT ToolTestSurface::GetSelectionHint(char* buffer, uint32_t size) {
  if (size == 0) return E_INVALIDARG;
  // Cuts the hint to leave room for the closing zero: a size of 4 takes three characters. The
  // check for 0 above keeps size - 1 from wrapping round.
  const size_t n = std::min<size_t>(selectionHint.size(), size - 1);
  std::memcpy(buffer, selectionHint.data(), n);
  buffer[n] = 0;
  return S_OK;
}

HRESULT ToolTestSurface::GetSelection(ISelection** selection) {
  *selection = nullptr;
  return E_FAIL;
}

HRESULT ToolTestSurface::StrokePath(PathHandle* path, uint32_t flags, RECT*) {
  if (path == nullptr || *path == nullptr) return E_INVALIDARG;
  strokes.push_back({PathOf(*path).segments, flags});
  return S_OK;
}

HRESULT ToolTestSurface::CommitToolDrawing(const RECT* area) {
  ++commits;
  // Draw runs inside this call, so whatever it strokes is recorded before the commit returns.
  // Without a tool the commit is only counted.
  return tool ? tool->Draw(this, area) : S_OK;
}

RecordedBlock ToolTestSurface::Record(const FilterBlock& block) const {
  RecordedBlock recorded{block.area, block.kind, {}};
  // Widened before multiplying, as the pixel count of a huge area may not fit in 32 bits: 50000 *
  // 50000 is 2500000000.
  const int64_t count = int64_t{block.area.right - block.area.left} * (block.area.bottom - block.area.top);
  for (int64_t n = 0; n < count; ++n) {
    // Kind 1 has 16-bit words and other kinds are read as bytes; either way the coverage is the
    // fourth component.
    if (block.kind == 1) {
      recorded.coverage.push_back(static_cast<const uint16_t*>(block.pixels)[n * 4 + 3]);
    } else {
      recorded.coverage.push_back(static_cast<const uint8_t*>(block.pixels)[n * 4 + 3]);
    }
  }
  return recorded;
}

HRESULT ToolTestSurface::OutlineArea(FilterBlock* coverage) {
  // Counts calls even when keepBlocks is off and no pixels are stored.
  ++outlineCalls;
  if (keepBlocks) outlineBlocks.push_back(Record(*coverage));
  return S_OK;
}

HRESULT ToolTestSurface::FillArea(FilterBlock* coverage) {
  if (keepBlocks) fillBlocks.push_back(Record(*coverage));
  return S_OK;
}

HRESULT ToolTestSurface::ReadBlock(FilterBlock* block) {
  if (block == nullptr || block->pixels == nullptr) return E_FAIL;
  if (block->kind != kBlockPixels64) return 0x40002;
  const int32_t width = static_cast<int32_t>(canvasInfo[1]), height = static_cast<int32_t>(canvasInfo[2]);
  auto* out = static_cast<uint16_t*>(block->pixels);
  for (int32_t y = block->area.top; y < block->area.bottom; ++y) {
    for (int32_t x = block->area.left; x < block->area.right; ++x) {
      // Points outside the canvas take the nearest edge pixel, so canvasInfo must give a width and
      // height of at least 1.
      const int32_t cx = std::clamp(x, 0, width - 1), cy = std::clamp(y, 0, height - 1);
      const size_t at = (static_cast<size_t>(cy) * width + cx) * 4;
      // An image shorter than the canvas reads as 0 past its end, so a test may leave it empty.
      for (int n = 0; n < 4; ++n) *out++ = at + n < image.size() ? image[at + n] : 0;
    }
  }
  return S_OK;
}

HRESULT ToolTestSurface::GetCanvasInfo(uint32_t info[3]) {
  if (info == nullptr) return E_FAIL;
  std::copy(canvasInfo, canvasInfo + 3, info);
  return S_OK;
}

HRESULT ToolTestSurface::IsProgressEnabled(BOOL* on) {
  *on = TRUE;
  return S_OK;
}

HRESULT ToolTestView::AddOverlay(PathHandle* path) {
  overlays.push_back(ToolTestSurface::PathOf(*path).segments);
  return S_OK;
}

HRESULT ToolTestView::ClearOverlay() {
  ++clears;
  return S_OK;
}

HRESULT ToolTestView::GetZoom(double* out) {
  *out = zoom;
  return S_OK;
}

HRESULT ToolTestView::InvalidateImage(const RECT* rect) {
  // A null rectangle is stored as an empty one, so each call still leaves an entry.
  invalidated.push_back(rect ? *rect : RECT{0, 0, 0, 0});
  return S_OK;
}

HRESULT ToolTestView::FlipRow(POINT* out, const POINT* in) {
  out->x = in->x;
  // Turns rows upside down: with a height of 100, row 0 becomes 99, and a second flip restores it.
  out->y = imageHeight_ - 1 - in->y;
  return S_OK;
}

HRESULT ToolTestView::SetDocumentModified() {
  ++modified;
  return S_OK;
}

HRESULT ToolTestView::GetShowGrabHandles(uint32_t* show) {
  *show = feedback;
  return S_OK;
}

HRESULT ToolTestView::SetShowGrabHandles(uint32_t show) {
  feedback = show;
  // Keeps the order of the writes, so a value that was changed and then put back can still be
  // seen.
  feedbackWrites.push_back(show);
  return S_OK;
}
