/*
 * Keeps a number per drag kind as a window property, so a window's role can be read from its
 * handle alone. The setters write it, DropTargetValue reads it and the predicates compare it.
 * Windows expects properties to be removed before their window is destroyed, which
 * ClearDropTargets does for all three kinds.
 */
#include "views/dragdrop/DropTargets.h"

namespace {

void SetTarget(HWND window, const char* property, int value) {
  // The number sits in the handle value itself, so nothing is allocated or freed.
  SetPropA(window, property, HANDLE(static_cast<uint32_t>(value)));
}

}  // namespace

void SetDropColorTarget(HWND window, int value) { SetTarget(window, kDropColorProperty, value); }
void SetDropFrameTarget(HWND window, int value) { SetTarget(window, kDropFrameProperty, value); }
void SetDropLayerTarget(HWND window, int value) { SetTarget(window, kDropLayerProperty, value); }

void ClearDropTargets(HWND window) {
  RemovePropA(window, kDropColorProperty);
  RemovePropA(window, kDropFrameProperty);
  RemovePropA(window, kDropLayerProperty);
}

int DropTargetValue(HWND window, const char* property) {
  if (!window) return 0;
  return static_cast<int>(GetPropA(window, property).value);
}

bool IsColorListTarget(HWND window) { return DropTargetValue(window, kDropColorProperty) == 2; }
bool IsReelTarget(HWND window) { return DropTargetValue(window, kDropFrameProperty) == 1; }
bool AcceptsFrames(HWND window) {
  const int value = DropTargetValue(window, kDropFrameProperty);
  return value == 1 || value == 2;
}
bool IsLayerListTarget(HWND window) { return DropTargetValue(window, kDropLayerProperty) == 1; }
bool AcceptsLayers(HWND window) {
  const int value = DropTargetValue(window, kDropLayerProperty);
  return value == 1 || value == 2;
}

HWND FindDropWindow(POINT screen, HWND source) {
  RECT rect{};
  // Inside its rectangle the source wins even over a window lying on top of it.
  if (source && GetWindowRect(source, &rect) && PtInRect(&rect, screen)) return source;
  return WindowFromPoint(screen);
}
