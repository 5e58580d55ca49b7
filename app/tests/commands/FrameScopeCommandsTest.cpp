/*
 * Tests two pure helpers of the frame commands: one turns a scope number into a list of frames,
 * the other turns a delay record into a command code with its amount. Unknown scopes and modes are
 * included, and give no frames and code 0.
 */
#include "app/commands/FrameScopeCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> FramesOf(const FrameLayerSelection& selection) {
  std::vector<uint32_t> frames;
  for (int32_t i = 0; i < selection.Frames().Count(); ++i) frames.push_back(selection.Frames().At(i));
  return frames;
}

TEST(FrameScopeCommandsTest, TheScopeNamesTheCurrentTheSelectedOrEveryFrame) {
  FrameLayerSelection selected;
  selected.AddFrame(2);
  selected.AddFrame(3);
  selected.AddFrame(5);
  selected.SetCurrentFrame(3);
  struct Case {
    uint32_t scope;
    std::vector<uint32_t> frames;
    int32_t current;  // -1: left as a fresh selection has it
  };
  for (const Case& c : {Case{0, {3}, 3}, Case{1, {2, 3, 5}, 3}, Case{2, {0, 1, 2, 3, 4, 5, 6}, -1}, Case{3, {}, -1}}) {
    SCOPED_TRACE(c.scope);
    FrameLayerSelection frames;
    // A leftover frame that must be gone afterwards. Scope 3 expects an empty list, so the old
    // frames are dropped even when the scope is unknown.
    frames.AddFrame(9);
    ScopedFrames(c.scope, selected, 7, frames);
    EXPECT_EQ(FramesOf(frames), c.frames);
    EXPECT_EQ(frames.CurrentFrame(), c.current < 0 ? FrameLayerSelection().CurrentFrame() : c.current);
  }
}

TEST(FrameScopeCommandsTest, TheModePicksTheCommandAndItsOwnAmount) {
  // The four amounts differ, so taking the wrong one shows. The amount a mode does not use stays
  // 0: mode 3 gives factor 0.5 and delay 0.
  FrameDelayRecord record;
  record.toDelay = 10;
  record.increase = 20;
  record.decrease = 30;
  record.factor = 0.5;
  struct Case {
    uint32_t mode;
    int32_t code;
    int64_t delay;
    double factor;
  };
  for (const Case& c : {Case{0, 274, 10, 0}, Case{1, 275, 20, 0}, Case{2, 276, 30, 0}, Case{3, 277, 0, 0.5},
                        Case{4, 0, 0, 0}}) {
    SCOPED_TRACE(c.mode);
    record.mode = c.mode;
    const FrameDelayCall call = FrameDelayCallOf(record);
    EXPECT_EQ(call.code, c.code);
    EXPECT_EQ(call.delayNs, c.delay);
    EXPECT_EQ(call.factor, c.factor);
  }
}

}  // namespace
