#include "operations/commands/CmdCalls.h"

#include <cstring>

#include "imaging/document/CommandHeader.h"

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
  return processor.Execute(&record, 0);
}

uint32_t CountSteps(DocCommandProcessor& processor, int32_t code) {
  CmdRecord record = MakeCommand(code);
  uint32_t count = 0;
  processor.Execute(&record, 1, &count);
  return count;
}

Status RecordStep(DocCommandProcessor& processor, int32_t code, int32_t documentId, UndoState* state,
                  uint32_t extraFlags) {
  CmdRecord record = MakeCommand(code, documentId);
  record.flags |= extraFlags;
  return processor.Execute(&record, 1, reinterpret_cast<uintptr_t>(state));
}

Status ExecuteLayerCommand(DocCommandProcessor& processor, int32_t code, uint32_t layer) {
  CmdRecord record = MakeCommand(code);
  return processor.Execute(&record, 1, static_cast<uintptr_t>(layer));
}

Status ExecuteSizeCommand(DocCommandProcessor& processor, int32_t code, int32_t documentId, uint32_t width,
                          uint32_t height, double resolutionX, double resolutionY, uint32_t last) {
  CmdRecord record = MakeCommand(code, documentId);
  return processor.Execute(&record, 5, width, height, resolutionX, resolutionY, last);
}

Status ChangeColorDepth(DocCommandProcessor& processor, int32_t documentId, int32_t bitsPerPixel) {
  CmdRecord record = MakeCommand(CmdCode::ChangeColorDepth, documentId);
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
  return processor.Execute(&record, 3, static_cast<uintptr_t>(position), static_cast<uintptr_t>(count), delayNs);
}

Status InsertDuplicateFrames(DocCommandProcessor& processor, int32_t documentId, uint32_t position, uint32_t count,
                             int64_t delayNs, uint32_t source) {
  CmdRecord record = MakeCommand(CmdCode::InsertDuplicateFrames, documentId);
  return processor.Execute(&record, 4, static_cast<uintptr_t>(position), static_cast<uintptr_t>(count), delayNs,
                           static_cast<uintptr_t>(source));
}
