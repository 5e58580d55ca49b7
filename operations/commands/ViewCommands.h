// The View menu's editing switches and the undo switch of a document: they
// change no content, so they run at once on the UI thread and record no step.
#pragma once

#include "operations/commands/DocCommandProcessor.h"

// 178 the document's undo-disabled flag; 195 to 199 the drawing preferences
// of the active picture window; 286 to 288 which frames the drawing edits.
void InstallViewCommands(DocCommandProcessor& processor);
