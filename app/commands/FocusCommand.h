// View > "Focus to Image Window" (Esc): the keyboard goes back to the active
// document window, from a panel, a bar or the status strip's field.
#pragma once

class AnimFrame;

// Nothing without an active document window.
void OnViewFocusToImageWindow(AnimFrame& frame);
