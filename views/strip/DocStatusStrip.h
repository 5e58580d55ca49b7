// The one-row strip at the bottom of a document window: the busy icon, the
// zoom field, for animations the transport buttons, and a status bar with
// the document's facts. It is the modeless dialog 109 in the window.
#pragma once

#include <cstdint>

#include "framework/controls/docking/DockToolbar.h"
#include "framework/controls/docking/StatBar.h"
#include "framework/controls/small/StaticImageCtl.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/dialogs/Dialog.h"
#include "views/render/ImageView.h"
#include "views/strip/BusyIcon.h"
#include "views/strip/ZoomEdit.h"

constexpr UINT kStripTemplate = 109;
constexpr UINT kStripZoomField = 1000;
constexpr UINT kStripStatusBar = 1107;
constexpr UINT kStripToolbar = 1111;
constexpr UINT kStripBusyIcon = 1128;

class DocStatusStrip : public Dialog {
 public:
  static constexpr uint32_t kBitmapStrip = 0;
  static constexpr uint32_t kAnimationStrip = 1;

  // The strip shows the view's document facts and sends the typed zoom to
  // the document window it is made in.
  DocStatusStrip(uint32_t kind, ImageView* view);
  ~DocStatusStrip() override;

  // The dialog inside the document window; 0x40002 when it cannot be made.
  Status Create(Window* documentWindow);
  // The GUI font's text height + 7, at least 25 pixels.
  static int32_t Height();
  // The width below which the status bar no longer fits.
  int32_t MinWidth() const;

  void RefreshAll();
  // The frame position pane alone.
  void RefreshFrame();
  // The busy icon turns at most every 250 ms of the clock.
  void ShowBusy(uint32_t nowMs);
  void ClearBusy();

  ZoomEdit& ZoomField() { return m_zoom; }
  StatBar& StatusBar() { return m_status; }
  DockToolbar& Toolbar() { return m_toolbar; }
  uint32_t Kind() const { return m_kind; }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnInitDialog(HWND window);
  void Layout(int32_t width);
  void PositionText(String& text) const;
  int32_t PaneOf(int32_t animationPane) const { return m_kind == kAnimationStrip ? animationPane : animationPane - 3; }

  uint32_t m_kind;
  RefPtr<ImageView> m_view;
  HWND m_documentWindow{};
  ZoomEdit m_zoom;
  StatBar m_status{TRUE, 0};
  DockToolbar m_toolbar;
  StaticImageCtl m_busyImage;
  BusyIcon m_busy;
};
