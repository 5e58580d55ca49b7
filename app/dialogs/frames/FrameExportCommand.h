// Animation > Export Frames: the Export Frames dialog over the active
// animation, then the export of the frames it chose into the chosen folder.
#pragma once

class AnimFrame;
class OverwriteQuestion;

void OnExportFrames(AnimFrame& frame);
// What the export asks before it replaces a file; the frame installs it
// with the processor's export command.
OverwriteQuestion& ExportFramesQuestion();
