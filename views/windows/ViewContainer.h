// The part of a document window that holds the canvas and the two rulers
// beside it, with the filler boxes where the rulers end; it gives the focus
// to the canvas and never erases itself.
#pragma once

#include "framework/core/base/RefPtr.h"
#include "framework/core/windows/Window.h"
#include "views/canvas/DrBmpWin.h"
#include "views/rulers/Ruler.h"

// Containers and reel panes are not redrawn on resize.
constexpr const char kPaneWindowClass[] = "Pavix.NoRedrawVH";

class ViewContainer : public Window {
 public:
  // The rulers' shown flags come from the preferences.
  ViewContainer(ImageView* view, MDIChildWin* owner);
  ~ViewContainer() override;

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Rulers, boxes and canvas by the client size and the canvas's bars.
  void Layout();
  DrBmpWin* Canvas() const { return m_canvas.Get(); }
  Ruler* HorizontalRuler() const { return m_horizontal.Get(); }
  Ruler* VerticalRuler() const { return m_vertical.Get(); }
  void ShowHorizontalRuler(bool show) { m_horizontalShown = show; }
  void ShowVerticalRuler(bool show) { m_verticalShown = show; }
  bool IsHorizontalRulerShown() const { return m_horizontalShown; }
  bool IsVerticalRulerShown() const { return m_verticalShown; }
  // Above the vertical bar, beside the horizontal bar, where the rulers meet.
  const RECT& RightBox() const { return m_rightBox; }
  const RECT& BottomBox() const { return m_bottomBox; }
  const RECT& CornerBox() const { return m_cornerBox; }

 private:
  void OnPaint(HWND window);

  RefPtr<ImageView> m_view;
  MDIChildWin* m_owner;
  // The rulers outlive the canvas, which points at them.
  RefPtr<Ruler> m_horizontal;
  RefPtr<Ruler> m_vertical;
  RefPtr<DrBmpWin> m_canvas;
  bool m_horizontalShown;
  bool m_verticalShown;
  RECT m_rightBox{};
  RECT m_bottomBox{};
  RECT m_cornerBox{};
};
