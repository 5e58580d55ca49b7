// The steps the submitting handlers share: the document checks, a request
// with its texts, and the selection of a window of the operation's document.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <iterator>
#include <memory>

#include "imaging/document/OpParams.h"
#include "operations/base/FrameServices.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/submission/DocOpSubmitter.h"

// A bitmap or an animation.
bool IsPicture(OpDocument* document);
std::unique_ptr<DocOpRequest> MakeRequest(OpDocument& document, UINT code, const char* text, const char* undo);
// The selection of a window of the operation's own document, else empty.
void CaptureWindowSelection(FrameServices& frame, OpDocument& document, FrameLayerSelection& selection);
// Submits with the record's own reference handed to the request; no record passes none.
Status SubmitWith(DocOpSubmitter& submitter, std::unique_ptr<DocOpRequest> request, OpParams* record);

// A pointer argument of the call, which the typed calls pass as uintptr_t.
template <typename T>
T* CallPointer(CmdContext& context) {
  return reinterpret_cast<T*>(va_arg(*context.call, uintptr_t));
}

// Hands each command of the table its submitter; with onlyCall a handler
// whose arguments come only with the call refuses to run without them.
struct SubmittingCommand {
  int32_t command;
  Status (*submit)(DocOpSubmitter&, CmdContext&);
};
void InstallSubmitters(DocCommandProcessor& processor, DocOpSubmitter& submitter, const SubmittingCommand* table,
                       size_t count, bool onlyCall);
