/*
 * Exercises a monitor list through filling, indexed reads, freeing and appending on a desktop with
 * one monitor.
 */
#include "framework/controls/docking/MonitorList.h"

#include <gtest/gtest.h>

#include "platform/desktop.h"

namespace {

TEST(MonitorList, TheDesktopsMonitorIsListedAndIndicesOutsideAreRefused) {
  MonitorList list;
  ASSERT_EQ(list.Fill(), 0u);
  ASSERT_EQ(list.GetCount(), 1);
  const POINT origin{0, 0};
  EXPECT_EQ(list.Get(0), MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY));
  EXPECT_EQ(list.Get(1), HMONITOR());
  EXPECT_EQ(list.Get(-1), HMONITOR());
  list.Free();
  // Set replaces an entry but never grows the list, so index 0 fails after Free and works after
  // Append.
  EXPECT_EQ(list.Set(0, HMONITOR()), kStatusFailed);
  list.Append(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY));
  EXPECT_EQ(list.Set(0, HMONITOR()), 0u);
  EXPECT_EQ(list.Get(0), HMONITOR());
}

}  // namespace
