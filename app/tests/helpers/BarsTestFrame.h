// A main frame with the program's docking and bars, made on the headless
// desktop with its own registry: the views' recording frame whose command
// bars come from FrameBars, and stand-ins for the bars other modules make.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/bars/FrameBars.h"
#include "framework/controls/docking/PDockWin.h"
#include "framework/controls/small/StaticImageCtl.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/mdi/MDIClient.h"
#include "framework/core/windows/WindowClass.h"
#include "views/tests/helpers/RecordingViewFrame.h"

class BarsTestFrame : public MDIFrame, public RecordingViewFrame {
 public:
  explicit BarsTestFrame(FrameBars& bars) : m_bars(bars) {}
  std::unique_ptr<IDockWin> CreateCommandBar(CommandBarKind kind, const CommandBarDescription& description) override {
    return m_bars.CreateCommandBar(kind, description);
  }

 private:
  FrameBars& m_bars;
};

// A plain dock window where the description puts it, titled by its kind.
class StandInBar : public PDockWin {
 public:
  Status Make(CommandBarKind kind, const CommandBarDescription& description) {
    DockCreateRequest request;
    request.flags = description.shown ? 1 : 0;
    request.x = description.column;
    request.y = description.row;
    request.dockFlags = description.site;
    request.allowedSites = kAllSides;
    request.title = ("Stand-in " + std::to_string(static_cast<uint32_t>(kind))).c_str();
    return Create(request);
  }
};

class StandInBarFactory : public CommandBarFactory {
 public:
  std::unique_ptr<IDockWin> CreateBar(CommandBarKind kind, const CommandBarDescription& description) override {
    auto bar = std::make_unique<StandInBar>();
    if (bar->Make(kind, description)) return nullptr;
    return bar;
  }
};

// One start of the frame: docking, bars and status bar made as the program
// makes them; the end stores the placements and closes the frame.
class BarsFrameRun {
 public:
  static constexpr int kFrameWidth = 1024;
  static constexpr int kFrameHeight = 768;

  explicit BarsFrameRun(Application& application, bool factories = true) : m_application(application) {
    EXPECT_EQ(frame.Create("Pavix.RedrawHV", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, kFrameWidth,
                           kFrameHeight, HWND(), nullptr, 0),
              0u);
    application.SetMainFrame(&frame);
    EXPECT_EQ(client.Create(0xFF00), 0u);
    frame.SetClient(&client);
    if (factories) {
      for (const CommandBarKind kind : {CommandBarKind::DrawTools, CommandBarKind::SelectionTools,
                                        CommandBarKind::Filters, CommandBarKind::CurrentColors}) {
        bars.SetFactory(kind, &factory);
      }
    }
    EXPECT_EQ(bars.CreateDocking(frame), 0u);
    EXPECT_EQ(bars.CreateBars(frame, frame, nullptr), 0u);
    frame.RecalcLayout();
    PumpMessages();
  }
  ~BarsFrameRun() {
    bars.Release(frame);
    frame.CloseFrame();
    m_application.SetMainFrame(nullptr);
    PumpMessages();
  }
  BarsFrameRun(const BarsFrameRun&) = delete;
  BarsFrameRun& operator=(const BarsFrameRun&) = delete;

  IDockWin* Bar(size_t n) const { return bars.Bars().bars[n].get(); }

  FrameBars bars;
  BarsTestFrame frame{bars};
  MDIClient client;
  StandInBarFactory factory;

 private:
  Application& m_application;
};

// The application with the window classes the docking needs.
class BarsFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(1280, 1024);
    ASSERT_EQ(RegisterWindowClass("PKFLOAT", CS_DBLCLKS, COLOR_BTNFACE, 0, 32512, 0, &Window::CommonWndProc), 0u);
    ASSERT_EQ(StaticImageCtl::RegisterClass(TRUE), 0u);
  }
  void TearDown() override {
    UnregisterWindowClass("PKFLOAT");
    StaticImageCtl::UnregisterClass();
  }

  TestApplication app;
};
