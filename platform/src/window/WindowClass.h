// Registered window classes: what every window of a class starts with, found
// by name or atom. Local classes belong to a module; global ones
// (CS_GLOBALCLASS) answer for every module.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int windowExtra = 0;
  HINSTANCE instance;
  HICON icon;
  HICON smallIcon;
  HCURSOR cursor;
  HBRUSH background;
  // A menu named by string, or by number in menuId.
  std::string menuName;
  uintptr_t menuId = 0;
  std::vector<uint8_t> extra;
  std::atomic<int> windows{0};
};

class ClassTable {
 public:
  // The atom, or 0 with the last error set.
  static ATOM Register(const WNDCLASSEXA& info);
  static bool Unregister(LPCSTR name, HINSTANCE instance);
  // The class a module sees under this name or atom; null when none.
  static std::shared_ptr<WindowClass> Find(LPCSTR name, HINSTANCE instance);
};

}  // namespace platform
