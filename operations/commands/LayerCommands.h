// The handlers of the layer state commands: the current layer, visibility
// and exclusivity of the active window's document, and the rows the Layers
// panel's list selects. None is stored, none records undo, and each answers
// 0 to the processor.
#pragma once

class DocCommandProcessor;

void InstallLayerCommands(DocCommandProcessor& processor);
