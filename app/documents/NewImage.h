// New: the document the New dialog describes, made without a file and
// opened in its first window.
#pragma once

#include "app/dialogs/document/NewDocRecord.h"
#include "framework/core/mdi/MDIFrame.h"
#include "imaging/buffers/BufferManager.h"
#include "operations/commands/DocCommandProcessor.h"
#include "pluginhost/contract/DocumentInfo.h"

// The header of the described image: a bitmap has one frame whatever the
// record says, and a resolution of 0 becomes 75 dpi.
ImageInfo NewImageHeader(const NewDocRecord& record);

// 0x30002 for a kind other than bitmap and animation, or the status of
// building the content; nothing is listed then.
Status OpenNewImage(MDIFrame& frame, BufferManager& buffers, const NewDocRecord& record);

// The processor's command for it: the record's 104 bytes; any other size
// gives 0x30002 and makes nothing.
void InstallNewDocument(DocCommandProcessor& processor, MDIFrame& frame, BufferManager& buffers);
