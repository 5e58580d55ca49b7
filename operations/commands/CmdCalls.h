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
// Codes 202 and 206: the new size, the resolutions and the anchor (202) or resampling mode (206).
Status ExecuteSizeCommand(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t width,
                          uint32_t height, double resolutionX, double resolutionY, uint32_t last);
// Code 264.
Status ChangeColorDepth(DocCommandProcessor& processor, int32_t documentId, int32_t bitsPerPixel);
// The document commands that take one index: 226 a layer position, 270 a frame position.
Status ExecuteIndexCommand(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t index);
// Code 253.
Status ChangeLayerName(DocCommandProcessor& processor, int32_t documentId, uint32_t layer, const char* name);
// Code 266, and 267 with a source frame when one is given.
Status InsertFrames(DocCommandProcessor& processor, int32_t documentId, uint32_t position, uint32_t count,
                    int64_t delayNs);
Status InsertDuplicateFrames(DocCommandProcessor& processor, int32_t documentId, uint32_t position, uint32_t count,
                             int64_t delayNs, uint32_t source);
