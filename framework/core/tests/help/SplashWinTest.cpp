// The splash window on the desktop: its picture upright at the quadrant
// centres of the saved screen, the "ShowSplash" switch, and the close rules.
#include "framework/core/help/SplashWin.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/tests/helpers/ColourDifference.h"
#include "framework/core/tests/helpers/TestModule.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/MenuTestInput.h"
#include "platform/tests/helpers/ModalScript.h"
#include "platform/win32.h"

namespace {

constexpr int kWidth = 301;
constexpr int kHeight = 201;

SplashInfo ColourSplash() {
  SplashInfo info{};
  info.imageIsJpeg = 1;
  info.imageId = 300;
  info.width = kWidth;
  info.height = kHeight;
  info.textColour = RGB(255, 255, 255);
  return info;
}

TEST(SplashWin, ShowsItsPictureUprightAndClosesByTimerOrClickOnceTheTimerRuns) {
  TestModule module;
  ASSERT_TRUE(SetDesktopSize(640, 480));
  SplashWin splash;
  ASSERT_EQ(splash.Create(ColourSplash()), 0u);
  ASSERT_TRUE(splash.GetHandle());
  RedrawWindow(splash.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  SaveDesktopPng((std::filesystem::current_path() / "splash-window.png").string().c_str());
  POINT origin{0, 0};
  ClientToScreen(splash.GetHandle(), &origin);
  const struct {
    int x, y;
    COLORREF colour;
  } kQuadrants[] = {{75, 50, RGB(255, 0, 0)}, {225, 50, RGB(0, 255, 0)}, {75, 110, RGB(0, 0, 255)},
                    {225, 110, RGB(255, 255, 0)}};
  HDC screen = GetDC(HWND{});
  for (const auto& q : kQuadrants)
    EXPECT_LE(ColourDifference(GetPixel(screen, origin.x + q.x, origin.y + q.y), q.colour), 12) << q.x << "," << q.y;
  ReleaseDC(HWND{}, screen);

  // A click before the timer runs keeps it; after, closes it.
  ClickAt(origin.x + 10, origin.y + 10, 1000);
  Pump();
  EXPECT_TRUE(splash.GetHandle());
  splash.StartCloseTimer();
  EXPECT_TRUE(splash.IsTimerRunning());
  // Far apart in time, so the second press is no double click.
  ClickAt(origin.x + 10, origin.y + 10, 9000);
  Pump();
  EXPECT_FALSE(splash.GetHandle());
}

TEST(SplashWin, NothingWhenSplashIsSwitchedOff) {
  TestModule module;
  AppServices::Get()->GetKernelSettings().showSplash = 0;
  SplashWin splash;
  EXPECT_EQ(splash.Create(ColourSplash()), 0u);
  EXPECT_FALSE(splash.GetHandle());
  splash.StartCloseTimer();
  EXPECT_FALSE(splash.IsTimerRunning());
  AppServices::Get()->GetKernelSettings().showSplash = 1;
}

}  // namespace
