/*
 * Tests how the frames for a filter or a transition are put into a selection whose layers are
 * already chosen. For filters the window kind and the editing scope decide between one frame, the
 * reel's selection and the whole document; transitions take the two ends of a range.
 */
#include "app/commands/FilterFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> FramesOf(const FrameLayerSelection& selection) { return selection.Frames().Items(); }

TEST(FilterFrames, TheEditingScopeChoosesTheFrames) {
  FrameLayerSelection reel;
  reel.AddFrame(2);
  reel.AddFrame(5);
  reel.SetCurrentFrame(5);
  struct Case {
    FilterScope scope;
    std::vector<uint32_t> frames;
    int32_t current;
  };
  for (const Case& c : {
           // The scope is 2 here, yet a window that is no animation ignores it, along with the
           // view's frame 3.
           Case{{false, 2, 3, &reel, 6}, {0}, 0},            // a bitmap window has frame 0 only
           Case{{true, 0, 3, &reel, 6}, {3}, 3},             // the view's frame
           Case{{true, 1, 3, &reel, 6}, {2, 5}, 5},          // the reel's selection
           Case{{true, 2, 3, &reel, 6}, {0, 1, 2, 3, 4, 5}, 3},  // every frame, without asking
       }) {
    FrameLayerSelection frames;
    frames.AddLayer(1);
    ASSERT_EQ(ChooseFilterFrames(c.scope, frames), kStatusOk);
    EXPECT_EQ(FramesOf(frames), c.frames) << c.scope.multiFrameDraw;
    EXPECT_EQ(frames.CurrentFrame(), c.current) << c.scope.multiFrameDraw;
    EXPECT_EQ(frames.Layers().Items(), std::vector<uint32_t>{1}) << "the layers stay";
  }
}

TEST(FilterFrames, ATransitionRunsOverItsRangeEvenFromTheLastFrame) {
  struct Case {
    uint32_t first;
    uint32_t last;
    std::vector<uint32_t> frames;
  };
  // The frames are the range's ends, whichever frame was selected: never a
  // frame past the document's last.
  for (const Case& c : {Case{4, 5, {4, 5}}, Case{8, 9, {8, 9}}, Case{1, 7, {1, 7}}}) {
    FrameLayerSelection frames;
    frames.AddLayer(3);
    // Added after layer 3, yet it becomes current: first means the lowest index and not the order
    // of adding.
    frames.AddLayer(0);
    ASSERT_EQ(ChooseTransitionFrames(c.first, c.last, frames), kStatusOk);
    EXPECT_EQ(FramesOf(frames), c.frames);
    EXPECT_EQ(frames.CurrentFrame(), static_cast<int32_t>(c.first));
    EXPECT_EQ(frames.CurrentLayer(), 0) << "the first selected layer becomes current";
  }
}

}  // namespace
