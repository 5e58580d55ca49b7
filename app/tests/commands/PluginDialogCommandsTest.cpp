#include "app/commands/PluginDialogCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A transition runs between two frames: one selected frame k gives k and
// k + 1; two or more stay as they are. The first frame and layer become
// current, whichever were current before.
TEST(PluginDialogCommandsTest, ATransitionRunsFromTheFirstSelectedFrameToTheLast) {
  struct Case {
    std::vector<uint32_t> frames;
    std::vector<uint32_t> expected;
  } cases[] = {{{4}, {4, 5}}, {{0}, {0, 1}}, {{2, 7}, {2, 7}}, {{1, 2, 3}, {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames.front());
    FrameLayerSelection selection;
    for (const uint32_t frame : c.frames) selection.AddFrame(frame);
    selection.AddLayer(3);
    selection.AddLayer(1);
    selection.SetCurrentFrame(9);
    selection.SetCurrentLayer(3);
    MakeTransitionSelection(selection);
    ASSERT_EQ(selection.Frames().Count(), static_cast<int32_t>(c.expected.size()));
    for (size_t n = 0; n < c.expected.size(); ++n) EXPECT_EQ(selection.Frames().At(static_cast<int32_t>(n)), c.expected[n]);
    EXPECT_EQ(selection.CurrentFrame(), static_cast<int32_t>(c.expected.front()));
    EXPECT_EQ(selection.CurrentLayer(), 1);
    EXPECT_EQ(selection.Layers().Count(), 2);
  }
}

}  // namespace
