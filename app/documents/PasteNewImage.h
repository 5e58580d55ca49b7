// Paste As New Image: the clipboard's image, with its selection mask when it
// has one, becomes a new one-frame bitmap document of its own size.
#pragma once

#include "framework/core/mdi/MDIFrame.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/document/CurrentColors.h"
#include "operations/commands/DocCommandProcessor.h"

// 0, 0x40002 when the clipboard cannot be opened or holds no image, or the
// status of the step that failed; nothing is made then.
Status PasteAsNewImage(MDIFrame& frame, BufferManager& buffers, const ColorValue& background);

// The processor's command for it; the document takes the current background.
void InstallPasteAsNewImage(DocCommandProcessor& processor, MDIFrame& frame, BufferManager& buffers,
                            CurrentColors& colors);
