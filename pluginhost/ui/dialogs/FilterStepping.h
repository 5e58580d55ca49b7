// Where a filter preview goes after a step's answer: the next layer, or the
// next frame once every layer of this one is done, and the progress that
// shows. A selection without frames or layers has nothing left to do.
#pragma once

#include <cstdint>

#include "operations/preview/PreviewJobs.h"

struct FilterStep {
  int32_t framePos;
  int32_t layerPos;
  // The step finished the frame before framePos.
  bool frameFinished;
  bool complete;
  int progress;
};

inline FilterStep NextFilterStep(const FilterStepResult& result) {
  const int64_t frames = result.selection.Frames().Count();
  const int64_t layers = result.selection.Layers().Count();
  FilterStep step{result.framePos, result.layerPos + 1, false, false, 100};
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
