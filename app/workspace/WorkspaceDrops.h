// Frames dragged from a reel or layers dragged from a layer list, dropped on
// the empty workspace, become a new document: the drop as the workspace
// reads it, and the operation on the source document that makes it.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/OpParams.h"
#include "operations/base/FrameServices.h"
#include "operations/submission/DocOpSubmitter.h"

struct WorkspaceDrop {
  // The document the frames or layers came from.
  uint32_t sourceId = 0;
  // What the drag carried, in the source document's frames and layers.
  FrameLayerSelection selection;
  bool layers = false;
  // One of the drop menu's four commands (17332 to 17335).
  UINT command = 0;
  // In the workspace's client coordinates.
  POINT point{};
};

// The operation's request on the source document with its record: frames
// with all of the source's layers, layers with the frames the drag carried;
// two steps when the new document's layers are merged. Null for a command
// outside the four.
std::unique_ptr<DocOpRequest> NewDocFromDropRequest(OpDocument& source, const WorkspaceDrop& drop,
                                                    RefPtr<NewDocFromDropParams>& record);

// 0x40002 when the source is gone or the command is none of the four.
Status SubmitNewDocFromDrop(FrameServices& frame, DocOpSubmitter& submitter, const WorkspaceDrop& drop);
