// A main frame with its docking built from the controls' factory, on a
// 1,024 x 768 frame at the desktop's corner, with a status bar that keeps
// what it was told.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/docking/DockingFactory.h"
#include "framework/controls/docking/PDockWin.h"
#include "framework/controls/small/StaticImageCtl.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/WindowClass.h"

class RecordingStatusBar : public IStatusBar {
 public:
  void SetPaneText(int32_t pane, const char* text) override {
    if (pane == 0) texts.push_back(text);
  }
  std::string Last() const { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
};

// The frame keeps the commands it was sent and counts its layouts.
class CommandFrame : public MDIFrame {
 public:
  LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    if (message == WM_SIZE) ++sizes;
    return MDIFrame::FrameProc(window, message, wParam, lParam);
  }
  std::vector<UINT> commands;
  int sizes = 0;
};

// A plain dock window on the empty template, with the behaviour bits given.
class TestDockWin : public PDockWin {
 public:
  explicit TestDockWin(uint32_t flags = 0) { m_flags = flags; }
  Status CreateAt(const char* title, uint32_t dockFlags, int x, int y, uint32_t allowed = 15) {
    DockCreateRequest request;
    request.flags = 1;
    request.x = x;
    request.y = y;
    request.dockFlags = dockFlags;
    request.allowedSites = allowed;
    request.title = title;
    return Create(request);
  }
};

class DockingFrameTest : public ::testing::Test {
 protected:
  static constexpr int kFrameWidth = 1024;
  static constexpr int kFrameHeight = 768;

  void SetUp() override {
    SetDesktopSize(1280, 1024);
    // The program's start registers the measuring toolbars' class.
    ASSERT_EQ(RegisterWindowClass("PKFLOAT", CS_DBLCLKS, COLOR_BTNFACE, 0, 32512, 0, &Window::CommonWndProc), 0u);
    ASSERT_EQ(StaticImageCtl::RegisterClass(TRUE), 0u);
    ASSERT_EQ(frame.Create("Pavix.RedrawHV", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, kFrameWidth,
                           kFrameHeight, HWND(), nullptr, 0),
              0u);
    app.application().SetMainFrame(&frame);
    ASSERT_EQ(client.Create(0xFF00), 0u);
    frame.SetClient(&client);
    frame.SetStatusBar(&status);
    frame.SetDockingFactory(&factory);
    ASSERT_EQ(frame.CreateDocking(&factory), 0u);
    frame.RecalcLayout();
    PumpMessages();
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    for (PDockWin* window : windows) delete window;
    frame.CloseFrame();
    app.application().SetMainFrame(nullptr);
    PumpMessages();
    UnregisterWindowClass("PKFLOAT");
    StaticImageCtl::UnregisterClass();
  }

  TestDockWin* MakeWindow(uint32_t flags = 0) {
    auto* window = new TestDockWin(flags);
    windows.push_back(window);
    return window;
  }
  IDockSite* Station(uint32_t side) { return frame.GetSiteAt(frame.GetSiteIndex(side)); }
  RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }
  RECT Workspace() {
    RECT rect{};
    GetWindowRect(client.GetHandle(), &rect);
    return rect;
  }
  // Presses at a screen point, moves in steps to another and releases.
  void Drag(POINT from, POINT to, int steps = 8) {
    InjectMouseMove(from.x, from.y);
    PumpMessages();
    Button(MouseButton::Left, true);
    for (int i = 1; i <= steps; ++i) {
      InjectMouseMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
      PumpMessages();
    }
    Button(MouseButton::Left, false);
  }

  TestApplication app;
  CommandFrame frame;
  MDIClient client;
  RecordingStatusBar status;
  DockingFactory factory;
  std::vector<PDockWin*> windows;
};
