// The canvas of a document window: it paints the current frame through the
// window's view, scrolls that view with its scroll bars and zooms with the
// wheel. Large repaints may go to the render thread, which composes them on
// a copy of the view and hands them back to be presented.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/base/RefPtr.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "framework/core/windows/Window.h"
#include "imaging/pixels/ColorValue.h"
#include "pluginhost/surface/DrawSurface.h"
#include "views/canvas/CanvasDrawHost.h"
#include "views/canvas/CanvasOverlay.h"
#include "views/canvas/CanvasView.h"
#include "views/canvas/SelTracker.h"
#include "views/canvas/ToolTracker.h"
#include "views/render/ImageView.h"

class RulerBase;
struct RulerPanNotify;

// The window class of the canvas and the rulers, redrawn whole on resize.
constexpr const char kCanvasWindowClass[] = "Anim.RedrawVH";
// Repaints of fewer pixels are always drawn at once.
constexpr int64_t kDeferredPaintPixels = 3000;
// The zoom commands the wheel runs through the command processor.
constexpr int32_t kCmdZoomIn = 189;
constexpr int32_t kCmdZoomOut = 190;
// While a drag lies past an edge, the canvas scrolls toward it each tick.
constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollInterval = 112;

class DrBmpWin : public Window {
 public:
  // The owner is the document window the canvas sits in.
  DrBmpWin(ImageView* view, MDIChildWin* owner);
  ~DrBmpWin() override;

  ImageView& View() const { return *m_view; }
  void SetView(ImageView* view);
  MDIChildWin* Owner() const { return m_owner; }

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // The view lays out and the scroll bars follow.
  void Relayout();
  void UpdateScrollBars();
  // The rulers beside the canvas follow its zoom and scroll; either may be null.
  void SetRulers(RulerBase* horizontal, RulerBase* vertical);
  // Which bars the client rectangle needs for the zoomed image.
  void GetScrollBarNeeds(const RECT& client, BOOL* horizontal, BOOL* vertical) const;
  // As a thumb position; with update the window repaints at once.
  void ScrollToX(int32_t position, BOOL update) { Scroll(SB_HORZ, SB_THUMBPOSITION, position, update); }
  void ScrollToY(int32_t position, BOOL update) { Scroll(SB_VERT, SB_THUMBPOSITION, position, update); }
  // The scroll bar positions, 0 where a bar cannot be read.
  int32_t GetScrollX() const;
  int32_t GetScrollY() const;
  int32_t WheelAccumulator() const { return m_wheel; }
  // The pixel (rows from the bottom) of the view's current cell, 16 bits a
  // channel; 0x40002 outside the image or when the cell does not lock.
  Status GetPixel(int32_t x, int32_t y, ColorValue* color) const;
  Status GetPixelAtClientPoint(int32_t x, int32_t y, ColorValue* color) const;
  ToolTracker& Tracker() { return m_tracker; }

  // The selection outline (marching ants), first as "View.Selection.Show" says.
  void ShowSelection(bool show);
  bool IsSelectionShown() const { return m_selectionShown; }
  // One tick of the ants over the visible part: rebuilt when out of date
  // (then every phase painted once), else moved on by one; nothing while
  // the body moves or, unless the user asks, while the animation plays.
  void AnimateSelectionOutline();

  // The tools' rubber band in XOR: added to, and erased as a whole.
  Status AddOverlay(const OutlinePath& path) { return m_overlay.Add(GetHandle(), path, *m_view); }
  void ClearOverlay() { m_overlay.Clear(GetHandle(), *m_view); }
  CanvasOverlay& Overlay() { return m_overlay; }

  // What a tool draws on and the services it gets beside it.
  DrawSurface& Surface() { return m_surface; }
  ICanvasView* CanvasViewTable() { return &m_canvasView; }
  // The steps of the stroke records: the first keeps a copy of the
  // document's content, which a cancelled stroke gives back.
  void StrokeDown(int32_t x, int32_t y, uint32_t flags);
  void StrokeMove(int32_t x, int32_t y, uint32_t flags) { m_tracker.StrokeMoveStep(x, y, flags); }
  void StrokeUp(int32_t x, int32_t y, uint32_t flags);
  // The mouse is let go and the stroke dropped without a record.
  void CancelTracking();
  bool IsOwnerPlaying() const;
  void StopOwnerPlayback();
  // An animation window's canvas shows the onion skin, except while it plays.
  bool ShowsOnionSkin() const;

  // The selection handles, first as "View.SelectionGrab.Show" says.
  SelTracker& Handles() { return m_selTracker; }
  uint32_t GetShowGrabHandles() const { return m_showGrabHandles; }
  void SetShowGrabHandles(uint32_t show);
  // The handles follow the document's selection again.
  void RefreshSelectionTracker();
  void InvalidateSelectionHandles();
  // The selection's area, when the document has a selection.
  void InvalidateSelection();
  // The handles are shown around a selection, and not hidden by playback.
  bool IsGrabActive() const;
  // A drag of the selection's body hides the handles until its release.
  void HideHandlesForMove(bool hide);

  // The negation of "DrBmpWin.DragScroll", taken when the preference changes.
  void SetNoDragScroll(bool on) { m_noDragScroll = on; }
  bool NoDragScroll() const { return m_noDragScroll; }
  bool IsAutoScrolling() const { return m_autoScrolling; }

 private:
  void OnPaint(HWND window);
  void RefreshRulers();
  // Tab leaves the canvas for the window's zoom field.
  void TabAway();
  void OnRulerPan(const RulerPanNotify& notify);
  // False when the paint cannot go to the render thread.
  bool PostDeferred(HWND window, const RECT& rect);
  void OnRenderDone(HWND window, LPARAM request);
  void Scroll(int bar, int code, int32_t trackPosition, BOOL update);
  void OnWheel(int16_t delta);
  LRESULT OnMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // True when the selection handles took the message.
  bool OnHandleMouse(HWND window, UINT message, POINT client, uint32_t keys);
  void FinishHandleDrag(POINT client, uint32_t keys, bool cancelled);
  // The held handle's rubber band, dotted while the selection-only key is held.
  void ShowHandleBand(POINT client, uint32_t keys);
  // The cursor of the handle under the pointer; false when none answers.
  bool ShowHandleCursor(HWND window);
  // For a selection tool, whether the point lies on a selected pixel.
  bool IsInsideBody(POINT client) const;
  // A drag that leaves the client starts the ticks, unless the canvas
  // cannot scroll toward the pointer; one that comes back stops them.
  void FollowDrag(HWND window, UINT message, POINT client, WPARAM keys);
  bool WantsAutoScroll(HWND window, POINT client) const;
  // One step toward the pointer, which the drag then follows as a move.
  void OnAutoScrollTick(HWND window);
  void StopAutoScroll();

  RefPtr<ImageView> m_view;
  MDIChildWin* m_owner;
  int32_t m_wheel = 0;
  RulerBase* m_horizontalRuler = nullptr;
  RulerBase* m_verticalRuler = nullptr;
  bool m_noDragScroll;
  bool m_autoScrolling = false;
  POINT m_autoScrollPoint{};
  WPARAM m_autoScrollKeys = 0;
  bool m_selectionShown;
  CanvasOverlay m_overlay;
  DrawSurface m_surface;
  CanvasDrawHost m_drawHost{*this};
  CanvasView m_canvasView{*this};
  // The content as the stroke found it.
  RefPtr<DocData> m_strokeStart;
  SelTracker m_selTracker;
  uint32_t m_showGrabHandles;
  // Kept from paint to paint, so that a repaint reuses its pages.
  ComposedImage m_paintImage;
  ToolTracker m_tracker{*this};
};
