/*
 * Gives each command a typed C++ function in front of the processor's variadic Execute. A function
 * builds a zeroed record with MakeCommand, converts its arguments to the types the receiving side
 * reads, and passes them with their count. The compiler cannot check what goes through the
 * variadic part, so order, width and count here must agree with the command's reader. Structures
 * and lists mostly go as bare addresses, so they must stay alive while Execute runs.
 */
#include "operations/commands/CmdCalls.h"

#include <cstring>

#include "imaging/document/CommandHeader.h"

// Clearing comes first, since it would otherwise wipe what InitCommandHeader sets. The document
// goes into the first key; calls that leave out the id use the declared default.
CmdRecord MakeCommand(int32_t code, int32_t documentId) {
  CmdRecord record;
  std::memset(&record, 0, sizeof(record));
  InitCommandHeader(record);
  record.code = code;
  record.key[0] = documentId;
  return record;
}

Status ExecuteCommand(DocCommandProcessor& processor, int32_t code, int32_t documentId) {
  CmdRecord record = MakeCommand(code, documentId);
  // The second argument is the number of typed arguments that follow, here none.
  return processor.Execute(&record, 0);
}

// Asks by running the command with the address of a counter. The status is not looked at, so a
// command that writes no count yields 0.
uint32_t CountSteps(DocCommandProcessor& processor, int32_t code) {
  CmdRecord record = MakeCommand(code);
  uint32_t count = 0;
  processor.Execute(&record, 1, &count);
  return count;
}

Status RecordStep(DocCommandProcessor& processor, int32_t code, int32_t documentId, UndoState* state,
                  uint32_t extraFlags) {
  CmdRecord record = MakeCommand(code, documentId);
  // Added with OR, so flags already set by the header setup survive.
  record.flags |= extraFlags;
  return processor.Execute(&record, 1, reinterpret_cast<uintptr_t>(state));
}

Status ExecuteLayerCommand(DocCommandProcessor& processor, int32_t code, uint32_t layer) {
  CmdRecord record = MakeCommand(code);
  // The layer is widened to uintptr_t because a variadic call does not convert it: a reader
  // fetching a pointer-sized value from a 32-bit argument would have undefined behavior on a
  // 64-bit build.
  return processor.Execute(&record, 1, static_cast<uintptr_t>(layer));
}

Status ExecuteSizeCommand(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t width,
                          uint32_t height, double resolutionX, double resolutionY, uint32_t last) {
  CmdRecord record = MakeCommand(code, documentId);
  // Passed without casts: the parameters already have the types uint32_t and double. The typed
  // parameters also turn a whole-number resolution into a double before it enters the variadic
  // call.
  return processor.Execute(&record, 5, width, height, resolutionX, resolutionY, last);
}

Status NewDocument(DocCommandProcessor& processor, const uint8_t* record, size_t size) {
  CmdRecord command = MakeCommand(163);
  // The count is 1 although two values follow, because a block's pointer and its size_t byte count
  // make up one typed argument. ReadCall in CmdArgs reads such a pair.
  return processor.Execute(&command, 1, static_cast<const void*>(record), size);
}

Status SetViewSwitch(DocCommandProcessor& processor, int32_t code, int32_t documentId, bool on) {
  CmdRecord record = MakeCommand(code, documentId);
  // The switch is sent as exactly 1 or 0 in pointer width.
  return processor.Execute(&record, 1, static_cast<uintptr_t>(on ? 1 : 0));
}

Status ChangeColorDepth(DocCommandProcessor& processor, int32_t documentId, int32_t bitsPerPixel) {
  CmdRecord record = MakeCommand(CmdCode::ChangeColorDepth, documentId);
  // The depth stays an int32_t, without the widening used for layers and positions.
  return processor.Execute(&record, 1, bitsPerPixel);
}

Status ExecuteIndexCommand(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t index) {
  CmdRecord record = MakeCommand(code, documentId);
  return processor.Execute(&record, 1, static_cast<uintptr_t>(index));
}

Status ChangeLayerName(DocCommandProcessor& processor, int32_t documentId, uint32_t layer, const char* name) {
  CmdRecord record = MakeCommand(CmdCode::ChangeLayerName, documentId);
  return processor.Execute(&record, 2, static_cast<uintptr_t>(layer), name);
}

Status InsertFrames(DocCommandProcessor& processor, int32_t documentId, uint32_t position, uint32_t count,
                    int64_t delayNs) {
  CmdRecord record = MakeCommand(CmdCode::InsertFrames, documentId);
  // The delay goes as a single int64_t here, unlike in ChangeFrameDelays below, which sends two
  // halves. The two forms cannot be exchanged.
  return processor.Execute(&record, 3, static_cast<uintptr_t>(position), static_cast<uintptr_t>(count), delayNs);
}

Status InsertDuplicateFrames(DocCommandProcessor& processor, int32_t documentId, uint32_t position, uint32_t count,
                             int64_t delayNs, uint32_t source) {
  CmdRecord record = MakeCommand(CmdCode::InsertDuplicateFrames, documentId);
  return processor.Execute(&record, 4, static_cast<uintptr_t>(position), static_cast<uintptr_t>(count), delayNs,
                           static_cast<uintptr_t>(source));
}

namespace {

// Turns an object pointer into the pointer-sized integer used for address arguments. Constness is
// lost on the way, so the receiving side has to ask for the const type again, as the handlers do
// with CallPointer. Null stays a null pointer on return.
uintptr_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

}  // namespace

Status CopyFrames(DocCommandProcessor& processor, int32_t documentId, uint32_t position, uint32_t layer,
                  DocData* source) {
  CmdRecord record = MakeCommand(268, documentId);
  // Position and layer come before the source, the order in which the handler for 268 reads them;
  // two unsigned values swapped here would go unnoticed.
  return processor.Execute(&record, 3, static_cast<uintptr_t>(position), static_cast<uintptr_t>(layer),
                           Address(source));
}

Status DeleteFrameList(DocCommandProcessor& processor, int32_t documentId, const U32Array* frames) {
  CmdRecord record = MakeCommand(271, documentId);
  return processor.Execute(&record, 1, Address(frames));
}

Status MoveFrameList(DocCommandProcessor& processor, int32_t documentId, const U32Array* frames, uint32_t target) {
  CmdRecord record = MakeCommand(272, documentId);
  return processor.Execute(&record, 2, Address(frames), static_cast<uintptr_t>(target));
}

// For 274, 275 and 276 only. The handler expects a double with 277, so that code must go through
// ScaleFrameDelays.
Status ChangeFrameDelays(DocCommandProcessor& processor, int32_t code, int32_t documentId, const U32Array* frames,
                         int64_t delayNs) {
  CmdRecord record = MakeCommand(code, documentId);
  // Split as unsigned so that the shift is well defined for negative delays too: -1 becomes two
  // halves of 4294967295, which the handler joins back to -1.
  const auto bits = static_cast<uint64_t>(delayNs);
  return processor.Execute(&record, 3, Address(frames), static_cast<uint32_t>(bits),
                           static_cast<uint32_t>(bits >> 32));
}

Status ScaleFrameDelays(DocCommandProcessor& processor, int32_t documentId, const U32Array* frames, double factor) {
  CmdRecord record = MakeCommand(277, documentId);
  // Two arguments against the three of ChangeFrameDelays, because the factor is one double and not
  // a pair of halves.
  return processor.Execute(&record, 2, Address(frames), factor);
}

Status ChangeFrameName(DocCommandProcessor& processor, int32_t documentId, const FrameLayerSelection* frame,
                       const char* name) {
  CmdRecord record = MakeCommand(278, documentId);
  // The name goes as a plain character pointer; the handler cuts it to 39 characters and takes
  // null as empty.
  return processor.Execute(&record, 2, Address(frame), name);
}

Status SlideLayers(DocCommandProcessor& processor, int32_t documentId, int32_t offset,
                   const FrameLayerSelection* selection) {
  CmdRecord record = MakeCommand(285, documentId);
  // The signed offset stays 32 bits wide, because the handler reads it as int32_t.
  return processor.Execute(&record, 2, offset, Address(selection));
}

Status CopyMoveLayers(DocCommandProcessor& processor, int32_t documentId, uint32_t target,
                      const FrameLayerSelection* selection, uint32_t copy) {
  CmdRecord record = MakeCommand(254, documentId);
  // The copy flag goes last. Zero moves the layers, any other value copies them.
  return processor.Execute(&record, 3, static_cast<uintptr_t>(target), Address(selection),
                           static_cast<uintptr_t>(copy));
}

Status FeatherSelection(DocCommandProcessor& processor, int32_t documentId, int32_t amount) {
  CmdRecord record = MakeCommand(294, documentId);
  return processor.Execute(&record, 1, amount);
}

// For 293, 301 and 302. Code 300 makes the handler read two more documents that are not passed
// here, so a move has to use MoveSelection.
Status TransformSelection(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t floatFlag,
                          const SelTransformState* state, const ColorValue* fill) {
  CmdRecord record = MakeCommand(code, documentId);
  return processor.Execute(&record, 3, static_cast<uintptr_t>(floatFlag), Address(state), Address(fill));
}

Status MoveSelection(DocCommandProcessor& processor, int32_t documentId, uint32_t floatFlag,
                     const SelTransformState* state, const ColorValue* fill, DocData* before, DocData* working) {
  CmdRecord record = MakeCommand(300, documentId);
  // The document before the move lands in the request's reference and the last one in its working
  // document, so these two must keep their order.
  return processor.Execute(&record, 5, static_cast<uintptr_t>(floatFlag), Address(state), Address(fill),
                           Address(before), Address(working));
}

Status CutSelection(DocCommandProcessor& processor, int32_t documentId, const FrameLayerSelection* selection,
                    ColorParams* params, uint32_t toClipboard) {
  CmdRecord record = MakeCommand(304, documentId);
  // The handler writes the flag into the given record, so the caller's params are changed by this
  // call.
  return processor.Execute(&record, 3, Address(selection), Address(params), static_cast<uintptr_t>(toClipboard));
}

// For 305 and 306, which end after the record. With 304 the handler would read a third argument
// that is not there; CutSelection passes it.
Status ClipboardSelection(DocCommandProcessor& processor, int32_t code, int32_t documentId,
                          const FrameLayerSelection* selection, ColorParams* params) {
  CmdRecord record = MakeCommand(code, documentId);
  return processor.Execute(&record, 2, Address(selection), Address(params));
}

Status SaveSelection(DocCommandProcessor& processor, int32_t documentId, const char* name, uint32_t toFile) {
  CmdRecord record = MakeCommand(309, documentId);
  // One flag and no option. The load below adds the option as a third argument, which the shared
  // handler reads only for 310.
  return processor.Execute(&record, 2, name, static_cast<uintptr_t>(toFile));
}

Status LoadSelection(DocCommandProcessor& processor, int32_t documentId, const char* name, uint32_t fromFile,
                     uint32_t option) {
  CmdRecord record = MakeCommand(310, documentId);
  return processor.Execute(&record, 3, name, static_cast<uintptr_t>(fromFile), static_cast<uintptr_t>(option));
}

Status SelectPlugin(DocCommandProcessor& processor, int32_t code, const char* progId) {
  CmdRecord record = MakeCommand(code);
  // The identifier goes as text, and no document is named, so the record keeps the default id.
  return processor.Execute(&record, 1, progId);
}

// Serves both 167 and 169: the arguments are the same and only the code tells the handler whether
// to import or insert.
Status InsertFileList(DocCommandProcessor& processor, int32_t code, int32_t documentId, FileList* files,
                      uint32_t position, uint32_t layer) {
  CmdRecord record = MakeCommand(code, documentId);
  return processor.Execute(&record, 3, Address(files), static_cast<uintptr_t>(position),
                           static_cast<uintptr_t>(layer));
}

// The handler takes over one reference to params, even when it then refuses the command. A caller
// that wants to keep using the record needs another reference of its own.
Status FramesClipboard(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t value,
                       CommandParams* params, uint32_t stored) {
  CmdRecord record = MakeCommand(code, documentId);
  // Only a cut sends the stored value. The other two codes drop it here, so whatever is passed for
  // it has no effect on them.
  if (code == 175) {
    return processor.Execute(&record, 3, static_cast<uintptr_t>(value), Address(params),
                             static_cast<uintptr_t>(stored));
  }
  return processor.Execute(&record, 2, static_cast<uintptr_t>(value), Address(params));
}

Status PrintDocument(DocCommandProcessor& processor, int32_t documentId, PrinterDcParams* printer) {
  CmdRecord record = MakeCommand(314, documentId);
  return processor.Execute(&record, 1, Address(printer));
}

Status ApplyTransition(DocCommandProcessor& processor, int32_t documentId, const char* progId,
                       const FrameLayerSelection* selection, const ParamValue* values, int32_t count,
                       uint32_t rebuild, uint32_t frames, int64_t delayNs) {
  CmdRecord record = MakeCommand(280, documentId);
  const auto bits = static_cast<uint64_t>(delayNs);
  // The delay takes two of the eight arguments, low half first: 100000000 goes as 100000000 and 0.
  // The count belongs to the values array before it, and stays an int32_t.
  return processor.Execute(&record, 8, progId, Address(selection), Address(values), count,
                           static_cast<uintptr_t>(rebuild), static_cast<uintptr_t>(frames),
                           static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
}

Status ApplyFilter(DocCommandProcessor& processor, int32_t documentId, const String* progId, uint32_t vary,
                   const ParameterSet* start, const ParameterSet* end, const FrameLayerSelection* selection,
                   ToolSet* tools) {
  CmdRecord record = MakeCommand(281, documentId);
  // Here the identifier is the address of a String object, while ApplyTransition sends the
  // characters themselves. Passing a character pointer in its place would compile inside this call
  // but be read as a String.
  return processor.Execute(&record, 6, Address(progId), static_cast<uintptr_t>(vary), Address(start), Address(end),
                           Address(selection), Address(tools));
}

Status ModifySelection(DocCommandProcessor& processor, int32_t documentId, const String* progId,
                       const ParameterSet* values, ToolSet* tools) {
  CmdRecord record = MakeCommand(296, documentId);
  // Sends the String's address as ApplyFilter does, with a single set of values and no selection.
  return processor.Execute(&record, 3, Address(progId), Address(values), Address(tools));
}

Status ExportFrames(DocCommandProcessor& processor, int32_t documentId, const ExportFramesRecord* choice,
                    const FrameLayerSelection* selection) {
  CmdRecord record = MakeCommand(168, documentId);
  return processor.Execute(&record, 2, Address(choice), Address(selection));
}

Status SelectFramesAdvanced(DocCommandProcessor& processor, uint32_t frames, uint32_t take, uint32_t skip) {
  CmdRecord record = MakeCommand(279);
  // Three unsigned numbers in a row, each widened; only their order tells them apart on the
  // receiving side.
  return processor.Execute(&record, 3, static_cast<uintptr_t>(frames), static_cast<uintptr_t>(take),
                           static_cast<uintptr_t>(skip));
}

Status SetOnionSkin(DocCommandProcessor& processor, const OnionSkinRecord* onion) {
  CmdRecord record = MakeCommand(289);
  return processor.Execute(&record, 1, Address(onion));
}

Status ChangeBrushSize(DocCommandProcessor& processor, int32_t dx, int32_t dy) {
  CmdRecord record = MakeCommand(327);
  // Going through intptr_t keeps the sign in pointer width: -3 fills the upper half with ones and
  // gives -3 again when cut back to 32 bits. Through uint32_t it would arrive as 4294967293 on a
  // 64-bit build.
  return processor.Execute(&record, 2, static_cast<uintptr_t>(static_cast<intptr_t>(dx)),
                           static_cast<uintptr_t>(static_cast<intptr_t>(dy)));
}
