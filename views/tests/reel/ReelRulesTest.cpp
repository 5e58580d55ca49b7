/*
 * Checks the reel's arithmetic against tables of hand-worked cases. Each test loops over its rows
 * and calls one function that gets all its input as arguments, so no state passes between rows or
 * tests. The row's name goes into each expectation of the loop, so a failure points at its row.
 */
#include "views/reel/ReelRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ReelRulesTest, TransitionRanges) {
  struct Case {
    const char* name;
    std::vector<uint32_t> selected;
    int32_t focus;
    int32_t count;
    Status status;
    uint32_t first, last;
  };
  // The focus counts as part of the selection. One frame takes its successor as partner and so
  // fails at the end; two may lie apart, like 2 and 7; three or more must be contiguous, so {2, 3}
  // passes with focus 4 and fails with 6.
  const Case cases[] = {
      {"one frame, focus last", {0}, 0, 1, kStatusNoRange, 0, 0},
      {"lone focus pairs with the next", {}, 3, 10, 0, 3, 4},
      {"selected focus pairs with the next", {3}, 3, 10, 0, 3, 4},
      {"focus on the last frame", {9}, 9, 10, kStatusNoRange, 0, 0},
      {"one selected apart from the focus", {7}, 2, 10, 0, 2, 7},
      {"two selected far apart", {1, 8}, 1, 10, 0, 1, 8},
      {"three contiguous", {2, 3, 4}, 3, 10, 0, 2, 4},
      {"three with a gap", {2, 3, 5}, 2, 10, kStatusNoRange, 0, 0},
      {"two selected and an unselected focus beyond", {2, 3}, 4, 10, 0, 2, 4},
      {"two selected and a focus leaving a gap", {2, 3}, 6, 10, kStatusNoRange, 0, 0},
  };
  for (const Case& c : cases) {
    uint32_t first = 0, last = 0;
    EXPECT_EQ(ReelTransitionRange(c.selected, c.focus, c.count, &first, &last), c.status) << c.name;
    // Outputs are compared on success alone; the zeros in failing rows are fillers.
    if (c.status != 0) continue;
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
  }
  // Either output may be left out.
  EXPECT_EQ(ReelTransitionRange({1, 8}, 1, 10, nullptr, nullptr), 0u);
}

TEST(ReelRulesTest, NextSelectedFrame) {
  struct Case {
    const char* name;
    std::vector<uint32_t> selected;
    int32_t focus;
    uint32_t frame;
    bool wrap;
    Status status;
    uint32_t next;
  };
  // The search includes the starting frame, so 5 yields 5. Failure still writes the output: the
  // starting frame 6, or 0 with neither selection nor focus.
  const Case cases[] = {
      {"selected itself", {2, 5}, 2, 5, false, 0, 5},
      {"the next above", {2, 5}, 2, 3, false, 0, 5},
      {"none above, wrapping", {2, 5}, 2, 6, true, 0, 2},
      {"none above, not wrapping", {2, 5}, 2, 6, false, kStatusFailed, 6},
      {"no selection plays the focus", {}, 4, 0, false, 0, 4},
      {"nothing at all", {}, -1, 3, true, kStatusFailed, 0},
  };
  for (const Case& c : cases) {
    // No row expects 99, so an output left unwritten shows as a mismatch.
    uint32_t next = 99;
    EXPECT_EQ(ReelNextSelectedFrame(c.selected, c.focus, c.frame, c.wrap, &next), c.status) << c.name;
    EXPECT_EQ(next, c.next) << c.name;
  }
}

TEST(ReelRulesTest, PlanningRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int32_t first, n, count, cellHeight;
    float before, after;
    bool all;
    int32_t lo, hi;
  };
  // Widths are multiples of the n visible cells: 10 x 1.5 = 15 frames turn 20 to 29 into 5 to 44.
  // An empty plan has hi below lo.
  const Case cases[] = {
      {"one and a half widths either way", 20, 10, 100, 50, 1.5f, 1.5f, false, 5, 44},
      {"clipped at both ends", 2, 10, 20, 50, 1.5f, 1.5f, false, 0, 19},
      {"low cells plan nothing", 0, 10, 100, 5, 1.5f, 1.5f, false, 0, -1},
      {"every frame", 20, 10, 100, 50, 1.5f, 1.5f, true, 0, 99},
      {"NaN plans the visible cells", 20, 10, 100, 50, nan, nan, false, 20, 29},
      {"huge widths stop at ten", 500, 10, 100000, 50, 1e30f, 1e30f, false, 400, 609},
      {"negative widths count as none", 20, 10, 100, 50, -3.0f, -3.0f, false, 20, 29},
  };
  for (const Case& c : cases) {
    const ReelRange range = ReelPlanningRange(c.first, c.n, c.count, c.cellHeight, c.before, c.after, c.all);
    EXPECT_EQ(range.lo, c.lo) << c.name;
    EXPECT_EQ(range.hi, c.hi) << c.name;
  }
}

TEST(ReelRulesTest, ThumbnailBox) {
  struct Case {
    const char* name;
    RECT wanted;
    int32_t width, height;
    RECT box;
  };
  // The image covers the wanted box instead of fitting inside it: 400 x 200 for 100 x 100 scales
  // by 100 / 200 to 200 x 100.
  const Case cases[] = {
      {"landscape", {0, 0, 100, 100}, 400, 200, {0, 0, 200, 100}},
      {"portrait", {0, 0, 100, 100}, 200, 400, {0, 0, 100, 200}},
      {"never larger than the image", {0, 0, 100, 100}, 40, 20, {0, 0, 40, 20}},
      {"a hostile size is clamped to 256", {0, 0, 100000, 100000}, 1000, 1000, {0, 0, 256, 256}},
      {"an empty size is one pixel", {0, 0, 0, 0}, 1000, 500, {0, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    const RECT box = ReelThumbnailBox(c.wanted, c.width, c.height);
    EXPECT_EQ(box.left, c.box.left) << c.name;
    EXPECT_EQ(box.top, c.box.top) << c.name;
    EXPECT_EQ(box.right, c.box.right) << c.name;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
  }
}

TEST(ReelRulesTest, CellLayout) {
  struct Case {
    const char* name;
    int32_t clientHeight, textHeight;
    bool caption;
    int32_t width, height;
    ReelCellLayout cells;
  };
  // Height is the client height less two margins, 120 - 12 = 108. A landscape width follows the
  // picture area, which a caption shortens: (108 - 13) x 200 / 100 = 190, against 216 without one.
  const Case cases[] = {
      {"portrait cells are square", 120, 13, true, 100, 200, {6, 108, 108, true}},
      {"landscape cells are wider, at the picture's height", 120, 13, true, 200, 100, {6, 190, 108, true}},
      {"no caption wanted", 120, 13, false, 200, 100, {6, 216, 108, false}},
      {"below 60 pixels the margins are 2", 50, 13, true, 100, 100, {2, 33, 46, true}},
      {"too low for a caption", 20, 13, true, 100, 100, {2, 16, 16, false}},
  };
  for (const Case& c : cases) {
    const ReelCellLayout cells = ReelLayoutFor(c.clientHeight, c.textHeight, c.caption, c.width, c.height);
    EXPECT_EQ(cells.margin, c.cells.margin) << c.name;
    EXPECT_EQ(cells.width, c.cells.width) << c.name;
    EXPECT_EQ(cells.height, c.cells.height) << c.name;
    EXPECT_EQ(cells.caption, c.cells.caption) << c.name;
  }
}

TEST(ReelRulesTest, ReelHeightOfANewWindow) {
  struct Case {
    const char* name;
    int32_t width, height, workspace;
    int32_t reel;
  };
  // Text 13 high, digits 7 wide, the bar 16 high.
  const Case cases[] = {
      {"landscape: a line over a third of the height", 400, 200, 600, 13 + 66 + 16},
      {"never below three lines", 64, 48, 600, 39 + 16},
      {"portrait: scaled by six digits", 200, 400, 600, 13 + 84 + 16},
      {"portrait: at most a sixth of the workspace", 200, 400, 300, 50 + 16},
  };
  // The workspace limit applies before the bar is added: 13 + 84 = 97 is cut to 300 / 6 = 50, then
  // 16 follows. The 84 is six digits, 42, times 400 / 200.
  for (const Case& c : cases) {
    EXPECT_EQ(ReelHeightFor(c.width, c.height, 13, 7, 16, c.workspace), c.reel) << c.name;
  }
}

TEST(ReelRulesTest, ReplyIdsAcrossTheCountersWrap) {
  constexpr uint32_t kTop = std::numeric_limits<uint32_t>::max();
  struct Case {
    const char* name;
    uint32_t id, first, last;
    bool inRange;
  };
  // The results follow the unsigned distance from first. From kTop - 2 to 5 it is 8, so id 3 at
  // distance 6 is inside and id 6 at distance 9 is not.
  const Case cases[] = {
      {"inside", 12, 10, 20, true},
      {"the ends", 20, 10, 20, true},
      {"before the items", 9, 10, 20, false},
      {"after the items", 21, 10, 20, false},
      {"across the wrap, before it", kTop, kTop - 2, 5, true},
      {"across the wrap, after it", 3, kTop - 2, 5, true},
      {"across the wrap, beyond the last", 6, kTop - 2, 5, false},
      {"across the wrap, before the first", kTop - 3, kTop - 2, 5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReelIdInRange(c.id, c.first, c.last), c.inRange) << c.name;
}
