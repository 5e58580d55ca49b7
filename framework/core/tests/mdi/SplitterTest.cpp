/*
 * Checks how a Splitter divides a window's client area between two panes, and how its position
 * reacts to clamping, limits, resizing and its flags. The fixture makes a host of 300 by 400 with
 * two small child windows; the tests call the splitter directly and read back pane rectangles or
 * the stored position. Layout messages reaching the host are collected in a global vector, which
 * SetUp clears before each test.
 */
#include "framework/core/mdi/Splitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/window.h"

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_layouts;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == Splitter::kMsgLayout) g_layouts.emplace_back(wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// A host window of the given client size with two pane windows in it.
class SplitterHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // The initialiser of a static runs once per process, so the class is registered for the first
    // test only. Registering the same name again would fail.
    static const ATOM registered = [] {
      WNDCLASSA type{};
      type.lpfnWndProc = HostProc;
      type.lpszClassName = "SplitterTestHost";
      return RegisterClassA(&type);
    }();
    (void)registered;
    g_layouts.clear();
    // A popup without a border has a client area as large as the window, and the expected numbers
    // in the tests count on that.
    host_ = CreateWindowExA(0, "SplitterTestHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr,
                            nullptr, nullptr);
    first_ = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, host_, nullptr, nullptr, nullptr);
    second_ = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, host_, nullptr, nullptr, nullptr);
  }
  // Destroying the host destroys its child windows too, so the panes need no call of their own.
  void TearDown() override { DestroyWindow(host_); }

  RECT PaneRect(HWND pane) const {
    RECT rect{};
    GetWindowRect(pane, &rect);
    // GetWindowRect gives screen coordinates. Mapping both corners, two points, turns them into
    // client coordinates of the host.
    MapWindowPoints(HWND{}, host_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  void Resize(Splitter& splitter, int width, int height) {
    RECT client{};
    GetClientRect(host_, &client);
    // The client rectangle passed here is the one from before the change, so it must be read and
    // handed over ahead of SetWindowPos.
    splitter.BeginResize(host_, client);
    SetWindowPos(host_, HWND{}, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
    splitter.OnSize(host_, 0, SIZE{width, height});
    splitter.EndResize();
  }

  HWND host_{};
  HWND first_{};
  HWND second_{};
};

TEST_F(SplitterHost, PanesMeetAtTheBar) {
  Splitter splitter(100, 0);
  splitter.SetPanes(first_, second_);
  splitter.Layout(host_);
  EXPECT_EQ(PaneRect(first_).top, 0);
  // The bar is 4 thick and centred on position 100, so it covers rows 98 to 101. The first pane
  // ends at 98, exclusive, and the second starts at 102.
  EXPECT_EQ(PaneRect(first_).bottom, 98);
  EXPECT_EQ(PaneRect(second_).top, 102);
  EXPECT_EQ(PaneRect(second_).bottom, 400);
  EXPECT_EQ(PaneRect(second_).right, 300);
  EXPECT_TRUE(IsWindowVisible(first_));
  EXPECT_EQ(splitter.BarThickness(), 4);
  for (auto [y, inside] : {std::pair{97, false}, {98, true}, {101, true}, {102, false}}) {
    EXPECT_EQ(splitter.HitTest(host_, 10, y), inside) << y;
  }

  Splitter vertical(120, Splitter::kVertical);
  RECT left{};
  RECT right{};
  vertical.SplitRects(host_, left, right);
  EXPECT_EQ(left.right, 118);
  EXPECT_EQ(right.left, 122);
  EXPECT_EQ(right.bottom, 400);
}

TEST_F(SplitterHost, PositionFromTheFarSide) {
  Splitter splitter(100, Splitter::kFromFarSide);
  // The stored 100 counts from the bottom: 400 - 100 = 300 from the top. Setting 250 from the top
  // stores 400 - 250 = 150.
  EXPECT_EQ(splitter.GetPos(host_), 300);
  splitter.SetPosFromNear(host_, 250);
  EXPECT_EQ(splitter.GetStoredPos(), 150);
}

TEST_F(SplitterHost, PositionsAreClampedToTheClientAndTheLimits) {
  struct Case {
    const char* what;
    uint32_t flags;
    int32_t minimum;
    int32_t maximum;
    int32_t given;
    bool exact;
    int32_t stored;
  };
  // The client size is applied first and the limits after it: 900 becomes 400 and then 250.
  // INT32_MIN and INT32_MAX leave a side open, and exact skips the clamping to the client.
  for (Case c : {Case{"beyond the height", 0, INT32_MIN, INT32_MAX, 900, false, 400},
                 Case{"beyond the width", Splitter::kVertical, INT32_MIN, INT32_MAX, 900, false, 300},
                 Case{"below zero", 0, INT32_MIN, INT32_MAX, -5, false, 0},
                 Case{"exact is kept", 0, INT32_MIN, INT32_MAX, 900, true, 900},
                 Case{"then the maximum", 0, INT32_MIN, 250, 900, false, 250},
                 Case{"then the minimum", 0, 50, INT32_MAX, 10, false, 50}}) {
    Splitter splitter(100, c.flags);
    splitter.SetLimits(c.minimum, c.maximum);
    splitter.SetPos(host_, c.given, c.exact);
    EXPECT_EQ(splitter.GetStoredPos(), c.stored) << c.what;
  }
  Splitter unplaced(100, 0);
  unplaced.SetLimits(0, 500);
  unplaced.SetPos(HWND{}, 900, false);
  EXPECT_EQ(unplaced.GetStoredPos(), 500) << "without a window only the limits apply";

  SetWindowPos(host_, HWND{}, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE);
  Splitter empty(100, 0);
  empty.SetLimits(120, 500);
  empty.SetPos(host_, 900, false);
  // Had 900 been taken, the maximum would have made it 500. Keeping the earlier 100 and raising it
  // to the minimum gives 120.
  EXPECT_EQ(empty.GetStoredPos(), 120) << "an empty client leaves the position, the limits still apply";
}

TEST_F(SplitterHost, ResizingKeepsTheAnchoredPanesSize) {
  Splitter keepFirst(100, 0);
  keepFirst.SetPanes(first_, second_);
  Resize(keepFirst, 300, 600);
  EXPECT_EQ(keepFirst.GetPos(host_), 100);
  EXPECT_EQ(PaneRect(second_).bottom, 600);

  // Back to 400 rows, so that the second pane starts with 400 - 100 = 300. Growing to 600 then
  // puts the position at 600 - 300 = 300, and the pane begins half a bar lower, at 302.
  SetWindowPos(host_, HWND{}, 0, 0, 300, 400, SWP_NOZORDER | SWP_NOMOVE);
  Splitter keepSecond(100, 0);
  keepSecond.SetPanes(first_, second_);
  keepSecond.SetAnchor(Splitter::kKeepSecond);
  Resize(keepSecond, 300, 600);
  EXPECT_EQ(keepSecond.GetPos(host_), 300) << "the second pane keeps its 300 rows";
  EXPECT_EQ(PaneRect(second_).top, 302);
}

TEST_F(SplitterHost, NotifyingSplitterMovesNothing) {
  Splitter splitter(100, Splitter::kNotifyLayout);
  splitter.SetPanes(first_, second_);
  // The panes still have the one-pixel size from SetUp, so an applied layout would change this
  // bottom edge.
  const RECT before = PaneRect(first_);
  splitter.Layout(host_);
  splitter.OnSize(host_, SIZE_MAXIMIZED, SIZE{300, 400});
  EXPECT_EQ(PaneRect(first_).bottom, before.bottom);
  ASSERT_EQ(g_layouts.size(), 2u);
  // Layout reports 0 as wParam, while OnSize passes on the size type it was given.
  EXPECT_EQ(g_layouts[0], (std::pair<WPARAM, LPARAM>{0, MAKELPARAM(300, 400)}));
  EXPECT_EQ(g_layouts[1], (std::pair<WPARAM, LPARAM>{SIZE_MAXIMIZED, MAKELPARAM(300, 400)}));
}

}  // namespace
