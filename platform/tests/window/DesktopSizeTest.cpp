/*
 * Follows the desktop size from its text form to its effects. Parse is checked on good and
 * malformed text, then SetDesktopSize is checked against the system metrics, the desktop surface,
 * repainting and maximized windows. The size is shared by the whole process, so the tests that
 * depend on it set their own first.
 */
#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "platform/window.h"
#include "window/DesktopSize.h"
#include "window/DesktopSurface.h"

namespace {

using platform::DesktopSize;

struct ParseCase {
  const char* text;
  bool valid;
  SIZE size;
};

TEST(DesktopSize, OnlyWidthByHeightWithinTheLimitsIsRead) {
  const ParseCase cases[] = {
      {"1600x900", true, {1600, 900}},
      {"1x1", true, {1, 1}},
      {"8192x8192", true, {8192, 8192}},
      {"8193x600", false, {}},
      {"0x600", false, {}},
      {"800x", false, {}},
      {"x600", false, {}},
      {"800X600", false, {}},
      {"800x600x2", false, {}},
      {"-800x600", false, {}},
      {"+800x600", false, {}},
      {" 800x600", false, {}},
      {"800x600 ", false, {}},
      {"99999999999x600", false, {}},
      {"", false, {}},
  };
  for (const ParseCase& c : cases) {
    // Neither -1 can be a valid side, so a size that Parse accepts but fails to store shows up
    // below.
    SIZE size{-1, -1};
    ASSERT_EQ(DesktopSize::Parse(c.text, &size), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(size.cx, c.size.cx) << c.text;
    EXPECT_EQ(size.cy, c.size.cy) << c.text;
  }
  EXPECT_FALSE(DesktopSize::Parse(nullptr, nullptr));
}

// A window procedure gets no pointer to a test object, so the count is static and the test resets
// it.
struct RepaintCounter {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++paints;
    // The default handling of WM_PAINT validates the window. Without it the paint would stay
    // pending and Pump would never run out of messages.
    return DefWindowProcA(window, message, wParam, lParam);
  }
  static int paints;
};
int RepaintCounter::paints = 0;

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

TEST(DesktopSize, ANewSizeReachesTheMetricsTheSurfaceAndEveryWindow) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RepaintCounter::Proc;
  windowClass.lpszClassName = "DesktopSizeCounter";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "DesktopSizeCounter", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
  Pump();
  // Showing the window has already painted it, so counting restarts just before the resize.
  RepaintCounter::paints = 0;

  ASSERT_TRUE(SetDesktopSize(640, 480));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  auto surface = platform::DesktopSurface::Get();
  EXPECT_EQ(surface->Width(), 640);
  EXPECT_EQ(surface->Height(), 480);
  Pump();
  // However much was invalidated, the paint requests merge into a single WM_PAINT.
  EXPECT_EQ(RepaintCounter::paints, 1);

  // Each entry has one side outside 1 to kMaxDesktopSide and keeps the other at its current value,
  // so that one side alone causes the refusal.
  const SIZE refused[] = {{0, 480}, {640, 0}, {-1, 480}, {kMaxDesktopSide + 1, 480}, {640, kMaxDesktopSide + 1}};
  for (const SIZE& size : refused) {
    // Clearing the error first keeps the code of the previous refusal from passing for this one.
    SetLastError(0);
    EXPECT_FALSE(SetDesktopSize(size.cx, size.cy)) << size.cx << "x" << size.cy;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  }
  DestroyWindow(window);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Grown and shrunk, the desktop refits maximized windows to itself and
// leaves the others where they are; a refitted window still restores to
// where it was.
TEST(DesktopSize, MaximizedWindowsTakeTheNewScreen) {
  ASSERT_TRUE(SetDesktopSize(1024, 768));
  HWND maximized = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
  HWND normal = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 70, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
  ShowWindow(maximized, SW_SHOWMAXIMIZED);
  for (SIZE size : {SIZE{1600, 900}, SIZE{640, 480}}) {
    ASSERT_TRUE(SetDesktopSize(size.cx, size.cy));
    int frame = GetSystemMetrics(SM_CXFRAME);
    // A maximized window hangs its frame over the screen's edges. With a frame of 4 it would start
    // at -4 and end at SM_CXMAXIMIZED - 4.
    RECT expected{-frame, -frame, GetSystemMetrics(SM_CXMAXIMIZED) - frame, GetSystemMetrics(SM_CYMAXIMIZED) - frame};
    RECT shown;
    GetWindowRect(maximized, &shown);
    EXPECT_TRUE(SameRect(shown, expected)) << size.cx << "x" << size.cy << ": " << shown.right << "x" << shown.bottom;
    EXPECT_TRUE(IsZoomed(maximized));
    GetWindowRect(normal, &shown);
    EXPECT_TRUE(SameRect(shown, RECT{60, 70, 360, 270})) << size.cx << "x" << size.cy;
  }
  ShowWindow(maximized, SW_RESTORE);
  RECT restored;
  GetWindowRect(maximized, &restored);
  // The restored rectangle is the one from creation, 50 + 300 = 350 and 40 + 200 = 240, even
  // though the screen has changed size twice since.
  EXPECT_TRUE(SameRect(restored, RECT{50, 40, 350, 240}));
  DestroyWindow(maximized);
  DestroyWindow(normal);
  Pump();
}

}  // namespace
