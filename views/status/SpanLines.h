// One-pixel spans and frames in a device context's background colour, as the
// lists, the strips and the status bar draw their separators and drop marks.
#pragma once

#include "platform/gdi.h"

// The span x..x+1 from y1 to y2; nothing when y2 is not below y1.
void DrawVertLine(HDC dc, int y1, int y2, int x);
// A one-pixel frame just inside the rectangle: top and bottom rows across the
// full width, left and right columns between them.
void DrawRectFrame(HDC dc, const RECT& rect);
