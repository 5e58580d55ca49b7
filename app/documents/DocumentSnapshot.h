// The fields of the command states' snapshot that come from the active
// document, its content and its picture window.
#pragma once

#include "app/commands/CommandStates.h"
#include "framework/core/mdi/DocList.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

// Either may be null; what is missing leaves its fields as they are.
void FillDocumentSnapshot(Document* document, ImageWin* window, DocList& documents, CommandContext& context);
