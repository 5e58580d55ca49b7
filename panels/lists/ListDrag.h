// What the lists share as drag sources of the program's own kinds: the drag
// state outside the list and its cursor, and handing the payloads on.
#pragma once

#include <cstdint>

#include "views/dragdrop/DropSources.h"

// Hits outside the list (codes 2 and 3) update the source's drag state.
void TrackDragOutside(DropSourceBase& source, HWND window, int x, int y, int32_t hit);
// The drag cursor for hits outside the list; null elsewhere or for the arrow.
HCURSOR DragCursorOutside(const DropSourceBase& source, HWND window, int32_t hit);
// Hands the source's payloads to the target under the client point: at once,
// or through the target's drop menu when asked (the right button).
void TrackPayloads(DropSourceBase& source, HWND window, int x, int y, uint32_t keys, BOOL ask, uint32_t kind);
