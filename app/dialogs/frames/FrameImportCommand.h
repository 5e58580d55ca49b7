// "Import Frames...": image files chosen in the import dialog become frames
// of the active animation, at its current frame and layer.
#pragma once

class AnimFrame;

void OnImportFrames(AnimFrame& frame);
