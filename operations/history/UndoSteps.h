// Undoing and redoing one step on its document: an operation step swaps the
// document's content with the step's, a drawing step swaps the changed tiles
// and the selection surfaces in place, so undo and redo are one exchange
// applied twice.
#pragma once

#include <cstdint>

#include "operations/base/FrameServices.h"
#include "operations/history/UndoState.h"

enum class UndoDirection { kUndo, kRedo };

// The window the step's selections go to: the active one when it shows the
// document, else the document's first window, else none.
RefPtr<OpWindow> WindowOfDocument(FrameServices& frame, OpDocument& document);

void ApplyOperationStep(FrameServices& frame, OpDocument& document, UndoState& state, UndoDirection direction);
void ApplyDrawingStep(FrameServices& frame, OpDocument& document, UndoState& state, UndoDirection direction);
