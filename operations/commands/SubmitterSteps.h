// The steps the submitting handlers share: the document checks, a request
// with its texts, and the selection of a window of the operation's document.
#pragma once

#include <memory>

#include "imaging/document/OpParams.h"
#include "operations/base/FrameServices.h"
#include "operations/submission/DocOpSubmitter.h"

// A bitmap or an animation.
bool IsPicture(OpDocument* document);
std::unique_ptr<DocOpRequest> MakeRequest(OpDocument& document, UINT code, const char* text, const char* undo);
// The selection of a window of the operation's own document, else empty.
void CaptureWindowSelection(FrameServices& frame, OpDocument& document, FrameLayerSelection& selection);
// Submits with the record's own reference handed to the request; no record passes none.
Status SubmitWith(DocOpSubmitter& submitter, std::unique_ptr<DocOpRequest> request, OpParams* record);
