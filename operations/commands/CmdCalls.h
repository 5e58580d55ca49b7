// The typed calls of the commands built here: each passes exactly the C
// types its row reads from the call, so nobody writes the variadic call of
// DocCommandProcessor::Execute by hand.
#pragma once

#include <cstddef>
#include <cstdint>

#include "operations/commands/DocCommandProcessor.h"

class ColorParams;
class CommandParams;
class FileList;
class ParameterSet;
class ToolSet;
struct ParamValue;
class PrinterDcParams;
class U32Array;
class UndoState;
struct ColorValue;
struct ExportFramesRecord;
struct OnionSkinRecord;
struct SelTransformState;

// A record as a caller fills it: keys -1, arguments with the call.
CmdRecord MakeCommand(int32_t code, int32_t documentId = kCmdAnyKey);

// Code 163: the New dialog's record, its bytes as they are stored.
Status NewDocument(DocCommandProcessor& processor, const uint8_t* record, size_t size);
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
// Codes 178 and 195 to 199: a switch on or off.
Status SetViewSwitch(DocCommandProcessor& processor, int32_t code, int32_t documentId, bool on);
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
// Code 268: the source's frames go in at the position, its first layer onto the layer.
Status CopyFrames(DocCommandProcessor& processor, int32_t documentId, uint32_t position, uint32_t layer,
                  DocData* source);
// Code 271 deletes, 272 moves the listed frames.
Status DeleteFrameList(DocCommandProcessor& processor, int32_t documentId, const U32Array* frames);
Status MoveFrameList(DocCommandProcessor& processor, int32_t documentId, const U32Array* frames, uint32_t target);
// Codes 274 set, 275 add and 276 subtract a delay; 277 scales by a factor.
Status ChangeFrameDelays(DocCommandProcessor& processor, int32_t code, int32_t documentId, const U32Array* frames,
                         int64_t delayNs);
Status ScaleFrameDelays(DocCommandProcessor& processor, int32_t documentId, const U32Array* frames, double factor);
// Code 278.
Status ChangeFrameName(DocCommandProcessor& processor, int32_t documentId, const FrameLayerSelection* frame,
                       const char* name);
// Code 285.
Status SlideLayers(DocCommandProcessor& processor, int32_t documentId, int32_t offset,
                   const FrameLayerSelection* selection);
// Code 254: copy 0 moves the layers.
Status CopyMoveLayers(DocCommandProcessor& processor, int32_t documentId, uint32_t target,
                      const FrameLayerSelection* selection, uint32_t copy);
// Code 294.
Status FeatherSelection(DocCommandProcessor& processor, int32_t documentId, int32_t amount);
// Codes 293, 301 and 302: resize, rotate and skew the selection.
Status TransformSelection(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t floatFlag,
                          const SelTransformState* state, const ColorValue* fill);
// Code 300, with the caller's content before the move and its working copy.
Status MoveSelection(DocCommandProcessor& processor, int32_t documentId, uint32_t floatFlag,
                     const SelTransformState* state, const ColorValue* fill, DocData* before, DocData* working);
// Codes 304 (with the to-clipboard flag), 305 and 306.
Status CutSelection(DocCommandProcessor& processor, int32_t documentId, const FrameLayerSelection* selection,
                    ColorParams* record, uint32_t toClipboard);
Status ClipboardSelection(DocCommandProcessor& processor, int32_t code, int32_t documentId,
                          const FrameLayerSelection* selection, ColorParams* record);
// Code 309 and, with an option, 310; a flag above 0 means a file.
Status SaveSelection(DocCommandProcessor& processor, int32_t documentId, const char* name, uint32_t toFile);
Status LoadSelection(DocCommandProcessor& processor, int32_t documentId, const char* name, uint32_t fromFile,
                     uint32_t option);
// Codes 167 (frame import) and 169 (Insert Special): the list, the insert position and the layer.
Status InsertFileList(DocCommandProcessor& processor, int32_t code, int32_t documentId, FileList* files,
                      uint32_t position, uint32_t layer);
// Codes 175 to 177: the record's one reference goes with the call; 175 keeps the stored value in it.
Status FramesClipboard(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t value,
                       CommandParams* record, uint32_t stored);
// Codes 255 to 260: the plug-in's ProgID; an empty one clears the outline or fill slot.
Status SelectPlugin(DocCommandProcessor& processor, int32_t code, const char* progId);
// Code 314.
Status PrintDocument(DocCommandProcessor& processor, int32_t documentId, PrinterDcParams* printer);
// Code 280: the transition's ProgID, the frames, its values, the rebuild flag, frames and delay.
Status ApplyTransition(DocCommandProcessor& processor, int32_t documentId, const char* progId,
                       const FrameLayerSelection* selection, const ParamValue* values, int32_t count,
                       uint32_t rebuild, uint32_t frames, int64_t delayNs);
// Code 281; the command takes a reference on the tool set.
Status ApplyFilter(DocCommandProcessor& processor, int32_t documentId, const String* progId, uint32_t vary,
                   const ParameterSet* start, const ParameterSet* end, const FrameLayerSelection* selection,
                   ToolSet* tools);
// Code 296.
Status ModifySelection(DocCommandProcessor& processor, int32_t documentId, const String* progId,
                       const ParameterSet* values, ToolSet* tools);
// Code 168: the export dialog's choice and the frames.
Status ExportFrames(DocCommandProcessor& processor, int32_t documentId, const ExportFramesRecord* choice,
                    const FrameLayerSelection* selection);
// Code 279: the frames to pick from (1 the selected, 2 all), then how many to
// select and how many to skip in turn.
Status SelectFramesAdvanced(DocCommandProcessor& processor, uint32_t frames, uint32_t take, uint32_t skip);
// Code 289: the active animation window's onion skinning takes the record.
Status SetOnionSkin(DocCommandProcessor& processor, const OnionSkinRecord* record);
// Code 327: the current brush's tip grows by the steps (negative shrinks it).
Status ChangeBrushSize(DocCommandProcessor& processor, int32_t dx, int32_t dy);
