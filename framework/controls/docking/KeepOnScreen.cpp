/*
 * Finds monitor work areas and shifts rectangles that lie outside all of them. KeepWindowOnScreen
 * measures a window and moves it by the result of KeepRectOnScreen, which first searches every
 * monitor for an overlap.
 */
#include "framework/controls/docking/KeepOnScreen.h"

#include "platform/window.h"

namespace {

void WorkAreaOf(HMONITOR monitor, RECT* workArea) {
  MONITORINFO info{};
  // GetMonitorInfoA fails unless the size is set beforehand.
  info.cbSize = sizeof(info);
  if (monitor && GetMonitorInfoA(monitor, &info)) {
    *workArea = info.rcWork;
  } else {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, workArea, 0);
  }
}

struct OverlapSearch {
  RECT rect;
  bool overlaps;
};

BOOL CALLBACK FindOverlap(HMONITOR monitor, HDC, LPRECT, LPARAM lParam) {
  auto* search = reinterpret_cast<OverlapSearch*>(lParam);
  RECT work{};
  WorkAreaOf(monitor, &work);
  RECT common{};
  // Rectangles that merely touch do not intersect. The first overlap settles the search, and FALSE
  // ends the enumeration.
  if (IntersectRect(&common, &search->rect, &work)) {
    search->overlaps = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void WorkAreaFor(const RECT& rect, RECT* workArea) { WorkAreaOf(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), workArea); }

void WorkAreaForPoint(POINT point, RECT* workArea) {
  WorkAreaOf(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), workArea);
}

bool KeepRectOnScreen(const RECT& rect, RECT* out) {
  OverlapSearch search{rect, false};
  EnumDisplayMonitors(HDC(), nullptr, FindOverlap, reinterpret_cast<LPARAM>(&search));
  if (search.overlaps) return false;
  RECT work{};
  WorkAreaFor(rect, &work);
  *out = rect;
  // With a work area from 0 to 1920, a left edge at 2500 moves to 1870, so 50 pixels reach in.
  if (out->left > work.right - kOnScreenMargin) OffsetRect(out, work.right - kOnScreenMargin - out->left, 0);
  if (out->top > work.bottom - kOnScreenMargin) OffsetRect(out, 0, work.bottom - kOnScreenMargin - out->top);
  // On this side the left edge itself lands 50 pixels inside the work area.
  if (out->right < work.left + kOnScreenMargin) OffsetRect(out, work.left + kOnScreenMargin - out->left, 0);
  if (out->bottom < work.top + kOnScreenMargin) OffsetRect(out, 0, work.top + kOnScreenMargin - out->top);
  return true;
}

void KeepWindowOnScreen(HWND window) {
  RECT rect{};
  RECT moved{};
  if (!GetWindowRect(window, &rect) || !KeepRectOnScreen(rect, &moved)) return;
  SetWindowPos(window, HWND(), moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
