// A draw surface over an in-memory cell for the colour-filter tests. Its
// reads keep the host's contract: parts outside the cell repeat the nearest
// edge pixel, an area that misses the cell answers 0x40002 with the buffer
// untouched, a missing buffer gives E_FAIL. Every commit is recorded with
// its merge code; reads can be scripted to fail.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/errors.h"
#include "pluginhost/contract/IDrawSurface.h"

struct CommittedBlock {
  RECT area;
  uint32_t mergeCode;
  std::vector<uint16_t> pixels;
};

class RecordingSurface : public IDrawSurface {
 public:
  // A cell of 16-bit pixels; an 8-bit cell holds multiples of 257.
  RecordingSurface(int32_t width, int32_t height);

  void SetPixel(int32_t x, int32_t y, const uint16_t pixel[4]);
  const uint16_t* Pixel(int32_t x, int32_t y) const;
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  std::vector<CommittedBlock> commits;
  int reads = 0;
  std::vector<RECT> readAreas;
  // Every read answers this instead of reading when set.
  bool scriptedRead = false;
  HRESULT scriptedAnswer = S_OK;
  // Progress gives cancelAnswer from this report on (counting from 1); 0 never.
  int cancelAtReport = 0;
  HRESULT cancelAnswer = E_ABORT;
  uint16_t outline[4] = {0, 0, 0, 65535};
  uint16_t fill[4] = {0, 0, 0, 65535};
  uint16_t background[4] = {65535, 65535, 65535, 65535};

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

  HRESULT GetSelection(ISelection** selection) override;
  HRESULT BlendPixel(const POINT*, const uint8_t*, uint32_t) override { return E_NOTIMPL; }
  HRESULT BlendPixel64(const POINT*, const uint16_t*, uint32_t) override { return E_NOTIMPL; }
  HRESULT CommitBlock(FilterBlock* block, uint32_t mergeCode) override;
  HRESULT StrokePath(PathHandle*, uint32_t, RECT*) override { return E_NOTIMPL; }
  HRESULT CommitToolDrawing(const RECT*) override { return E_NOTIMPL; }
  HRESULT GetPixel(const POINT*, uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT ReadBlock(FilterBlock* block) override;
  HRESULT OutlineArea(FilterBlock*) override { return E_NOTIMPL; }
  HRESULT FillArea(FilterBlock*) override { return E_NOTIMPL; }
  HRESULT GetOutlineColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetOutlineColor64(uint16_t color[4]) override { return Copy(outline, color); }
  HRESULT GetFillColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetFillColor64(uint16_t color[4]) override { return Copy(fill, color); }
  HRESULT GetBackgroundColor(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetBackgroundColor64(uint16_t color[4]) override { return Copy(background, color); }
  HRESULT SetOutlineColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetOutlineColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetFillColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetFillColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT SetBackgroundColor(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT SetBackgroundColor64(const uint16_t[4]) override { return E_NOTIMPL; }
  HRESULT GetCanvasInfo(uint32_t info[3]) override;
  HRESULT EyedropperAction(const uint16_t[4], uint32_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT ZoomAction(const POINT*, uint32_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT Progress(float fraction) override;
  HRESULT EnableProgress(BOOL) override { return S_OK; }
  HRESULT IsProgressEnabled(BOOL* on) override {
    *on = TRUE;
    return S_OK;
  }

  std::vector<float> progress;
  // A selection with these bounds when set; GetSelection fails when failSelection is set.
  bool hasSelection = false;
  RECT selectionBounds{};
  bool failSelection = false;
  // The selection's mask, 0..255 a pixel, width x height; 0 outside.
  std::vector<uint8_t> mask;
  std::vector<RECT> maskReads;

 private:
  static HRESULT Copy(const uint16_t from[4], uint16_t to[4]) {
    for (int k = 0; k < 4; ++k) to[k] = from[k];
    return S_OK;
  }

  class Selection final : public ISelection {
   public:
    explicit Selection(RecordingSurface* owner) : owner_(owner) {}
    HRESULT HasSelection() override { return owner_->hasSelection ? 1 : 0; }
    HRESULT IsFloating() override { return 0; }
    HRESULT ReadMask(FilterBlock* block) override { return owner_->ReadMask(block); }
    HRESULT WriteMask(FilterBlock*, uint32_t) override { return E_NOTIMPL; }
    HRESULT Reserved(void*) override { return S_OK; }
    HRESULT GetBounds(RECT* bounds) override {
      *bounds = owner_->selectionBounds;
      return S_OK;
    }
    HRESULT Progress(float) override { return S_OK; }

   private:
    RecordingSurface* owner_;
  };

  HRESULT ReadMask(FilterBlock* block);

  Selection selection_{this};
  int32_t width_;
  int32_t height_;
  std::vector<uint16_t> cell_;
};
