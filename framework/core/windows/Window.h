// Base of every window object. The object owns its window; the window finds
// its object through its user data, and every framework class shares one
// window procedure that forwards to the object.
#pragma once

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/RefObject.h"
#include "platform/window.h"

class Window : public RefObject {
 public:
  Window() = default;
  // Destroys the window first when it still exists.
  ~Window() override;

  // Tells the children, then destroys the window; the handle is cleared in
  // any case. 0x40002 when DestroyWindow fails.
  virtual Status Destroy();
  // The WM_CREATE answer: 0 to go on, -1 to fail the creation.
  virtual LRESULT OnCreate(HWND window, CREATESTRUCTA* create);
  // On WM_DESTROY, before the object is detached.
  virtual void OnDestroy();
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The parent goes away: the base tells this window's own children.
  virtual void OnParentDestroy();

  // CreateWindowExA with the module instance; WM_CREATE attaches the creation
  // object, or this object when none is given. 0x40002 when creation fails.
  Status Create(LPCSTR className, LPCSTR text, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                HWND parent, Window* creationObject, UINT menuOrId);
  LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Sends the parent-destroy message to every direct child; a child that
  // destroys itself does not break the walk.
  void BroadcastParentDestroy();
  // Centres a child in its parent's client area, anything else on its owner
  // or the work area, keeping it inside those bounds.
  void CenterOnOwner(HWND around);
  void InvalidateClientArea(BOOL erase);

  HWND GetHandle() const { return m_window; }
  static Window* FromHandle(HWND window);

  static LRESULT CALLBACK CommonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  void SetHandle(HWND window) { m_window = window; }
  friend class Dialog;

 private:
  HWND m_window{};
};

// While the window holds the capture, asks it for the cursor at the client point.
void RefreshCaptureCursor(HWND window, int x, int y);
// WM_SIZE with the current client size.
void ResizeToClient(HWND window);
