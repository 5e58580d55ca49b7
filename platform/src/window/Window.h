// One window of the tree. Every field is guarded by WindowTree::Lock(); the
// window procedure is never called with that lock held.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/HandleTable.h"
#include "gdi/Region.h"
#include "window/WindowClass.h"

namespace platform {

class Window : public PlatformObject {
 public:
  HWND handle;
  DWORD threadId = 0;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;  // a child's id; a top-level window's menu is in menu
  HMENU menu;
  LONG_PTR userData = 0;
  HINSTANCE instance;
  HWND parent;  // the desktop for a top-level window; null for the desktop
  HWND owner;
  std::vector<HWND> children;  // in Z order, the top one first
  RECT rect{};                 // the whole window, in its parent's client coordinates
  RECT client{};               // the client area, in the same coordinates
  std::string text;
  std::vector<std::pair<std::string, HANDLE>> properties;
  std::vector<uint8_t> extra;
  // Size and place to come back to from minimized or maximized.
  RECT restored{};
  // The frame's scroll bars, SB_HORZ and SB_VERT.
  struct ScrollBar {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool disabled = false;
    bool tracking = false;  // the thumb is held and drawn at trackPos
  } scrollBars[2];
  // What needs painting, in client coordinates, and how.
  Region update;
  bool erase = false;
  bool frame = false;
  bool internalPaint = false;
  bool destroying = false;  // DestroyWindow has begun; no new children
  // Its WM_DESTROY or WM_NCDESTROY has gone out. Until then a window of a
  // tree being destroyed can still be destroyed on its own, as a parent's
  // WM_DESTROY may do with its children.
  bool teardownSent = false;
};

}  // namespace platform
