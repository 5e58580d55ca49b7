// The picture control of the plug-in dialogs: one content through a view of
// its own, fitted to its area, zoomed, scrolled with its bars or by dragging
// it with the hand, and blank or greyed while it has nothing to show.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>

#include "framework/controls/input/MouseCapture.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/dialogs/Dialog.h"
#include "framework/core/windows/Window.h"
#include "imaging/document/DocData.h"
#include "platform/notify.h"
#include "views/render/ImageView.h"
#include "views/windows/WindowTransport.h"

// WM_NOTIFY codes to the parent.
constexpr int kPreviewScrolled = -2;
constexpr int kPreviewTransport = -1;

// After the transport handled one of its messages.
struct PreviewTransportNotify {
  NMHDR header;
  uint32_t message;
};
static_assert(sizeof(PreviewTransportNotify) == 32 && offsetof(PreviewTransportNotify, message) == 24);
// The hand cursors of the drag.
constexpr uint32_t kOpenHandCursor = 28337;
constexpr uint32_t kClosedHandCursor = 28338;

class PreviewWin : public Window, private MouseCapture {
 public:
  static constexpr uint32_t kDragScroll = 1;
  static constexpr uint32_t kFitNoEnlarge = 2;
  static constexpr int kZoomIn = 0, kZoomOut = 1, kZoomOne = 2, kZoomFit = 3;

  PreviewWin();
  // A playback still running stops: the engine must not tick a window that is gone.
  ~PreviewWin() override;

  Status Create(int x, int y, int width, int height, Window* parent, uint32_t options);
  // Over the dialog's control, in its place in the Z order and with its id;
  // the control goes. Without such a control the preview is made empty.
  Status CreateInPlaceOf(int controlId, Dialog* dialog, uint32_t options);
  // Holds the content, rebuilds the view and fits the picture.
  void SetData(DocData* data);
  void SetBlank(bool blank);
  void GoToFrame(uint32_t frame, BOOL invalidate, BOOL update);
  void SetZoom(int kind, BOOL redraw);
  // This zoom, keeping the anchor where it is on screen.
  void SetZoomValue(float zoom, const POINT* anchor);
  bool CanZoomIn() const { return m_view && m_view->zoom < 64.0f; }
  bool CanZoomOut() const { return m_view && m_view->zoom > 0.05f; }
  // The largest rectangle of the image's shape in the area, with its zoom.
  void FitImageRect(int32_t width, int32_t height, RECT* out, float* zoom) const;
  ImageView* View() const { return m_view.Get(); }
  // Frames step and play on the engine once the preview has a picture.
  void SetTimerEngine(TimerEngine* engine);
  WindowTransport* Transport() const { return m_transport.get(); }

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Status CreateAt(int x, int y, int width, int height, HWND parent, uint32_t options, UINT controlId);
  void ApplyZoom(float zoom, const POINT* anchor, BOOL redraw);
  void RebuildView();
  void MakeTransport();
  void UpdateScrollBars();
  bool BarShown(int bar) const;
  void Scroll(int bar, int code, int32_t trackPosition, BOOL update);
  void Notify(int code);
  void Paint(HWND window, HDC given);

  BOOL OnButtonDown(HWND window, UINT message, int x, int y, uint32_t keys) override;
  void OnMouseMove(HWND window, int x, int y, uint32_t keys, uint32_t state) override;
  void OnButtonUp(HWND window, UINT message, int x, int y, uint32_t keys) override;
  int32_t HitTest(HWND window, int x, int y) override;
  HCURSOR CursorForHit(HWND window, int32_t hit) override;

  RefPtr<ImageView> m_view;
  RefPtr<DocData> m_data;
  uint32_t m_blank = 1;
  uint32_t m_enabled = 1;
  uint32_t m_options = 0;
  int32_t m_dragStartX = 0;
  int32_t m_dragStartY = 0;
  uint32_t m_dragged = 0;
  TimerEngine* m_timers = nullptr;
  std::unique_ptr<WindowTransport> m_transport;
};
