// Where a preview goes after a step's answer: the next layer, or the next
// frame once every layer of this one is done, and the progress that shows.
// A selection without frames or layers has nothing left to do. The filter
// and the transition previews step alike.
#pragma once

#include <cstdint>

#include "operations/preview/PreviewJobs.h"

struct PreviewStep {
  int32_t framePos;
  int32_t layerPos;
  // The step finished the frame before framePos.
  bool frameFinished;
  bool complete;
  int progress;
};

inline PreviewStep NextPreviewStep(int32_t framePos, int32_t layerPos, int64_t frames, int64_t layers) {
  PreviewStep step{framePos, layerPos + 1, false, false, 100};
  if (frames <= 0 || layers <= 0) {
    step.complete = true;
    return step;
  }
  if (step.layerPos >= layers) {
    ++step.framePos;
    step.layerPos = 0;
    step.frameFinished = true;
  }
  if (step.framePos >= frames) {
    step.complete = true;
    return step;
  }
  step.progress = static_cast<int>((step.framePos * layers + step.layerPos + 1) * 100 / (frames * layers));
  return step;
}

inline PreviewStep NextFilterStep(const FilterStepResult& result) {
  return NextPreviewStep(result.framePos, result.layerPos, result.selection.Frames().Count(),
                         result.selection.Layers().Count());
}

inline PreviewStep NextTransitionStep(const TransitionStepResult& result) {
  return NextPreviewStep(result.framePos, result.itemPos, result.selection.Frames().Count(),
                         result.selection.Layers().Count());
}
