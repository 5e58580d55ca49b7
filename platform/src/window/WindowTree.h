// The window tree of the process's one desktop: the handle table of windows,
// parent and child links in Z order, and coordinates between windows.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "window/Window.h"

namespace platform {

class WindowTree {
 public:
  static std::recursive_mutex& Lock();
  // The desktop window, made on first use, as large as the screen.
  static HWND Desktop();
  static void ResizeDesktop(int width, int height);
  static std::shared_ptr<Window> Find(HWND window);
  // Like Find, with ERROR_INVALID_WINDOW_HANDLE when there is no such window.
  static std::shared_ptr<Window> FindOrFail(HWND window);
  static HWND Insert(std::shared_ptr<Window> window);
  static void Remove(HWND window);

  // Under Lock(). Places a window among its parent's children: after
  // insertAfter (a sibling, HWND_TOP or HWND_BOTTOM), keeping topmost
  // top-level windows above the others.
  static void Link(Window& window, HWND parent, HWND insertAfter);
  static void Unlink(Window& window);
  // Where the window's client area (or the whole window) starts on the screen.
  static POINT ClientOrigin(const Window& window);
  static POINT WindowOrigin(const Window& window);
  // Every window of the thread, children before their parents.
  static std::vector<HWND> WindowsOfThread(DWORD threadId);
  // Whether the window and every ancestor up to the desktop is visible.
  static bool IsShown(const Window& window);
};

}  // namespace platform
