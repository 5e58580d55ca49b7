/*
 * Runs commands and applies undo steps. Execute passes a record to Dispatch, which sends it to the
 * frame's menu command, to the base class's history or, through RunHandler, to the handler
 * installed for its code. RunHandler takes the arguments from the call or from the record's text,
 * and adds a copy to the history when a storing row succeeds. A step record carries the address of
 * an UndoState as text and owns that state until DiscardRecord frees it.
 */
#include "operations/commands/DocCommandProcessor.h"

#include <cstdlib>

#include "app/preferences/FrameSettings.h"
#include "operations/commands/LayerCommands.h"
#include "operations/commands/ViewCommands.h"
#include "operations/history/UndoState.h"
#include "operations/history/UndoSteps.h"

namespace {

constexpr uint32_t kArgsFromCall = 0x4;
constexpr uint32_t kStoredCopy = 0x8;

bool IsStep(const CmdRecord& record) {
  return record.code == CmdCode::UndoDraw || record.code == CmdCode::UndoOperation;
}

// The low two bits decide: 0x10002 leaves 2 and is a failure, while a status with both bits clear
// counts as success whatever its upper bits.
bool Failed(Status status) { return (status & 3) != 0; }

}  // namespace

DocCommandProcessor::DocCommandProcessor(FrameServices& frame) : m_frame(frame) { InstallHandlers(); }

// Has to happen here: the base destructor can no longer reach this class's DiscardRecord, and the
// records hold their states only as addresses in text.
DocCommandProcessor::~DocCommandProcessor() {
  for (int32_t i = 0; i < GetRecordCount(); ++i) {
    CmdRecord record = GetRecord(i);
    DiscardRecord(record);
  }
}

void DocCommandProcessor::SetHandler(int32_t code, CmdHandler handler) {
  m_handlers[static_cast<size_t>(code)] = std::move(handler);
}

// Empty or non-numeric text converts to 0 and so gives null. In a record that is no step the
// number is some other argument, so the pointer may be used only after IsStep.
UndoState* DocCommandProcessor::StateOf(const CmdRecord& record) {
  // The address is the record's first argument, written at full width.
  return reinterpret_cast<UndoState*>(static_cast<uintptr_t>(std::strtoull(record.args, nullptr, 10)));
}

Status DocCommandProcessor::Execute(CmdRecord* record, uint32_t argCount, ...) {
  va_list call;
  va_start(call, argCount);
  const Status status = Dispatch(*record, argCount, call);
  va_end(call);
  return status;
}

Status DocCommandProcessor::Dispatch(CmdRecord& record, uint32_t argCount, va_list& call) {
  // Keeps a bad code away from the row and handler arrays, which are indexed without a further
  // check.
  if (record.code < 0 || record.code > CmdCode::Last) {
    return kStatusFailed;
  }
  if (record.code == CmdCode::RunMenuCommand) {
    return m_frame.RunMenuCommand(record.parameter) != 0 ? kStatusOk : kStatusFailed;
  }
  const CmdRow& row = CommandRow(record.code);
  if (!row.handled) {
    return RunHistory(record, argCount, call);
  }
  return RunHandler(record, call);
}

Status DocCommandProcessor::RunHistory(const CmdRecord& record, uint32_t argCount, va_list& call) {
  // A walk marks records whatever the steps do, so it is refused before it
  // starts for a document that cannot take it.
  if ((record.code == kCmdUndo || record.code == kCmdRedo) && record.key[0] != kCmdAnyKey) {
    RefPtr<OpDocument> document = m_frame.FindDocumentById(static_cast<uint32_t>(record.key[0]));
    if (!document || document->Busy()) {
      return kStatusDocumentBusy;
    }
  }
  void* extra = nullptr;
  // The two count commands bring the address of the caller's counter as a variadic argument; the
  // base class gets it as extra.
  if (record.code == kCmdCountUndo || record.code == kCmdCountRedo) {
    extra = va_arg(call, uint32_t*);
  }
  CmdRecordList::Execute(record, static_cast<int>(argCount), extra);
  return kStatusOk;
}

Status DocCommandProcessor::RunHandler(CmdRecord& record, va_list& call) {
  const CmdRow& row = CommandRow(record.code);
  RefPtr<OpWindow> active = m_frame.ActiveWindow();
  const bool fromCall = (record.flags & kArgsFromCall) != 0;
  if (!fromCall && row.LosesArguments()) {
    return kStatusInvalidArgument;
  }
  CmdArgs args;
  if (fromCall) {
    args.ReadCall(row, call);
  } else if (args.ReadText(*this, row, record.args) != kStatusOk) {
    return kStatusInvalidArgument;
  }

  // The outer call keeps its copy here: the handler may run commands that
  // move or reallocate the list.
  CmdRecord copy = record;
  const bool store = row.stored && !(record.flags & kStoredCopy);
  // Executed later, the copy reads its text instead of a call and isn't stored a second time.
  copy.flags = (copy.flags & ~kArgsFromCall) | kStoredCopy;
  // Written before the handler runs, so arguments that can't be put into text refuse the command
  // while nothing has changed yet.
  if (store && fromCall && args.WriteText(*this, copy.args, sizeof(copy.args)) != kStatusOk) {
    return kStatusInvalidArgument;
  }

  RefPtr<OpDocument> document;
  if (record.key[0] != kCmdAnyKey) {
    document = m_frame.FindDocumentById(static_cast<uint32_t>(record.key[0]));
  }
  const CmdHandler& handler = m_handlers[static_cast<size_t>(record.code)];
  Status status = kStatusNotHandled;
  if (handler) {
    CmdContext context{*this, record, copy, document, active, args, fromCall ? &call : nullptr};
    status = handler(context);
  }
  // A failed command is not stored. Where the row doesn't pass results the caller still gets
  // kStatusOk, except for a code without a handler, whose kStatusNotHandled comes through.
  if (Failed(status)) {
    return row.passesResult || !handler ? status : kStatusOk;
  }
  if (store) {
    AddRecord(copy);
  }
  return row.passesResult ? status : kStatusOk;
}

void DocCommandProcessor::InstallHandlers() {
  const CmdHandler noOp = [](CmdContext&) { return kStatusOk; };
  const CmdHandler unsupported = [](CmdContext&) { return kStatusUnsupported; };
  SetHandler(CmdCode::NoOp, noOp);
  for (int32_t code :
       {CmdCode::SizeReserved203, CmdCode::SizeReserved204, CmdCode::SizeReserved205, 207, 208, CmdCode::Reserved209}) {
    SetHandler(code, unsupported);
  }
  // A new step ends redo for its document: the undone steps go first.
  const CmdHandler recordStep = [](CmdContext& context) {
    context.copy.flags |= kCmdUndoStepMarks;
    CmdRecord dropUndone = context.record;
    dropUndone.code = kCmdDiscardRedo;
    // key[0] stays, which limits the discard to this document. RunHandler adds the new step only
    // after this handler has returned.
    dropUndone.key[1] = dropUndone.key[2] = dropUndone.key[3] = kCmdAnyKey;
    dropUndone.flags = 0;
    context.processor.Execute(&dropUndone, 0);
    return kStatusOk;
  };
  SetHandler(CmdCode::UndoDraw, recordStep);
  SetHandler(CmdCode::UndoOperation, recordStep);
  InstallLayerCommands(*this);
  InstallViewCommands(*this);
}

int DocCommandProcessor::DescribeUndo(CmdRecord& record) {
  if (IsStep(record) && m_frame.ActiveWindow()) {
    if (const UndoState* state = StateOf(record)) {
      m_frame.SetUndoText(state->undoName);
    }
  }
  return 0;
}

int DocCommandProcessor::DescribeRedo(CmdRecord& record) { return DescribeUndo(record); }

int DocCommandProcessor::ApplyStep(CmdRecord& record, bool redo) {
  UndoState* state = StateOf(record);
  // A step without content has nothing to exchange; taking it would empty the document.
  if (!IsStep(record) || !state || !state->content) {
    return 0;
  }
  RefPtr<OpDocument> document = m_frame.FindDocumentById(static_cast<uint32_t>(record.key[0]));
  if (!document) {
    return 0;
  }
  const UndoDirection direction = redo ? UndoDirection::kRedo : UndoDirection::kUndo;
  if (record.code == CmdCode::UndoDraw) {
    ApplyDrawingStep(m_frame, *document, *state, direction);
  } else {
    ApplyOperationStep(m_frame, *document, *state, direction);
  }
  return 0;
}

int DocCommandProcessor::Undo(CmdRecord& record) { return ApplyStep(record, false); }

int DocCommandProcessor::Redo(CmdRecord& record) { return ApplyStep(record, true); }

// Gives the state's content the document's present export plug-in and background in place of the
// ones it held. Documents that are neither bitmap nor animation are passed over.
int DocCommandProcessor::SyncRecord(CmdRecord& record) {
  UndoState* state = StateOf(record);
  if (!IsStep(record) || !state || !state->content) {
    return 0;
  }
  RefPtr<OpDocument> document = m_frame.FindDocumentById(static_cast<uint32_t>(record.key[0]));
  if (!document || (document->Kind() != kDocKindBitmap && document->Kind() != kDocKindAnimation)) {
    return 0;
  }
  RefPtr<DocData> current = document->Content();
  state->content->SetExportPlugin(current->ExportPlugin());
  state->content->SetBackground(current->Background());
  return 0;
}

// The address stays in the record's text afterwards, so a record may be discarded only once; a
// second call would free the same state again.
int DocCommandProcessor::DiscardRecord(CmdRecord& record) {
  if (!IsStep(record)) {
    return 0;
  }
  if (UndoState* state = StateOf(record)) {
    state->ReleaseContents();
    delete state;
  }
  return 0;
}

// An Undo_Limited of 0 becomes unlimited = 1; levels is filled either way. The preferences are
// read at each call, so a changed setting counts from the next query.
void DocCommandProcessor::GetUndoLimits(UndoLimits& limits) {
  const FrameSettings& settings = Preferences();
  limits.unlimited = settings.Undo_Limited == 0 ? 1 : 0;
  limits.levels = static_cast<int32_t>(settings.Undo_Levels);
}
