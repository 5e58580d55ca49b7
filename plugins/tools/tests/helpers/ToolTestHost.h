// A test host for tools and brushes: a surface whose host services record
// every path segment as it is added, every stroke, commit and block, and a
// canvas view that records the overlays, repaints and display state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pluginhost/contract/ICanvasView.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "pluginhost/contract/ITool.h"

struct RecordedSegment {
  // 'L' a line (two points), 'C' a cubic curve (four points).
  char kind;
  std::vector<POINT> points;
  bool operator==(const RecordedSegment& other) const;
};

// The object behind a PathHandle: PathOf casts the handle straight back to this type, so it is
// meant only for handles of this surface, and its reference lasts only as long as the path does.
// The offset starts at zero and sits beside the segments.
struct RecordedPath {
  std::vector<RecordedSegment> segments;
  POINT offset{0, 0};
};

// Holds its own copy of the segments instead of a handle, so a recorded stroke stays readable
// after its path has been cleared or deleted.
struct RecordedStroke {
  std::vector<RecordedSegment> segments;
  uint32_t flags;
};

// Owns its samples, so it outlives the FilterBlock it was made from. With one entry per pixel, an
// area 3 wide and 2 high gives six entries.
struct RecordedBlock {
  RECT area;
  int32_t kind;
  // The fourth sample of every pixel, as 16 bits for both kinds.
  std::vector<uint32_t> coverage;
};

// The services answer in three ways: the real ones are defined outside the class, those a test has
// no use for return E_NOTIMPL and leave their output arguments untouched, and a few inline ones
// return S_OK after noting at most one value. The lists are public and grow in call order, so a
// test reads them after driving the tool.
class ToolTestSurface : public IDrawSurface {
 public:
  ~ToolTestSurface();

  // The tool CommitToolDrawing replays, or null.
  ITool* tool = nullptr;
  std::vector<RecordedStroke> strokes;
  std::vector<RecordedBlock> outlineBlocks;
  std::vector<RecordedBlock> fillBlocks;
  int commits = 0;
  int pathsAlive = 0;
  std::string statusText;
  std::string paneText;
  std::string selectionHint = "Shift to add to selection, Ctrl to subtract from selection";
  // Elements 1 and 2 also set the size of the image below. A test that changes them has to resize
  // a non-empty image to match: the defaults need 64 x 64 x 4 = 16384 entries.
  uint32_t canvasInfo[3] = {0, 64, 64};
  // The image ReadBlock serves: canvasInfo[1] x canvasInfo[2] pixels of four
  // u16, rows from 0; empty reads as black.
  std::vector<uint16_t> image;
  // One entry per EyedropperAction call, in call order; the colour and the last argument are
  // dropped.
  std::vector<uint32_t> pickButtons;
  std::vector<uint32_t> zoomButtons;
  // The fractions exactly as reported, neither clamped nor merged, so a test can check their order
  // and their last value.
  std::vector<float> progress;
  // Where OutlineArea and FillArea only count, the blocks are not kept.
  bool keepBlocks = true;
  int outlineCalls = 0;

  // The paths' segments: lines as added, curves as their chord.
  static const RecordedPath& PathOf(PathHandle path) { return *reinterpret_cast<RecordedPath*>(path); }

  HRESULT RgbToHsl(uint16_t[4], const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT HslToRgb(uint16_t[4], const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT CreatePath(PathHandle* path) override;
  HRESULT DeletePath(PathHandle* path) override;
  HRESULT ClearPath(PathHandle* path) override;
  HRESULT AddLine(PathHandle* path, const POINT* from, const POINT* to) override;
  HRESULT AddBezier(PathHandle* path, const POINT* start, const POINT* control1, const POINT* control2,
                    const POINT* end) override;
  HRESULT OffsetPath(PathHandle* path, const POINT* offset) override;
  HRESULT NextPathSegment(PathHandle* path, uint32_t* cursor, POINT* from, POINT* to) override;
  HRESULT GetPathSegmentCount(PathHandle* path, uint32_t* count) override;
  HRESULT ShowStatusText(const char* text) override;
  HRESULT SetStatusPaneText(const char* text) override;
  HRESULT FormatColor(char*, uint32_t, const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetEyedropperHint(char*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetZoomHint(char*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetSelectionHint(char* buffer, uint32_t size) override;

  HRESULT GetSelection(ISelection** selection) override;
  HRESULT BlendPixel(const POINT*, const uint8_t*, uint32_t) override { return E_NOTIMPL; }
  HRESULT BlendPixel64(const POINT*, const uint16_t*, uint32_t) override { return E_NOTIMPL; }
  // Reports success but keeps nothing, so work delivered this way shows up in none of the lists.
  HRESULT CommitBlock(FilterBlock*, uint32_t) override { return S_OK; }
  HRESULT StrokePath(PathHandle* path, uint32_t flags, RECT* dirty) override;
  HRESULT CommitToolDrawing(const RECT* area) override;
  HRESULT GetPixel(const POINT*, uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT ReadBlock(FilterBlock* block) override;
  HRESULT OutlineArea(FilterBlock* coverage) override;
  HRESULT FillArea(FilterBlock* coverage) override;
  HRESULT GetOutlineColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetOutlineColor64(uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetFillColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetFillColor64(uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetBackgroundColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetBackgroundColor64(uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetOutlineColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetOutlineColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetFillColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetFillColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetBackgroundColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetBackgroundColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetCanvasInfo(uint32_t info[3]) override;
  HRESULT EyedropperAction(const uint16_t[4], uint32_t button, uint32_t) override {
    pickButtons.push_back(button);
    return S_OK;
  }
  HRESULT ZoomAction(const POINT*, uint32_t button, uint32_t) override {
    zoomButtons.push_back(button);
    return S_OK;
  }
  HRESULT Progress(float fraction) override {
    progress.push_back(fraction);
    return S_OK;
  }
  // Accepts the switch without storing it, so the answer of IsProgressEnabled cannot depend on
  // this call.
  HRESULT EnableProgress(BOOL) override { return S_OK; }
  HRESULT IsProgressEnabled(BOOL* on) override;

 private:
  // Builds the record and returns it by value. Being const, it cannot append to the block lists
  // itself; that is left to the caller.
  RecordedBlock Record(const FilterBlock& block) const;
};

// A view in which client and image coordinates are the same numbers, so a test can give mouse
// positions directly in image pixels. Everything a test sets or checks is public; only the image
// height is fixed at construction.
class ToolTestView : public ICanvasView {
 public:
  // The default of 64 equals the height in the surface's default canvasInfo, but nothing links the
  // two: a test with another canvas height has to pass it here as well.
  explicit ToolTestView(int32_t imageHeight = 64) : imageHeight_(imageHeight) {}

  // The segments of every overlay shown, in order.
  std::vector<std::vector<RecordedSegment>> overlays;
  int clears = 0;
  int modified = 0;
  std::vector<RECT> invalidated;
  uint32_t feedback = 1;
  double zoom = 1.0;
  std::vector<uint32_t> feedbackWrites;

  HRESULT AddOverlay(PathHandle* path) override;
  HRESULT ClearOverlay() override;
  HRESULT GetZoom(double* zoom) override;
  HRESULT Reserved3() override { return E_FAIL; }
  // The four zoom commands succeed without changing the zoom field, which moves only when a test
  // assigns it.
  HRESULT ZoomIn() override { return S_OK; }
  HRESULT ZoomOut() override { return S_OK; }
  HRESULT ZoomInAt(POINT*) override { return S_OK; }
  HRESULT ZoomOutAt(POINT*) override { return S_OK; }
  HRESULT InvalidateImage(const RECT* rect) override;
  // All seven mappings go through Same, the top-down ones included, so none of them turns y over:
  // (10, 20) stays (10, 20). FlipRow is the row conversion with a body of its own.
  HRESULT ClientToImage(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ClientToImageFine(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ClientToImageTopDown(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ClientToImageFineTopDown(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ImageToClient(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ImageToClientTopDown(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT ImageToClientFine(POINT* out, const POINT* in) override { return Same(out, in); }
  HRESULT FlipRow(POINT* out, const POINT* in) override;
  HRESULT SetDocumentModified() override;
  HRESULT RefreshSelectionHandles() override { return S_OK; }
  HRESULT GetShowGrabHandles(uint32_t* show) override;
  HRESULT SetShowGrabHandles(uint32_t show) override;

 private:
  // Copies the whole point in one assignment, so out and in may be the same object. Neither may be
  // null.
  static HRESULT Same(POINT* out, const POINT* in) {
    *out = *in;
    return S_OK;
  }
  int32_t imageHeight_;
};

// Shorthands for the tables.
RecordedSegment LineSegment(POINT from, POINT to);
// Takes the points in curve order, the two controls between the ends, as a 'C' segment has four
// points.
RecordedSegment CurveSegment(POINT start, POINT c1, POINT c2, POINT end);
std::string Describe(const std::vector<RecordedSegment>& segments);
