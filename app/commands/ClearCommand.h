// Edit > Clear/Delete: the window's selection cut to the background colour,
// nothing to the clipboard.
#pragma once

class AnimFrame;

// Nothing without an active picture window.
void OnEditClear(AnimFrame& frame);
