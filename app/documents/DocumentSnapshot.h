// The fields of the command states' snapshot that come from the active
// document, its content and its picture window.
#pragma once

#include <vector>

#include "app/commands/CommandStates.h"
#include "app/commands/DynamicMenus.h"
#include "framework/core/mdi/DocList.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

class CtlLayer;
struct WindowDrawPrefs;

// Either may be null; what is missing leaves its fields as they are.
void FillDocumentSnapshot(Document* document, ImageWin* window, DocList& documents, CommandContext& context);

// What a drawing in the window uses of it and of the preferences; false
// without a picture window.
bool FillWindowDrawPrefs(ImageWin* window, WindowDrawPrefs& prefs);

// The Layers panel's list: its selected rows and whether it shows the active
// window. A null list leaves the fields as they are.
void FillLayerListSnapshot(CtlLayer* list, const ImageWin* active, CommandContext& context);

// A layer list's items for the content, top layer first; empty without content.
std::vector<LayerMenuItem> LayerMenuItemsOf(DocData* content, uint32_t currentLayer, const LayerMenuList& list);
