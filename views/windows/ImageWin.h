// The document window proper: the view of its document, the container with
// the canvas, and the one update through which every redraw of the window
// goes. BmpImageWin shows bitmaps, AnmImageWin animations.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/controls/small/ProgressCancelBar.h"
#include "framework/controls/splitter/SplitterMouse.h"
#include "framework/core/mdi/Splitter.h"
#include "framework/core/base/RefPtr.h"
#include "views/render/ImageView.h"
#include "views/child/DocMdiChild.h"
#include "views/reel/ReelHost.h"
#include "views/strip/DocStatusStrip.h"
#include "views/windows/AnmReelWin.h"
#include "views/windows/ImageWinUpdate.h"
#include "views/windows/ViewContainer.h"
#include "views/windows/WindowTransport.h"

// The zoom the status strip's field asks for, in ten-thousandths.
constexpr UINT MsgZoomEditChanged = 2377;
// The progress strip with its Cancel button, left of the status strip.
constexpr UINT kProgressStripId = 1183;

class ImageWin : public DocMdiChild, protected ImageWinParts, public ReelHost {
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
  void ShowHorzRuler(BOOL show, BOOL relayout) override;
  void ShowVertRuler(BOOL show, BOOL relayout) override;
  BOOL IsHorzRulerShown() override;
  BOOL IsVertRulerShown() override;
  void ShowStatusStrip(BOOL show) override;
  BOOL IsStatusStripShown() override { return m_stripShown; }
  LRESULT ToolCommand(UINT command) override;
  void ShowSelectionGrab(BOOL show) override;
  BOOL IsSelectionGrabShown() override;
  void ShowPixelCaret(BOOL on) override;
  BOOL IsPixelCaretOn() override;
  void RefreshPixelCaret() override;
  void ShowSelection(BOOL show) override;
  BOOL IsSelectionShown() override;
  void ShowGrid(BOOL show) override;
  BOOL IsGridShown() override { return (m_view->grid.flags & SnapGrid::kShown) ? TRUE : FALSE; }
  void SetSnapToGrid(BOOL on) override;
  BOOL IsSnapToGrid() override { return (m_view->grid.flags & SnapGrid::kSnap) ? TRUE : FALSE; }
  Status CopyViewState(DocMdiChild* other) override;
  uint32_t GetMultiFrameDraw() override { return m_multiFrameDraw; }
  void StopPlaybackForStroke() override;
  void RedrawEverything(BOOL now) { Update(0xff, 0xff, now ? 0xff : 0); }

  // What to recompute, invalidate and repaint at once.
  void Update(uint32_t changed, uint32_t invalid, uint32_t now) { UpdateImageWin(*this, changed, invalid, now); }
  // Makes the frame current and redraws as the codes say.
  void GoToFrame(uint32_t frame, uint32_t code, BOOL stripPartial, BOOL stripFull);
  // The canvas's mouse client writes the cursor text again.
  void RefreshCursorStatus() {
    if (DrBmpWin* canvas = GetCanvas()) canvas->Tracker().RefreshCursorStatus();
  }
  DrBmpWin* GetCanvas() const override { return m_container ? m_container->Canvas() : nullptr; }
  ViewContainer* GetContainer() const { return m_container.Get(); }
  DocStatusStrip* GetStrip() const { return m_strip.Get(); }
  ProgressCancelBar& ProgressStrip() { return m_progress; }
  // Playback runs on this engine; without one the window cannot play.
  void SetTimerEngine(TimerEngine* engine) { m_timers = engine; }
  WindowTransport* Transport() const { return m_transport.get(); }
  // The transport commands of the strip and the frame (14163 to 14169).
  void TransportCommand(uint32_t command, uint32_t arg);
  // The strip's "Looped Playback" button follows the flag.
  void SetLoop(BOOL loop);
  BOOL GetLoop() const { return m_view->loop ? TRUE : FALSE; }
  // While the document runs an operation the progress strip shows.
  void ShowProgressStrip(bool show);
  bool IsProgressStripShown() const { return m_progressShown; }

  // The window's onion-skinning record; a new one redraws the canvas and the reel.
  const OnionSkinRecord& GetOnionSkin() const { return m_view->onionSkin; }
  void SetOnionSkin(const OnionSkinRecord& record);

  // The reel of an animation window; null in bitmap windows.
  CtlReel* GetReel() override;
  // The frame's picture in the reel is made again; nothing in bitmap windows.
  void RefreshReelItem(uint32_t frame);
  bool IsReelShown() const override { return m_reelShown != 0; }
  void ShowReel(BOOL show);
  // The reel splitter's position: the distance of its bar from the window's
  // bottom edge, strip row included. It stays while the window is resized.
  int32_t ReelSplitPosition() const { return m_splitter.GetStoredPos(); }
  void SetReelSplitPosition(int32_t position);
  // The reel pane's height now; 0 while it is hidden.
  int32_t ReelPaneHeight() const;
  // What the reel splitter's bar adds to a window's height.
  static int32_t ReelBarThickness();
  // The reel's selected frames and its focus frame; without a reel the
  // current frame alone.
  void GetFrameSelection(FrameLayerSelection& selection);
  void SetFrameSelection(const FrameLayerSelection& selection);
  void UpdateFromReel(uint32_t changed, uint32_t invalid, uint32_t now) override { Update(changed, invalid, now); }
  void GoToFrameFromReel(uint32_t frame) override;
  void SeekPlayback(uint32_t frame) override;
  HWND BusyWindow() override { return GetHandle(); }
  HWND FocusAfterReel() override;

 protected:
  // The kind's view is made on the document's content.
  ImageWin(uint32_t kind, DocData* data);

  bool HasReel() const override { return m_reelPane && m_reelPane->Reel().GetHandle(); }
  bool HasCanvas() const override { return GetCanvas() != nullptr; }
  bool HasStrip() const override { return m_strip && m_strip->GetHandle(); }
  bool IsPlaying() const override { return m_transport && m_transport->IsPlaying(); }
  bool DocumentHasSelection() const override;
  void RelayoutReel() override;
  void RecomputeCanvas() override;
  void RefreshReel(bool allStale) override;
  void RefreshStrip(bool full) override;
  void InvalidateBox(uint32_t box) override;
  void InvalidateCanvas(bool trackerOnly) override;
  void InvalidateRuler(bool vertical) override;
  void ShowCurrentFrameInReel(uint32_t reelFlags) override;
  void RepaintContainer() override;
  void RepaintCanvas() override;
  void RepaintRuler(bool vertical) override;
  void RepaintStrip() override;

 private:
  // The frame's layer list keeps the active window's layer selection: the
  // window losing activation takes it back, the one gaining it shows its own.
  void FollowLayerList(bool losing, bool gaining);
  // The strip's row at the window's bottom; 0 while the strip is hidden.
  int32_t StripRow() const;
  // Stores the reel splitter's position, kept between the window's top and the strip row.
  void ClampReelSplit(int32_t position);

  RefPtr<ImageView> m_view;
  RefPtr<DocStatusStrip> m_strip;
  int32_t m_stripHeight = 0;
  ProgressCancelBar m_progress;
  bool m_progressShown = false;
  RefPtr<ViewContainer> m_container;
  RefPtr<AnmReelWin> m_reelPane;
  // The bar between the container and the reel pane; its position counts
  // from the bottom, so the reel keeps its height while the window is sized.
  Splitter m_splitter;
  SplitterMouse m_splitterMouse{m_splitter};
  uint32_t m_reelShown;
  TimerEngine* m_timers = nullptr;
  std::unique_ptr<WindowTransport> m_transport;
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
