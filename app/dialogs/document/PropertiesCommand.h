// "Properties": the document properties sheet for the active document
// window, over the main window; its result is not used.
#pragma once

class AnimFrame;

void OnImageProperties(AnimFrame& frame);
