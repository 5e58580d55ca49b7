// Edit > Cut, Copy, Paste and Clear/Delete on the active window's selection:
// Cut and Clear leave the background colour behind (transparency above the
// first layer), Cut and Copy put the pixels on the clipboard, Paste floats
// the clipboard's image over the centre of the canvas.
#pragma once

#include "platform/types.h"

class AnimFrame;
class ViewZoom;

// The point Paste centres the pixels on: the middle of the canvas's client
// area in image coordinates, rows counted from the bottom.
POINT PastePoint(const RECT& client, const ViewZoom& view);

// Each does nothing without an active picture window.
void OnEditCut(AnimFrame& frame);
void OnEditCopy(AnimFrame& frame);
void OnEditPaste(AnimFrame& frame);
// The cut of Cut without the clipboard.
void OnEditClear(AnimFrame& frame);
