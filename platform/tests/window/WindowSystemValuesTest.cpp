/*
 * Pins down what the window layer reports about its surroundings: one primary monitor of 1280 by
 * 800 whose work area is the full screen, a set of classic metrics, and an NT-class version. The
 * tests create no windows and share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

TEST(WindowSystemValues, ClassicMetricsAndTheScreen) {
  struct Case {
    int index;
    int value;
  };
  // The last row asks for an index that names no metric and must answer 0.
  const Case cases[] = {{SM_CXSCREEN, 1280}, {SM_CYSCREEN, 800}, {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16},
                        {SM_CYCAPTION, 19},  {SM_CXFRAME, 4},    {SM_CXEDGE, 2},     {SM_CXDOUBLECLK, 4},
                        {SM_CMONITORS, 1},   {12345, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
}

TEST(WindowSystemValues, OneMonitorWithTheWholeScreenAsWorkArea) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  RECT screen{0, 0, 1280, 800};
  EXPECT_TRUE(EqualRect(&work, &screen));
  HMONITOR inside = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_TRUE(inside);
  EXPECT_FALSE(MonitorFromPoint(POINT{-10, 10}, MONITOR_DEFAULTTONULL));
  // Wholly off the screen, yet the nearest-monitor flag must still find the one monitor.
  RECT far{5000, 5000, 5100, 5100};
  EXPECT_EQ(MonitorFromRect(&far, MONITOR_DEFAULTTONEAREST), inside);
  MONITORINFOEXA info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetMonitorInfoA(inside, reinterpret_cast<LPMONITORINFO>(&info)));
  EXPECT_TRUE(EqualRect(&info.rcMonitor, &screen));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  MONITORINFO bad{};
  // A cbSize that fits neither structure must be refused.
  bad.cbSize = 12;
  EXPECT_FALSE(GetMonitorInfoA(inside, &bad));
  int count = 0;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT, LPARAM data) {
        // The callback captures nothing, so the counter's address travels in the LPARAM.
        ++*reinterpret_cast<int*>(data);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  EXPECT_EQ(count, 1);
}

TEST(WindowSystemValues, AnNtClassVersion) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_GE(info.dwMajorVersion, 5u);
  // A clear top bit marks the NT family; the low byte holds the major version.
  EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
  EXPECT_EQ(LOBYTE(GetVersion()), info.dwMajorVersion);
  info.dwOSVersionInfoSize = 8;
  EXPECT_FALSE(GetVersionExA(&info));
}

}  // namespace
