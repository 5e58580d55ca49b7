// The one entry of every command that changes a document, a document window
// or the editing state, and the keeper of the undo history of all documents.
// UI thread only. Callers go through the typed calls of CmdCalls.h, which
// pass each command's arguments in exactly the C types its row reads.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <functional>

#include "framework/core/commands/CmdRecordList.h"
#include "operations/base/CmdCode.h"
#include "operations/base/FrameServices.h"
#include "operations/base/OperationStatus.h"
#include "operations/commands/CmdArgs.h"

class DocCommandProcessor;

// What a handler gets: the record, the stored copy it may still change, the
// document of key[0] (empty when gone or not named), the active window held
// for the call, the typed arguments, and the rest of the call for the
// arguments that exist only there (null for a stored copy).
struct CmdContext {
  DocCommandProcessor& processor;
  const CmdRecord& record;
  CmdRecord& copy;
  RefPtr<OpDocument> document;
  RefPtr<OpWindow> active;
  const CmdArgs& args;
  va_list* call;
};

using CmdHandler = std::function<Status(CmdContext&)>;

class DocCommandProcessor : public CmdRecordList {
 public:
  explicit DocCommandProcessor(FrameServices& frame);
  // The undo states of the records still kept are freed.
  ~DocCommandProcessor() override;

  Status Execute(CmdRecord* record, uint32_t argCount, ...);

  int DescribeUndo(CmdRecord& record) override;
  int DescribeRedo(CmdRecord& record) override;
  int Undo(CmdRecord& record) override;
  int Redo(CmdRecord& record) override;
  int SyncRecord(CmdRecord& record) override;
  int DiscardRecord(CmdRecord& record) override;
  void GetUndoLimits(UndoLimits& limits) override;

  // The handler of a row of codes 163 to 330; a handled row without one
  // answers 0x10002 and is not stored.
  void SetHandler(int32_t code, CmdHandler handler);
  FrameServices& Frame() { return m_frame; }

  // The undo state whose address a step record carries; null when none.
  static class UndoState* StateOf(const CmdRecord& record);

 private:
  Status Dispatch(CmdRecord& record, uint32_t argCount, va_list& call);
  Status RunHistory(const CmdRecord& record, uint32_t argCount, va_list& call);
  Status RunHandler(CmdRecord& record, va_list& call);
  void InstallHandlers();
  int ApplyStep(CmdRecord& record, bool redo);

  FrameServices& m_frame;
  std::array<CmdHandler, CmdCode::Last + 1> m_handlers;
};
