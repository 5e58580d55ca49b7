// The typed calls of the commands built here: each passes exactly the C
// types its row reads from the call, so nobody writes the variadic call of
// DocCommandProcessor::Execute by hand.
#pragma once

#include <cstdint>

#include "operations/commands/DocCommandProcessor.h"

class UndoState;

// A record as a caller fills it: keys -1, arguments with the call.
CmdRecord MakeCommand(int32_t code, int32_t documentId = kCmdAnyKey);

// Codes 0 to 7 of the history, and the commands without arguments.
Status ExecuteCommand(DocCommandProcessor& processor, int32_t code, int32_t documentId);
// Codes 8 and 9: the number of steps, or of undone steps, of all documents.
uint32_t CountSteps(DocCommandProcessor& processor, int32_t code);
// Codes 316 and 317; the stored record owns the state from then on.
Status RecordStep(DocCommandProcessor& processor, int32_t code, int32_t documentId, UndoState* state,
                  uint32_t extraFlags = 0);
// The layer state commands that take a layer index (237 to 245).
Status ExecuteLayerCommand(DocCommandProcessor& processor, int32_t code, uint32_t layer);
