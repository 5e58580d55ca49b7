// A window of a system class (edit, list view, MDI client) driven through the
// framework's window procedure: the object replaces the window's procedure
// and passes what it does not handle to the one it replaced.
#pragma once

#include "framework/core/windows/Window.h"

class SubclassWindow : public Window {
 public:
  // Detaches by destroying the window.
  ~SubclassWindow() override;

  // OnDestroy: puts the previous procedure back and gives it WM_DESTROY.
  void OnDestroy() override { Detach(); }
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    return SubclassProc(window, message, wParam, lParam);
  }
  // A window this object made goes with its parent; an attached one only
  // tells its children.
  void OnParentDestroy() override;

  void Attach(HWND window);
  void Detach();
  // CreateWindowExA, then attaches; 0x40002 when creation fails.
  Status Create(LPCSTR className, LPCSTR text, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                HWND parent, LPVOID creationParameter, UINT menuOrId);
  LRESULT SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  WNDPROC m_previous = nullptr;
  uint32_t m_createdByObject = 0;
};
