/*
 * Checks which neighbouring frames are shown around the current one, in what order and at what
 * opacity out of 255. Schedule flattens the result into pairs of frame and opacity, so a
 * comparison covers the drawing order as well as the values.
 */
#include "views/render/OnionSkinFrames.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

using Frames = std::vector<std::pair<int64_t, int>>;

Frames Schedule(const OnionSkinRecord& record, int64_t frame, int64_t count) {
  Frames frames;
  for (const OnionSkinFrame& f : OnionSkinFrames(record, frame, count)) frames.emplace_back(f.frame, f.opacity);
  return frames;
}

}  // namespace

TEST(OnionSkinFrames, NeighboursFadeWithDistanceAndStopAtTheEnds) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr uint32_t kHuge = 0xFFFFFFFFu;
  struct Case {
    const char* what;
    OnionSkinRecord record;
    int64_t frame, count;
    Frames expected;
  };
  // A record holds the switch, the frame counts before and after, and the opacity of the nearest
  // neighbour. With 3 before at 0.25, distance d gets 255 * 0.25 * (4 - d) / 3, rounded: 64, 43,
  // 21. At equal distance the earlier frame comes first.
  const Case cases[] = {
      {"switched off", {0, 3, 2, 0.25}, 5, 10, {}},
      // The Settings command's record: farthest first, the nearest at a quarter.
      {"settings", {1, 3, 2, 0.25}, 5, 10, {{2, 21}, {3, 43}, {7, 32}, {4, 64}, {6, 64}}},
      {"the first frame", {1, 3, 2, 1.0}, 0, 10, {{2, 128}, {1, 255}}},
      {"the last frame", {1, 3, 2, 1.0}, 9, 10, {{6, 85}, {7, 170}, {8, 255}}},
      {"past both ends", {1, 5, 5, 1.0}, 1, 3, {{0, 255}, {2, 255}}},
      {"one frame", {1, 3, 3, 1.0}, 0, 1, {}},
      {"a frame past the last", {1, 1, 1, 1.0}, 3, 3, {}},
      {"opacity above 1", {1, 1, 0, 7.5}, 1, 3, {{0, 255}}},
      {"opacity below 0", {1, 1, 1, -0.5}, 1, 3, {}},
      {"opacity NaN", {1, 1, 1, kNaN}, 1, 3, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Schedule(c.record, c.frame, c.count), c.expected) << c.what;
  }
  // Huge counts keep to the cap on each side, the farthest still shown.
  const Frames huge = Schedule({1, kHuge, kHuge, 1.0}, 50, 100);
  // The fade runs over the capped count, not the requested one, whose farthest frame would round
  // to 0: 26 is 255 / 10 rounded up.
  ASSERT_EQ(huge.size(), 2 * kMaxOnionSkinFrames);
  EXPECT_EQ(huge.front(), (std::pair<int64_t, int>{50 - int64_t{kMaxOnionSkinFrames}, 26}));
  EXPECT_EQ(huge.back(), (std::pair<int64_t, int>{51, 255}));
}
