// Animation > Export Frames: the Export Frames dialog over the active
// animation, then the export of the frames it chose into the chosen folder.
#pragma once

class AnimFrame;
void OnExportFrames(AnimFrame& frame);
