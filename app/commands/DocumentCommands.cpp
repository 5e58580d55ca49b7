/*
 * Runs whole-document commands in two ways: undo, redo and paste go through the command processor,
 * while saving calls the document directly once a format has been chosen.
 */
#include "app/commands/DocumentCommands.h"

#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "operations/params/SelectionParams.h"
#include "views/documents/Document.h"

namespace {

constexpr int32_t kPasteAsNewImage = 307;

void RunOnActive(AnimFrame& frame, int32_t code) {
  const Document* document = frame.GetActiveDocument();
  // Without an active document there is no id to address, so nothing is executed.
  if (!document) return;
  ExecuteCommand(*frame.Processor(), code, static_cast<int32_t>(document->GetId()));
}

}  // namespace

void OnEditUndo(AnimFrame& frame) { RunOnActive(frame, kCmdUndo); }

void OnEditRedo(AnimFrame& frame) { RunOnActive(frame, kCmdRedo); }

void OnFileSave(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  if (!document || document->ChooseSaveFormat() != Document::kFormatChosen) return;
  document->Save(0);
}

void OnFileSaveAs(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  if (!document || document->ChooseSaveFormat(true) != Document::kFormatChosen) return;
  document->Save(0);
}

void OnEditPasteAsNewImage(AnimFrame& frame) {
  RefPtr<ColorParams> record(new ColorParams);
  CmdRecord command = MakeCommand(kPasteAsNewImage);
  // The record travels as an integer, which holds no reference; the local RefPtr keeps it alive
  // during the call. No active document is needed.
  frame.Processor()->Execute(&command, 1, reinterpret_cast<uintptr_t>(record.Get()));
}
