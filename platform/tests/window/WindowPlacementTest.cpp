/*
 * Checks that a window's show state and normal rectangle can be read and put back through
 * WINDOWPLACEMENT. The tests work on visible framed windows and compare the rectangles edge by
 * edge. One walks a single window through its states, another passes a record of the wrong length,
 * and the last stores rectangles and reads back what was kept of them.
 */
#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

HWND MakeWindow(RECT rect) {
  return CreateWindowExA(0, "STATIC", "placed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, HWND(), HMENU(), HINSTANCE(), nullptr);
}

// Sets length because the placement calls refuse a record whose length differs from the
// structure's size.
WINDOWPLACEMENT Placement(UINT showCmd, RECT normal) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  placement.showCmd = showCmd;
  placement.rcNormalPosition = normal;
  return placement;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(WindowPlacementTest, TheStateAndTheNormalPositionAreReadInEveryState) {
  const RECT normal{100, 80, 500, 380};
  const HWND window = MakeWindow(normal);
  ASSERT_TRUE(window);
  struct Case {
    int show;
    UINT showCmd;
  };
  for (const Case c : {Case{SW_SHOWNORMAL, SW_SHOWNORMAL}, Case{SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
                       Case{SW_MINIMIZE, SW_SHOWMINIMIZED}, Case{SW_RESTORE, SW_SHOWNORMAL}}) {
    // One window serves all the cases, so each command starts from the state the previous one
    // left; the normal rectangle must survive them all.
    ShowWindow(window, c.show);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(placement.showCmd, c.showCmd) << c.show;
    EXPECT_TRUE(Same(placement.rcNormalPosition, normal)) << c.show;
  }
  DestroyWindow(window);
}

TEST(WindowPlacementTest, ARecordOfAnotherLengthIsRefused) {
  const HWND window = MakeWindow(RECT{0, 0, 200, 100});
  WINDOWPLACEMENT placement = Placement(SW_SHOWNORMAL, RECT{10, 10, 110, 60});
  placement.length = sizeof(placement) - 4;
  EXPECT_FALSE(GetWindowPlacement(window, &placement));
  EXPECT_FALSE(SetWindowPlacement(window, &placement));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DestroyWindow(window);
}

TEST(WindowPlacementTest, APlacementIsPutBackAndKeptOnTheDesktop) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    UINT showCmd;
    RECT stored;
    RECT normal;
  };
  // A rectangle off the desktop is moved back with its size kept. The third case is 400 by 300,
  // lies beyond the top right corner and ends flush with it. The fourth is work.right + 150 wide,
  // too wide to fit, so its left edge is aligned and the right one still hangs over.
  const Case cases[] = {
      {SW_SHOWNORMAL, {50, 40, 450, 340}, {50, 40, 450, 340}},
      {SW_SHOWMAXIMIZED, {50, 40, 450, 340}, {50, 40, 450, 340}},
      {SW_SHOWNORMAL, {work.right + 500, -900, work.right + 900, -600}, {work.right - 400, work.top, work.right, work.top + 300}},
      {SW_SHOWNORMAL, {-50, 10, work.right + 100, 200}, {work.left, 10, work.left + work.right + 150, 200}},
  };
  for (const Case& c : cases) {
    const HWND window = MakeWindow(RECT{0, 0, 200, 100});
    const WINDOWPLACEMENT wanted = Placement(c.showCmd, c.stored);
    ASSERT_TRUE(SetWindowPlacement(window, &wanted));
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(placement.showCmd, c.showCmd);
    EXPECT_TRUE(Same(placement.rcNormalPosition, c.normal)) << placement.rcNormalPosition.left << " "
                                                            << placement.rcNormalPosition.top;
    EXPECT_EQ(IsZoomed(window) != FALSE, c.showCmd == SW_SHOWMAXIMIZED);
    DestroyWindow(window);
  }
}

}  // namespace
