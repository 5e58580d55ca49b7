// How a filter preview steps through its frames and layers, and the
// progress each answer shows.
#include "pluginhost/ui/dialogs/FilterStepping.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One selection size and the progress expected from each answer in turn, with -1 standing for the
// answer that says complete. Percentages round down: with three frames of one layer, one of three
// steps gives 33 and two give 66.
struct Walk {
  uint32_t frames;
  uint32_t layers;
  std::vector<int> progress;
};

TEST(FilterSteppingTest, EveryAnswerMovesOneLayerAndFramesEndAfterTheirLastLayer) {
  const Walk walks[] = {
      {3, 1, {33, 66, 100, -1}},
      {2, 2, {25, 50, 75, 100, -1}},
      {1, 1, {100, -1}},
  };
  for (const Walk& walk : walks) {
    // Frames and layers share one trace number: 3 frames of 1 layer show as 31.
    SCOPED_TRACE(walk.frames * 10 + walk.layers);
    FilterStepResult result;
    result.selection.AddFrameRange(0, walk.frames - 1);
    result.selection.AddLayerRange(0, walk.layers - 1);
    // The preparation's answer comes before anything was rendered.
    result.framePos = 0;
    // One before the first layer, so that the first step lands on layer 0 of frame 0.
    result.layerPos = -1;
    std::vector<int> seen;
    for (size_t n = 0; n < walk.progress.size(); ++n) {
      const PreviewStep step = NextFilterStep(result);
      seen.push_back(step.complete ? -1 : step.progress);
      // Arriving at layer 0 means the frame before it has just ended, except on the first step,
      // which has no frame before it.
      EXPECT_EQ(step.frameFinished, n > 0 && step.layerPos == 0);
      // Each answer's position becomes the next question's starting point, as if that cell had
      // been rendered in between.
      result.framePos = step.framePos;
      result.layerPos = step.layerPos;
    }
    EXPECT_EQ(seen, walk.progress);
  }
}

// Each selection fills one side only, so there is no frame and layer pair to render and the very
// first answer has to be complete.
TEST(FilterSteppingTest, ASelectionWithoutFramesOrLayersIsComplete) {
  FilterStepResult noLayers;
  noLayers.selection.AddFrame(0);
  FilterStepResult noFrames;
  noFrames.selection.AddLayer(0);
  EXPECT_TRUE(NextFilterStep(noLayers).complete);
  EXPECT_TRUE(NextFilterStep(noFrames).complete);
}

}  // namespace
