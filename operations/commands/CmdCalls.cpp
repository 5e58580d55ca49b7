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
