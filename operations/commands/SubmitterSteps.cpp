/*
 * Holds what the submitting handlers have in common, from building a request to handing it over
 * with its record. A handler calls MakeRequest, fills in the selection and steps, and ends with
 * SubmitWith, which takes the request away from it.
 */
#include "operations/commands/SubmitterSteps.h"

#include "operations/history/UndoSteps.h"

bool IsPicture(OpDocument* document) {
  return document && (document->Kind() == kDocKindBitmap || document->Kind() == kDocKindAnimation);
}

std::unique_ptr<DocOpRequest> MakeRequest(OpDocument& document, UINT code, const char* text, const char* undo) {
  auto request = std::make_unique<DocOpRequest>();
  request->document.Set(&document);
  request->code = code;
  request->progressText = text;
  request->undoName = undo;
  return request;
}

void CaptureWindowSelection(FrameServices& frame, OpDocument& document, FrameLayerSelection& selection) {
  if (RefPtr<OpWindow> window = WindowOfDocument(frame, document)) {
    window->GetViewSelection(selection);
  }
}

Status SubmitWith(DocOpSubmitter& submitter, std::unique_ptr<DocOpRequest> request, OpParams* record) {
  // This added reference is the one the request receives; the caller's RefPtr still drops its own
  // when it goes out of scope.
  if (record) record->AddRef();
  request->params = record;
  return submitter.Submit(std::move(request));
}

void InstallSubmitters(DocCommandProcessor& processor, DocOpSubmitter& submitter, const SubmittingCommand* table,
                       size_t count, bool onlyCall) {
  for (size_t i = 0; i < count; ++i) {
    // The function pointer is copied into the handler, so the table may be a local array, but the
    // submitter is held by reference and must outlive the processor's handlers.
    processor.SetHandler(table[i].command, [&submitter, submit = table[i].submit, onlyCall](CmdContext& context) {
      return onlyCall && !context.call ? kStatusInvalidArgument : submit(submitter, context);
    });
  }
}
