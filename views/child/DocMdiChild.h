// Base of the program's document windows: the operations the frame, the
// commands and the documents call on any document window, with the
// answers of a window that has no view, and the status-bar layout of its
// document kind while it has the focus.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "imaging/document/DocData.h"
#include "platform/types.h"
#include "views/render/ImageView.h"

class DrBmpWin;

class DocMdiChild : public MDIChildWin {
 public:
  // 1 for bitmap windows, 2 for animation windows.
  explicit DocMdiChild(uint32_t kind) : m_kind(kind) {}

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual uint32_t NextSerial() = 0;
  // Whether the zoom changed.
  virtual BOOL SetZoom(float, const POINT*, BOOL, BOOL, BOOL, BOOL) { return FALSE; }
  virtual BOOL SetZoomAndResize(float, const POINT*, BOOL, BOOL, BOOL, BOOL) { return FALSE; }
  // The base re-sends the window its client size.
  virtual void Layout();
  virtual LRESULT ToolCommand(UINT) { return 0; }
  // The base invalidates the client with erase and, with now, repaints at once.
  virtual void RedrawAll(BOOL now);
  virtual RefPtr<ImageView> GetImageView() { return {}; }
  virtual void ShowHorzRuler(BOOL, BOOL) {}
  virtual void ShowVertRuler(BOOL, BOOL) {}
  virtual BOOL IsHorzRulerShown() { return FALSE; }
  virtual BOOL IsVertRulerShown() { return FALSE; }
  virtual void ShowPixelCaret(BOOL) {}
  virtual BOOL IsPixelCaretOn() { return FALSE; }
  virtual void ShowSelectionGrab(BOOL) {}
  virtual BOOL IsSelectionGrabShown() { return FALSE; }
  virtual void RefreshPixelCaret() {}
  virtual void ShowStatusStrip(BOOL) {}
  virtual BOOL IsStatusStripShown() { return FALSE; }
  virtual void ShowSelection(BOOL) {}
  virtual BOOL IsSelectionShown() { return FALSE; }
  virtual void ShowGrid(BOOL) {}
  virtual BOOL IsGridShown() { return FALSE; }
  virtual void SetSnapToGrid(BOOL) {}
  virtual BOOL IsSnapToGrid() { return FALSE; }
  virtual Status CopyViewState(DocMdiChild*) { return 0; }
  // Which frames a tool's stroke draws on: 0 the current, 1 the selected, 2 all.
  virtual uint32_t GetMultiFrameDraw() { return 0; }
  // The canvas a tool draws on; null for a window without one.
  virtual DrBmpWin* GetCanvas() const { return nullptr; }
  virtual bool IsPlaying() const { return false; }
  // A stroke begins: playback stops on the frame it showed.
  virtual void StopPlaybackForStroke() {}

  // The kind of the document the window shows: 1 bitmap, 2 animation.
  uint32_t GetDocKind() const { return m_kind; }
  // The document's current content, which the window's view shows; no
  // reference is taken.
  DocData* GetDocData();

 private:
  uint32_t m_kind;
};
