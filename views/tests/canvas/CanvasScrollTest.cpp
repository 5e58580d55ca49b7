#include "views/canvas/CanvasScroll.h"

#include <gtest/gtest.h>

namespace {

SCROLLINFO Bar(int32_t position, int32_t maximum = 999, UINT page = 100) {
  return SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, maximum, page, position, 0};
}

}  // namespace

TEST(CanvasScrollTest, ScrollCodesMoveWithinTheBar) {
  struct Case {
    int code;
    int32_t from;
    int32_t track;
    ScrollSteps steps;
    int32_t expected;
  };
  const Case cases[] = {
      // Line steps grow with zooms above 1 only.
      {SB_LINEDOWN, 10, 0, {3, 0, 0.5f, 200}, 13},
      {SB_LINEDOWN, 10, 0, {3, 0, 4.0f, 200}, 22},
      {SB_LINEUP, 10, 0, {3, 0, 4.0f, 200}, 0},
      // A page step of 0 is half the client.
      {SB_PAGEDOWN, 10, 0, {1, 0, 1.0f, 201}, 110},
      {SB_PAGEUP, 500, 0, {1, 40, 1.0f, 201}, 460},
      {SB_THUMBTRACK, 0, 70000, {1, 0, 1.0f, 200}, 900},
      {SB_THUMBPOSITION, 0, 321, {1, 0, 1.0f, 200}, 321},
      {SB_TOP, 500, 0, {1, 0, 1.0f, 200}, 0},
      // Never beyond nMax - (nPage - 1).
      {SB_BOTTOM, 0, 0, {1, 0, 1.0f, 200}, 900},
      {SB_PAGEDOWN, 880, 0, {1, 0, 1.0f, 200}, 900},
      {SB_ENDSCROLL, 77, 0, {1, 0, 1.0f, 200}, 77},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextScrollPosition(Bar(c.from), c.code, c.track, c.steps), c.expected) << "code " << c.code;
  }
}

TEST(CanvasScrollTest, BarsAreNeededOnlyWhereTheImageDoesNotFit) {
  // 300 x 200 client, bars 16 wide.
  struct Case {
    int32_t zoomedWidth, zoomedHeight;
    bool horizontalShown, verticalShown;
    bool horizontal, vertical;
  };
  const Case cases[] = {
      {100, 100, false, false, false, false},
      {400, 100, false, false, true, false},
      {100, 300, false, false, false, true},
      // The vertical bar takes room the horizontal image then lacks.
      {305, 300, false, false, true, true},
      // The horizontal bar takes room the image's height then lacks.
      {400, 205, false, false, true, true},
      // Shown bars give their room back: the image fits once they go.
      {310, 210, true, true, false, false},
  };
  for (const Case& c : cases) {
    const ScrollBarNeeds needs = NeedScrollBars(c.horizontalShown ? 300 : 316, c.verticalShown ? 200 : 216,
                                                c.horizontalShown, c.verticalShown, c.zoomedWidth, c.zoomedHeight, 16,
                                                16);
    EXPECT_EQ(needs.horizontal, c.horizontal) << c.zoomedWidth << " x " << c.zoomedHeight;
    EXPECT_EQ(needs.vertical, c.vertical) << c.zoomedWidth << " x " << c.zoomedHeight;
  }
}

TEST(CanvasScrollTest, TheWheelZoomsOneStepPerMessage) {
  int32_t accumulator = 0;
  EXPECT_EQ(TakeWheelStep(accumulator, 60), 0);
  EXPECT_EQ(TakeWheelStep(accumulator, 60), 1);
  EXPECT_EQ(accumulator, 0);
  EXPECT_EQ(TakeWheelStep(accumulator, 240), 1);
  EXPECT_EQ(accumulator, 120);
  EXPECT_EQ(TakeWheelStep(accumulator, -360), -1);
  EXPECT_EQ(accumulator, -120);
}
