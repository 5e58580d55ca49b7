// Brings floating windows back onto a monitor's work area, for placements
// stored on a larger desktop or after the desktop shrank.
#pragma once

#include "platform/types.h"

// How far a window brought back reaches into the work area.
constexpr int kOnScreenMargin = 50;

// The work area of the monitor nearest to the rectangle or point; the
// primary work area when there is no monitor information.
void WorkAreaFor(const RECT& rect, RECT* workArea);
void WorkAreaForPoint(POINT point, RECT* workArea);

// False when the rectangle overlaps some work area; otherwise out is moved
// at least the margin into the nearest work area.
bool KeepRectOnScreen(const RECT& rect, RECT* out);
// Moves the window (no z-order change) when it lies off every work area.
void KeepWindowOnScreen(HWND window);
