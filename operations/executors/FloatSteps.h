// The steps other operations run before they change pixels: a floating
// selection is put back into its layer, or pixels are lifted into one.
#pragma once

#include "imaging/pixels/ColorValue.h"
#include "operations/tasks/DocOpTask.h"

// Commits floating pixels into the cell (their layer, the current frame).
// The layer is clamped to the last one, since the stack may have shrunk.
Status DropFloatingSelection(DocOpTask& task);

// Float flag 0 drops floating pixels; 1 lifts the pixels under the selection
// from the current layer, leaving the fill colour behind.
Status SetSelectionFloating(DocOpTask& task, uint32_t floatFlag, const ColorValue& fill);
