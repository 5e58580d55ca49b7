// The part of a document window that holds the canvas (and the rulers
// beside it); it gives the focus to the canvas and never erases itself.
#pragma once

#include "framework/core/base/RefPtr.h"
#include "framework/core/windows/Window.h"
#include "views/canvas/DrBmpWin.h"

// Containers and reel panes are not redrawn on resize.
constexpr const char kPaneWindowClass[] = "Pavix.NoRedrawVH";

class ViewContainer : public Window {
 public:
  ViewContainer(ImageView* view, MDIChildWin* owner) : m_view(view), m_owner(owner) {}

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The canvas takes the client area.
  void Layout();
  DrBmpWin* Canvas() const { return m_canvas.Get(); }

 private:
  RefPtr<ImageView> m_view;
  MDIChildWin* m_owner;
  RefPtr<DrBmpWin> m_canvas;
};
