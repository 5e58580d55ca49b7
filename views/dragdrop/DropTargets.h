// Which of the program's windows accept dragged colours, frames and layers:
// a window property per kind, whose value names the kind of control.
#pragma once

#include "platform/window.h"

constexpr const char kDropColorProperty[] = "Drop.Color";
constexpr const char kDropFrameProperty[] = "Drop.Frame";
constexpr const char kDropLayerProperty[] = "Drop.Layer";

// Colours: 1 a swatch, 2 a palette list. Frames: 1 a reel, 2 the workspace.
// Layers: 1 a layer list, 2 the workspace.
void SetDropColorTarget(HWND window, int value);
void SetDropFrameTarget(HWND window, int value);
void SetDropLayerTarget(HWND window, int value);
// Before the window is destroyed: it accepts nothing any more.
void ClearDropTargets(HWND window);
// The property's value, 0 without it.
int DropTargetValue(HWND window, const char* property);

bool IsColorListTarget(HWND window);
bool IsReelTarget(HWND window);
bool AcceptsFrames(HWND window);
bool IsLayerListTarget(HWND window);
bool AcceptsLayers(HWND window);

// The source window when the point lies in its window rectangle, else the
// window at the point.
HWND FindDropWindow(POINT screen, HWND source);
