// "Save A&ll" and "&Print...": the file commands that act on every document
// or ask for a printer first.
#pragma once

class AnimFrame;

// Every listed document is saved in list order; one never saved asks Save As.
void OnFileSaveAll(AnimFrame& frame);
// The print dialog, then the print operation for the active document.
void OnFilePrint(AnimFrame& frame);
