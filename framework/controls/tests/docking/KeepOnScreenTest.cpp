/*
 * Checks that a rectangle or window lying wholly outside the work area is brought back until
 * kOnScreenMargin of it shows, and that one still overlapping stays put. The fixture resizes the
 * desktop for each test and sets another size afterwards.
 */
#include "framework/controls/docking/KeepOnScreen.h"

#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "platform/window.h"

namespace {

// A 1,024 x 600 desktop, the one floating windows come back onto.
class KeepOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetDesktopSize(1024, 600));
    WorkAreaForPoint({0, 0}, &work);
  }
  void TearDown() override { SetDesktopSize(1280, 800); }
  RECT work{};
};

TEST_F(KeepOnScreenTest, ARectangleOffEveryWorkAreaComesBackTheMarginInside) {
  struct Case {
    const char* name;
    RECT rect;
    bool moved;
  } cases[] = {
      {"saved at x 1500 of a wider desktop", {1500, 100, 1700, 300}, true},
      {"below", {100, 700, 300, 900}, true},
      {"left", {-400, 100, -200, 300}, true},
      {"above", {100, -400, 300, -200}, true},
      {"off a corner", {1500, 700, 1700, 900}, true},
      {"still overlapping", {1000, 580, 1200, 780}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT out{};
    ASSERT_EQ(KeepRectOnScreen(c.rect, &out), c.moved);
    // The size and margin checks below hold for moved rectangles only; the overlapping case ends
    // here.
    if (!c.moved) continue;
    EXPECT_EQ(out.right - out.left, 200);
    EXPECT_EQ(out.bottom - out.top, 200);
    EXPECT_LE(out.left, work.right - kOnScreenMargin);
    EXPECT_LE(out.top, work.bottom - kOnScreenMargin);
    EXPECT_GE(out.right, work.left + kOnScreenMargin);
    EXPECT_GE(out.bottom, work.top + kOnScreenMargin);
  }
}

TEST_F(KeepOnScreenTest, AWindowLeftOutsideAfterTheDesktopShrankIsMovedBack) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 900, 100, 200, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
  ASSERT_TRUE(window);
  KeepWindowOnScreen(window);
  RECT rect{};
  GetWindowRect(window, &rect);
  // At a desktop width of 1,024 the window spans 900 to 1,100, so it overhangs the edge but still
  // overlaps and is left alone.
  EXPECT_EQ(rect.left, 900);
  ASSERT_TRUE(SetDesktopSize(800, 600));
  KeepWindowOnScreen(window);
  GetWindowRect(window, &rect);
  // With the desktop 800 wide, a left edge of 900 lies past it, so the window moves left until
  // just the margin shows.
  EXPECT_EQ(rect.left, 800 - kOnScreenMargin);
  EXPECT_EQ(rect.right - rect.left, 200);
  DestroyWindow(window);
}

}  // namespace
