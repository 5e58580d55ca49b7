// The MDI client window of the main frame, subclassed so the frame's object
// sees its messages.
#pragma once

#include "framework/core/windows/SubclassWindow.h"

class Doc;
class MDIChildWin;

class MDIClient : public SubclassWindow {
 public:
  static constexpr UINT kWindowMenuText = 28236;

  // Makes the client inside the main frame's window, with the frame menu's
  // Window menu as its window list.
  Status Create(UINT firstChildId);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The object of the active child window, null when none is active.
  MDIChildWin* GetActiveChild() const;
  // The document of the active child window; no reference is added.
  Doc* GetActiveDoc() const;

  // The menu that lists the child windows: the top-level item whose text is
  // "&Window", else the second-to-last submenu.
  static HMENU FindWindowMenu(HMENU menuBar);
};
