/*
 * Checks which part of the desktop is noted as changed when something draws. The fixture fixes the
 * desktop size, starts tracking, shows a popup and throws away the changes this caused; each case
 * then draws in its own way, and the rectangles taken from the tracker are compared with the
 * expected ones in screen coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "window/DesktopSurface.h"

namespace {

using Box = std::tuple<LONG, LONG, LONG, LONG>;

// RECT has no equality operator, while tuples compare and print inside EXPECT_EQ.
std::vector<Box> Boxes(const std::vector<RECT>& rects) {
  std::vector<Box> boxes;
  for (const RECT& r : rects) boxes.emplace_back(r.left, r.top, r.right, r.bottom);
  return boxes;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

struct ChangeCase {
  const char* name;
  std::function<void(HWND)> draw;
  std::vector<RECT> changed;
};

// A popup at (100, 50), 200 by 100, with the desktop at 640 by 480.
class DesktopChanges : public ::testing::TestWithParam<ChangeCase> {
 protected:
  void SetUp() override {
    // This also undoes the size the NewDesktopSize case leaves behind, and comes before tracking
    // starts.
    ASSERT_TRUE(SetDesktopSize(640, 480));
    changes_ = platform::DesktopSurface::TrackChanges();
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 100, nullptr, nullptr, nullptr,
                              nullptr);
    Pump();
    // Showing and painting the popup changes the desktop too, so those changes are taken after
    // Pump has finished the painting.
    changes_->Take();
  }
  void TearDown() override { DestroyWindow(window_); }
  std::shared_ptr<platform::ChangedArea> changes_;
  HWND window_;
};

TEST_P(DesktopChanges, WhatDrawingChangesOnTheDesktopIsNoted) {
  GetParam().draw(window_);
  EXPECT_EQ(Boxes(changes_->Take()), Boxes(GetParam().changed));
  // Taking the changes empties the record, so a second call finds nothing.
  EXPECT_TRUE(changes_->Take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Drawing, DesktopChanges,
    ::testing::Values(
        ChangeCase{"NothingDrawn", [](HWND) {}, {}},
        ChangeCase{"WindowDc",
                   [](HWND window) {
                     HDC dc = GetDC(window);
                     // One pixel is filled, yet the whole window is expected: the area noted is
                     // what the DC can reach, not the figure drawn.
                     RECT dot{5, 5, 6, 6};
                     FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                     ReleaseDC(window, dc);
                   },
                   {RECT{100, 50, 300, 150}}},
        ChangeCase{"ClippedWindowDc",
                   [](HWND window) {
                     HDC dc = GetDC(window);
                     // The clip box moves with the window's origin: 10 to 30 across and 20 to 40
                     // down become 110 to 130 and 70 to 90.
                     IntersectClipRect(dc, 10, 20, 30, 40);
                     RECT all{0, 0, 200, 100};
                     FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                     ReleaseDC(window, dc);
                   },
                   {RECT{110, 70, 130, 90}}},
        ChangeCase{"MemoryDc",
                   [](HWND) {
                     HDC dc = CreateCompatibleDC(HDC());
                     HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
                     HGDIOBJ old = SelectObject(dc, bitmap);
                     RECT all{0, 0, 8, 8};
                     FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                     // The bitmap has to leave the DC before it can be deleted.
                     SelectObject(dc, old);
                     DeleteObject(bitmap);
                     DeleteDC(dc);
                   },
                   {}},
        ChangeCase{"Scrolling",
                   [](HWND window) { ScrollWindowEx(window, 0, 10, nullptr, nullptr, HRGN(), nullptr, 0); },
                   {RECT{100, 60, 300, 150}}},
        ChangeCase{"NewDesktopSize", [](HWND) { SetDesktopSize(320, 200); }, {RECT{0, 0, 320, 200}}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
