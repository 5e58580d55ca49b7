// The records of the operations that run a plug-in over the document's
// frames: a colour filter, a selection modifier and a transition.
#pragma once

#include <cstdint>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/OpParams.h"
#include "imaging/document/ParameterSet.h"
#include "pluginhost/tools/ToolSet.h"

class FilterParams : public OpParams {
 public:
  // The colour filter's ProgID.
  String pluginName;
  // The command's multi-frame flag.
  uint32_t vary = 0;
  ParameterSet startValues;
  // For filters whose values change from the first frame to the last.
  ParameterSet endValues;
  // The tool set current when the command was given.
  RefPtr<ToolSet> tools;
};

class ModifySelectionParams : public OpParams {
 public:
  String pluginName;
  ParameterSet values;
  RefPtr<ToolSet> tools;
};

class TransitionParams : public OpParams {
 public:
  // The frames between which the transition is built.
  FrameLayerSelection selection;
  // Both end frames included.
  uint32_t frameCount = 0;
  // Non-zero: the frames between the first and last selected one are replaced by frameCount - 2 new ones.
  uint32_t rebuildFrames = 0;
  // 1 for the operation; a preview's scale of the document, at most 1.
  float scale = 1.0f;
  // Nanoseconds, for the inserted frames.
  int64_t delay = 0;
  String pluginName;
  // The document's content at submission.
  RefPtr<DocData> content;
  ParameterSet values;
};
