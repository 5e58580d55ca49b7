// An application module with an MDI frame as the program's main frame: a
// menu bar with File and Window menus, an MDI client, a status bar double.
// The frame records the messages a test asks about.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIDoc.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/tests/helpers/DockingDoubles.h"
#include "platform/kernel.h"
#include "platform/menus.h"
#include "platform/messages.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

// Builds a small MDI program for a test and takes it down afterwards. SetUp starts the application
// module, makes the menus, creates the frame and its client, links them, lays them out and drains
// the queue; TearDown undoes this in reverse. Messages pass through RecordingFrame, whose vectors
// a test reads after calling PumpMessages.
constexpr UINT kFrameFirstChild = 0xFF00;

class RecordingFrame : public MDIFrame {
 public:
  LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // The timer message is only noted here and still goes on to MDIFrame::FrameProc below.
    if (message == WM_TIMER) timerIds.push_back(static_cast<UINT_PTR>(wParam));
    if (message == MsgOpenRecentFile) {
      const String& path = *reinterpret_cast<const String*>(lParam);
      // Opening a file puts it first, as the program does.
      AddRecentFile(path.c_str());
      AddRecentFile("/elsewhere/other.png");
      // The path is read once more after both additions, so the string behind lParam has to stay
      // valid while the recent list changes.
      opened.push_back(path.c_str());
      return 0;
    }
    return MDIFrame::FrameProc(window, message, wParam, lParam);
  }
  void OnDocClosed(MDIDoc* document) override { closedDocs.push_back(document->GetTitle().c_str()); }
  std::vector<UINT_PTR> timerIds;
  std::vector<std::string> closedDocs;
  std::vector<std::string> opened;
};

inline void PumpMessages() {
  MSG message{};
  // PeekMessageA does not wait, so this returns as soon as the queue is empty.
  while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    application.SetShortName("CorvTest");
    application.SetTitle("Corvane Test");
    ASSERT_EQ(application.Init(GetModuleHandleA(nullptr)), 0u);
    menuBar = CreateMenu();
    fileMenu = CreatePopupMenu();
    AppendMenuA(fileMenu, MF_STRING, 57601, "&Open...");
    AppendMenuA(fileMenu, MF_STRING, kRecentFileFirstId, "Recent");
    AppendMenuA(fileMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(fileMenu, MF_STRING, kCmdExit, "E&xit");
    windowMenu = CreatePopupMenu();
    AppendMenuA(windowMenu, MF_STRING, kCmdCascade, "&Cascade");
    AppendMenuA(menuBar, MF_POPUP, fileMenu.raw(), "&File");
    AppendMenuA(menuBar, MF_POPUP, windowMenu.raw(), "&Window");
    ASSERT_EQ(frame.Create("Pavix.RedrawHV", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 10, 10, 640, 480, HWND(),
                           nullptr, 0),
              0u);
    SetMenu(frame.GetHandle(), menuBar);
    application.SetMainFrame(&frame);
    // The client needs the frame as its parent, so it comes after SetMainFrame.
    ASSERT_EQ(client.Create(kFrameFirstChild), 0u);
    frame.SetClient(&client);
    frame.SetStatusBar(&status);
    frame.RecalcLayout();
    PumpMessages();
  }
  void TearDown() override {
    frame.CloseFrame();
    // Unlinked before Term, so the module does not end while pointing at a closed frame.
    application.SetMainFrame(nullptr);
    PumpMessages();
    application.Term(GetModuleHandleA(nullptr));
  }
  RECT ClientRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // A RECT is two POINTs in a row, hence the count of 2; the null source window means screen
    // coordinates.
    MapWindowPoints(HWND(), frame.GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // Declared first, so it is made before the application and destroyed after it.
  TemporaryRegistry registry;
  Application application;
  RecordingFrame frame;
  MDIClient client;
  StatusBarDouble status;
  HMENU menuBar;
  HMENU fileMenu;
  HMENU windowMenu;
};
