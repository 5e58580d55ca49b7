// "&New...", "Save A&ll", "P&rint Setup..." and "&Print...": the file
// commands that make a document, act on every document or choose a printer.
#pragma once

class AnimFrame;

// The New dialog, then the described document in its first window.
void OnFileNew(AnimFrame& frame);
// Every listed document is saved in list order; one never saved asks Save As.
void OnFileSaveAll(AnimFrame& frame);
// The page setup of the active document's kind.
void OnPageSetup(AnimFrame& frame);
// The printer the next print and page setup use.
void OnFilePrintSetup(AnimFrame& frame);
// The print dialog, then the print operation for the active document.
void OnFilePrint(AnimFrame& frame);
