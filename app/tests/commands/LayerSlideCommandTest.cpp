/*
 * Tests how a layer slide gets its signed offset and its selection from the dialog's record and
 * the captured selection. The scope changes the layers alone; the frames are carried over in each
 * case.
 */
#include "app/commands/LayerSlideCommand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> LayersOf(const FrameLayerSelection& selection) {
  std::vector<uint32_t> layers;
  for (int32_t i = 0; i < selection.Layers().Count(); ++i) layers.push_back(selection.Layers().At(i));
  return layers;
}

TEST(LayerSlideCommandTest, TheDirectionSignsItsOwnAmount) {
  LayerSlideRecord record;
  record.left = 3;
  record.rightAmount = 5;
  // Both amounts stay set, so the direction has to choose: 0 negates 3 to -3, 1 gives 5 and an
  // unknown 2 gives 0.
  for (const auto& [direction, offset] : std::vector<std::pair<uint32_t, int32_t>>{{0, -3}, {1, 5}, {2, 0}}) {
    record.right = direction;
    EXPECT_EQ(SlideOffsetOf(record), offset) << direction;
  }
}

TEST(LayerSlideCommandTest, TheScopePicksTheLayersAndKeepsTheFrames) {
  FrameLayerSelection captured;
  captured.AddFrame(1);
  captured.AddFrame(4);
  captured.SetCurrentFrame(4);
  captured.AddLayer(1);
  captured.AddLayer(2);
  captured.SetCurrentLayer(2);
  struct Case {
    uint32_t scope;
    std::vector<uint32_t> layers;
    int32_t current;
  };
  for (const Case& c : {Case{0, {2}, 2}, Case{1, {1, 2}, 2}, Case{2, {0, 1, 2, 3}, 2}, Case{3, {}, 0}}) {
    SCOPED_TRACE(c.scope);
    FrameLayerSelection selection;
    // The 4 is the layer count, so scope 2 selects layers 0 to 3. Unknown scope 3 selects none but
    // still keeps frames 1 and 4.
    SlideSelection(c.scope, captured, 4, selection);
    EXPECT_EQ(LayersOf(selection), c.layers);
    EXPECT_EQ(selection.CurrentLayer(), c.current);
    ASSERT_EQ(selection.Frames().Count(), 2);
    EXPECT_EQ(selection.Frames().At(1), 4u);
    EXPECT_EQ(selection.CurrentFrame(), 4);
  }
}

}  // namespace
