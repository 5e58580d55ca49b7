// The desktop's one monitor and the system parameters that describe it.
#include <cstring>

#include "window/WindowTree.h"

using platform::WindowTree;

namespace {
constexpr HMONITOR kPrimaryMonitor{0x00C00004u};

RECT Screen() {
  std::lock_guard lock(WindowTree::Lock());
  return WindowTree::Find(WindowTree::Desktop())->rect;
}

// With a single monitor, every default but MONITOR_DEFAULTTONULL leads to the primary one, even
// for a place off the screen.
HMONITOR Answer(bool onScreen, DWORD flags) {
  return onScreen || flags != MONITOR_DEFAULTTONULL ? kPrimaryMonitor : nullptr;
}
}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  RECT screen = Screen();
  return Answer(PtInRect(&screen, point) != FALSE, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (rect == nullptr) return nullptr;
  RECT screen = Screen();
  RECT both;
  // Rectangles that merely touch the screen's edge do not intersect it and count as off the
  // screen.
  return Answer(IntersectRect(&both, &screen, rect) != FALSE, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT rect;
  // A window without a rectangle is treated like one off the screen, so the flags decide.
  if (!GetWindowRect(window, &rect)) return Answer(false, flags);
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  // The caller's cbSize tells which of the two structures was passed; only the longer one has room
  // for the device name filled in below.
  if (monitor != kPrimaryMonitor || info == nullptr ||
      (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = Screen();
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &info->rcWork, 0);
  info->dwFlags = MONITORINFOF_PRIMARY;
  if (info->cbSize == sizeof(MONITORINFOEXA)) {
    auto* extended = reinterpret_cast<MONITORINFOEXA*>(info);
    // The name is shorter than the field, and strncpy fills the rest with zeros, so it ends
    // properly.
    std::strncpy(extended->szDevice, "DISPLAY1", CCHDEVICENAME);
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  RECT screen = Screen();
  RECT shown = screen;
  // A clip that misses the screen is still a success; the callback is just not called. Otherwise
  // it gets the overlap, not the whole screen.
  if (clip != nullptr && !IntersectRect(&shown, &screen, clip)) return TRUE;
  proc(kPrimaryMonitor, dc, &shown, lParam);
  return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT, LPVOID pvParam, UINT) {
  if (action != SPI_GETWORKAREA || pvParam == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Nothing docks at the screen's edges, so all of it is work area.
  *static_cast<RECT*>(pvParam) = Screen();
  return TRUE;
}
