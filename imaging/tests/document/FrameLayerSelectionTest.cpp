/*
 * Exercises a selection that holds a list of frames, a list of layers and a current frame. The
 * helpers build a selection by adding frames one at a time and read it back as a plain vector, so
 * the tests can compare whole lists. Lookups report a missing frame with 0x40002 and leave the
 * caller's output alone, which the tests see by filling it beforehand.
 */
#include "imaging/document/FrameLayerSelection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<uint32_t> Frames(const FrameLayerSelection& s) {
  return s.Frames().Items();
}

// A fresh selection of the frames, kept alive until the end of the test.
FrameLayerSelection& WithFrames(std::initializer_list<uint32_t> frames) {
  // Holding pointers keeps the returned references valid when the vector grows, so one test can
  // use two selections at once.
  static std::vector<std::unique_ptr<FrameLayerSelection>> made;
  made.push_back(std::make_unique<FrameLayerSelection>());
  for (uint32_t f : frames) made.back()->AddFrame(f);
  return *made.back();
}

TEST(FrameLayerSelectionTest, InsertsKeepTheListAscendingWithoutDuplicates) {
  FrameLayerSelection& s = WithFrames({5, 5});
  EXPECT_EQ(Frames(s), (std::vector<uint32_t>{5}));
  FrameLayerSelection& r = WithFrames({3, 5, 9});
  // The range overlaps 3 and 5, which are there already, so 2, 4 and 6 are what it adds.
  ASSERT_EQ(r.AddFrameRange(2, 6), 0u);
  EXPECT_EQ(Frames(r), (std::vector<uint32_t>{2, 3, 4, 5, 6, 9}));
  // A range whose start is above its end succeeds and adds nothing: 12 is missing from the list
  // below.
  ASSERT_EQ(r.AddFrameRange(12, 10), 0u);
  ASSERT_EQ(r.AddFrameRange(8, 11), 0u);
  EXPECT_EQ(Frames(r), (std::vector<uint32_t>{2, 3, 4, 5, 6, 8, 9, 10, 11}));
  int32_t position = -1;
  EXPECT_EQ(r.IndexOfFrame(8, &position), 0u);
  EXPECT_EQ(position, 5);
  // Frame 7 is not selected, so the position found for frame 8 stays as it was.
  EXPECT_EQ(r.IndexOfFrame(7, &position), 0x40002u);
  EXPECT_EQ(position, 5);
}

TEST(FrameLayerSelectionTest, NearestFrameWithAndWithoutWrap) {
  struct Case {
    uint32_t frame;
    bool wrap, backward;
    Status status;
    uint32_t found;
  };
  const FrameLayerSelection& s = WithFrames({2, 4});
  // Searching on from 7 finds nothing unless it wraps to 2, and searching back from 1 wraps to 4.
  // A frame that is itself selected, such as 4, is its own nearest.
  for (const Case& c : {Case{7, true, false, 0, 2}, Case{7, false, false, 0x40002, 99}, Case{3, false, true, 0, 2},
                        Case{1, true, true, 0, 4}, Case{1, false, true, 0x40002, 99}, Case{4, false, false, 0, 4}}) {
    uint32_t found = 99;
    EXPECT_EQ(s.NearestFrame(c.frame, c.wrap, &found, c.backward), c.status) << c.frame;
    EXPECT_EQ(found, c.found) << c.frame;
  }
  uint32_t found = 0;
  // With no frames there is nothing to wrap to, so even a wrapping search fails.
  EXPECT_EQ(FrameLayerSelection().NearestFrame(0, true, &found, false), 0x40002u);
}

TEST(FrameLayerSelectionTest, ContiguityAndTruncation) {
  EXPECT_EQ(WithFrames({4, 5, 6}).FramesContiguous(), 1);
  EXPECT_EQ(WithFrames({4, 6}).FramesContiguous(), 0);
  // An empty selection does not count as contiguous, but a single frame does.
  EXPECT_EQ(WithFrames({}).FramesContiguous(), 0);
  EXPECT_EQ(WithFrames({8}).FramesContiguous(), 1);
  FrameLayerSelection& s = WithFrames({1, 2, 3});
  // The result tells whether anything was cut: 1 here, and 0 below where the list is already short
  // enough.
  EXPECT_EQ(s.TruncateFrames(2), 1);
  EXPECT_EQ(Frames(s), (std::vector<uint32_t>{1, 2}));
  FrameLayerSelection& one = WithFrames({1});
  EXPECT_EQ(one.TruncateFrames(2), 0);
}

TEST(FrameLayerSelectionTest, CopiesAreIndependent) {
  FrameLayerSelection& a = WithFrames({1, 3});
  a.AddLayer(2);
  a.SetCurrentFrame(3);
  FrameLayerSelection b;
  b = a;
  b.AddFrame(2);
  b.AddLayer(0);
  EXPECT_EQ(Frames(a), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(a.Layers().Items(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(b.CurrentFrame(), 3);
  U32Array array(16, 16);
  b.CopyLayersTo(array);
  ASSERT_EQ(array.GetCount(), 2);
  // Layer 0 was added after layer 2 but comes first, so layers are kept ascending as well.
  EXPECT_EQ(array.GetAt(0), 0u);
  b.Clear();
  EXPECT_EQ(b.Frames().Count(), 0);
  // Clear empties the frame list but leaves the current frame, so a caller can't take it as a sign
  // that frames are selected.
  EXPECT_EQ(b.CurrentFrame(), 3);
}

}  // namespace
