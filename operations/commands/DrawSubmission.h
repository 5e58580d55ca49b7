// The draw surface's hand-over of a finished shape: the document window's
// implementation of DrawSurfaceHost::SubmitDrawOp calls this.
#pragma once

#include "operations/base/OpDocument.h"
#include "operations/submission/DocOpSubmitter.h"
#include "pluginhost/surface/DrawOpParams.h"

// The record's frames and layers of a bitmap or animation, one progress step
// per frame, named by the record's undo name; 0x30002 for another document
// or a record without a tool set, else the submission's status.
Status SubmitDrawOperation(DocOpSubmitter& submitter, OpDocument& document, const RefPtr<DrawOpParams>& params);
