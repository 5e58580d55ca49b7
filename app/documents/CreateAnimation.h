// Create Animation: a bitmap document's picture becomes the first frame of a
// new animation document beside it; the bitmap stays as it is.
#pragma once

#include "framework/core/mdi/MDIFrame.h"
#include "operations/commands/DocCommandProcessor.h"
#include "views/documents/Document.h"

// The new animation in its window, or null when the document is no bitmap
// or the window could not be made.
RefPtr<Document> ConvertToAnimation(MDIFrame& frame, Document& bitmap);

// Code 265 on the document of key[0]: 0x30002 for a document that is no bitmap.
void InstallCreateAnimation(DocCommandProcessor& processor, MDIFrame& frame);
