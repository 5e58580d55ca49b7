// The document window proper: the view of its document, the container with
// the canvas, and the one update through which every redraw of the window
// goes. BmpImageWin shows bitmaps, AnmImageWin animations.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "views/render/ImageView.h"
#include "views/windows/DocMdiChild.h"
#include "views/windows/ImageWinUpdate.h"
#include "views/windows/ViewContainer.h"

// The zoom the status strip's field asks for, in ten-thousandths.
constexpr UINT MsgZoomEditChanged = 2377;

class ImageWin : public DocMdiChild, protected ImageWinParts {
 public:
  ~ImageWin() override;

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  void OnDestroy() override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  uint32_t NextSerial() override;
  BOOL SetZoom(float zoom, const POINT* anchor, BOOL apply, BOOL force, BOOL keepCentre, BOOL update) override;
  void Layout() override;
  void RedrawAll(BOOL now) override { Update(0, 0xff, now ? 0xff : 0); }
  RefPtr<ImageView> GetImageView() override { return m_view; }
  void ShowStatusStrip(BOOL show) override;
  BOOL IsStatusStripShown() override { return m_stripShown; }
  void ShowGrid(BOOL show) override;
  BOOL IsGridShown() override { return (m_view->grid.flags & SnapGrid::kShown) ? TRUE : FALSE; }
  void SetSnapToGrid(BOOL on) override;
  BOOL IsSnapToGrid() override { return (m_view->grid.flags & SnapGrid::kSnap) ? TRUE : FALSE; }
  Status CopyViewState(DocMdiChild* other) override;
  void RedrawEverything(BOOL now) { Update(0xff, 0xff, now ? 0xff : 0); }

  // What to recompute, invalidate and repaint at once.
  void Update(uint32_t changed, uint32_t invalid, uint32_t now) { UpdateImageWin(*this, changed, invalid, now); }
  // Makes the frame current and redraws as the codes say.
  void GoToFrame(uint32_t frame, uint32_t code, BOOL stripPartial, BOOL stripFull);
  DrBmpWin* GetCanvas() const { return m_container ? m_container->Canvas() : nullptr; }

 protected:
  // The kind's view is made on the document's content.
  ImageWin(uint32_t kind, DocData* data);

  bool HasReel() const override { return false; }
  bool HasCanvas() const override { return GetCanvas() != nullptr; }
  bool HasStrip() const override { return false; }
  bool IsPlaying() const override { return false; }
  bool DocumentHasSelection() const override;
  void RelayoutReel() override {}
  void RecomputeCanvas() override;
  void RefreshReel(bool) override {}
  void RefreshStrip(bool) override {}
  void InvalidateBox(uint32_t) override {}
  void InvalidateCanvas(bool trackerOnly) override;
  void InvalidateRuler(bool) override {}
  void ShowCurrentFrameInReel(uint32_t) override {}
  void RepaintContainer() override;
  void RepaintCanvas() override;
  void RepaintRuler(bool) override {}
  void RepaintStrip() override {}

 private:
  RefPtr<ImageView> m_view;
  RefPtr<ViewContainer> m_container;
  // The value of the status strip's zoom field, in percent.
  double m_zoomPercent = 100.0;
  uint32_t m_stripShown;
  uint32_t m_multiFrameDraw;
};

class BmpImageWin : public ImageWin {
 public:
  explicit BmpImageWin(DocData* data) : ImageWin(1, data) {}
};

class AnmImageWin : public ImageWin {
 public:
  explicit AnmImageWin(DocData* data) : ImageWin(2, data) {}
};
