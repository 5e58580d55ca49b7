/*
 * Turns a finished draw record into one submitted request, after checking both the document and
 * the record.
 */
#include "operations/commands/DrawSubmission.h"

#include <algorithm>

#include "operations/commands/SubmitterSteps.h"
#include "operations/tasks/DocOpTask.h"

Status SubmitDrawOperation(DocOpSubmitter& submitter, OpDocument& document, const RefPtr<DrawOpParams>& params) {
  if (!IsPicture(&document) || !params || !params->tools) return kStatusInvalidArgument;
  auto request = MakeRequest(document, kDocOpDrawOperation, params->undoName.c_str(), params->undoName.c_str());
  request->selection = params->selection;
  // A selection without frames still counts as one step; three frames give three.
  request->steps = static_cast<uint32_t>(std::max(1, params->selection.Frames().Count()));
  return SubmitWith(submitter, std::move(request), params.Get());
}
