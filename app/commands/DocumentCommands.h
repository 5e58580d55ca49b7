// The commands on the active document as a whole: Undo, Redo and Save; and
// Paste As New Image, which makes a document of the clipboard's image.
#pragma once

class AnimFrame;

// Code 0 (undo) or 7 (redo) for the active document; nothing without one.
void OnEditUndo(AnimFrame& frame);
void OnEditRedo(AnimFrame& frame);
// Saves with the content's own export plug-in, or asks Save As first; a
// cancelled choice saves nothing.
void OnFileSave(AnimFrame& frame);
// The Save As dialog whatever format the document has.
void OnFileSaveAs(AnimFrame& frame);
void OnEditPasteAsNewImage(AnimFrame& frame);
