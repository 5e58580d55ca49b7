// A selection mask in memory with the host's documented behaviour (pixels
// outside it read as 0, WriteMask with 1000 stores the fourth bytes), and a
// draw surface that hands it out or fails, with image pixels for ReadBlock.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/errors.h"
#include "pluginhost/contract/IDrawSurface.h"

class SelectionTestMask : public ISelection {
 public:
  // The mask covers canvas; writes outside it are dropped.
  explicit SelectionTestMask(RECT canvas);

  uint8_t Get(LONG x, LONG y) const;
  void Set(LONG x, LONG y, uint8_t value);
  // A fully selected rectangle, which also becomes the bounds.
  void Fill(const RECT& area, uint8_t value);
  std::vector<uint8_t> Snapshot() const { return values_; }

  HRESULT HasSelection() override { return 1; }
  HRESULT IsFloating() override { return 0; }
  HRESULT ReadMask(FilterBlock* block) override;
  HRESULT WriteMask(FilterBlock* block, uint32_t mergeCode) override;
  HRESULT Reserved(void*) override { return S_OK; }
  HRESULT GetBounds(RECT* out) override;
  HRESULT Progress(float fraction) override;

  RECT bounds = {0, 0, 0, 0};
  HRESULT boundsResult = S_OK;
  // The read with this index (from 0) fails; -1 never.
  int failRead = -1;
  // The progress report with this index (from 0) answers cancel; -1 never.
  int cancelProgress = -1;
  int reads = 0;
  int writes = 0;
  std::vector<float> progress;

 private:
  RECT canvas_;
  std::vector<uint8_t> values_;
};

class SelectionTestSurface : public IDrawSurface {
 public:
  // Without a mask GetSelection fails as a surface without document data does.
  explicit SelectionTestSurface(SelectionTestMask* mask, RECT canvas = {0, 0, 0, 0});

  // Image pixels as four bytes (blue, green, red, alpha), for ReadBlock.
  void SetPixel(LONG x, LONG y, uint8_t b, uint8_t g, uint8_t r, uint8_t a);
  HRESULT readBlockResult = S_OK;
  // GetCanvasInfo tells the canvas's size only when set, as the real surface does.
  bool reportsCanvas = false;

  HRESULT GetSelection(ISelection** selection) override;
  HRESULT ReadBlock(FilterBlock* block) override;

  HRESULT BlendPixel(const POINT*, const uint8_t*, uint32_t) override { return E_NOTIMPL; }
  HRESULT BlendPixel64(const POINT*, const uint16_t*, uint32_t) override { return E_NOTIMPL; }
  HRESULT CommitBlock(FilterBlock*, uint32_t) override { return E_NOTIMPL; }
  HRESULT StrokePath(PathHandle*, uint32_t, RECT*) override { return E_NOTIMPL; }
  HRESULT CommitToolDrawing(const RECT*) override { return E_NOTIMPL; }
  HRESULT GetPixel(const POINT*, uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT OutlineArea(FilterBlock*) override { return E_NOTIMPL; }
  HRESULT FillArea(FilterBlock*) override { return E_NOTIMPL; }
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
  HRESULT EyedropperAction(const uint16_t[4], uint32_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT ZoomAction(const POINT*, uint32_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT Progress(float) override { return S_OK; }
  HRESULT EnableProgress(BOOL) override { return S_OK; }
  HRESULT IsProgressEnabled(BOOL*) override { return E_NOTIMPL; }

  HRESULT RgbToHsl(uint16_t[4], const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT HslToRgb(uint16_t[4], const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT CreatePath(PathHandle*) override { return E_NOTIMPL; }
  HRESULT DeletePath(PathHandle*) override { return E_NOTIMPL; }
  HRESULT ClearPath(PathHandle*) override { return E_NOTIMPL; }
  HRESULT AddLine(PathHandle*, const POINT*, const POINT*) override { return E_NOTIMPL; }
  HRESULT AddBezier(PathHandle*, const POINT*, const POINT*, const POINT*, const POINT*) override { return E_NOTIMPL; }
  HRESULT OffsetPath(PathHandle*, const POINT*) override { return E_NOTIMPL; }
  HRESULT NextPathSegment(PathHandle*, uint32_t*, POINT*, POINT*) override { return E_NOTIMPL; }
  HRESULT GetPathSegmentCount(PathHandle*, uint32_t*) override { return E_NOTIMPL; }
  HRESULT ShowStatusText(const char*) override { return E_NOTIMPL; }
  HRESULT SetStatusPaneText(const char*) override { return E_NOTIMPL; }
  HRESULT FormatColor(char*, uint32_t, const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetEyedropperHint(char*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetZoomHint(char*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetSelectionHint(char*, uint32_t) override { return E_NOTIMPL; }

 private:
  SelectionTestMask* mask_;
  RECT canvas_;
  std::vector<uint8_t> image_;
};
