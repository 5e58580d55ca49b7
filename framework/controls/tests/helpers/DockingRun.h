// One run of a program's docking, in a test or in a program of its own: a
// frame with its workspace, two toolbars in two rows at the top, the status
// bar, and three tool windows (Layers and Colours in one holder, Brushes in
// a holder of its own). It saves its windows when it ends.
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/docking/DockToolWin.h"
#include "framework/controls/docking/DockToolbar.h"
#include "framework/controls/docking/DockingFactory.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/controls/docking/StatBar.h"
#include "framework/controls/small/StaticImageCtl.h"
#include "framework/core/app/Application.h"
#include "framework/core/mdi/MDIFrame.h"
#include "framework/core/windows/WindowClass.h"

// The classes and the page icons a program on the docking sets up at its start.
class DockingClasses {
 public:
  DockingClasses() {
    ok = RegisterWindowClass("PKFLOAT", CS_DBLCLKS, COLOR_BTNFACE, 0, 32512, 0, &Window::CommonWndProc) == 0 &&
         StaticImageCtl::RegisterClass(TRUE) == 0;
    PageHld::CreatePageImageList(16, 16);
  }
  ~DockingClasses() {
    PageHld::DestroyPageImageList();
    UnregisterWindowClass("PKFLOAT");
    StaticImageCtl::UnregisterClass();
  }
  DockingClasses(const DockingClasses&) = delete;
  DockingClasses& operator=(const DockingClasses&) = delete;

  bool ok = false;
};

class DockingRun {
 public:
  explicit DockingRun(Application& application) : application_(application) {
    ok = frame.Create("Pavix.RedrawHV", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 1024, 768, HWND(),
                      nullptr, 0) == 0;
    application_.SetMainFrame(&frame);
    ok = ok && client.Create(0xFF00) == 0;
    frame.SetClient(&client);
    frame.SetDockingFactory(&factory);
    ok = ok && frame.CreateDocking(&factory) == 0;
    frame.RecalcLayout();
    for (int i = 0; i < 3; ++i) {
      buttons[i].idCommand = 910 + i;
      buttons[i].fsState = TBSTATE_ENABLED;
    }
    ToolbarButtons rows;
    rows.buttons = buttons;
    rows.buttonCount = 3;
    rows.buttonWidth = 24;
    rows.buttonHeight = 22;
    tools = std::make_unique<DockToolbar>(rows, FALSE);
    edit = std::make_unique<DockToolbar>(rows, FALSE);
    ok = ok && tools->Create(TRUE, 0, 0, kSiteTop, String("Tools"), 0, HWND(), 0, 0) == 0;
    ok = ok && edit->Create(TRUE, 0, 1, kSiteTop, String("Edit"), 0, HWND(), 0, 0) == 0;
    bar = std::make_unique<StatBar>(FALSE, 0);
    ok = ok && bar->Create(0, nullptr, HWND(), 0) == 0;
    layers = std::make_unique<DockToolWin>(-1);
    colours = std::make_unique<DockToolWin>(-1);
    brushes = std::make_unique<DockToolWin>(-1);
    ok = ok && layers->Create(1, 500, 300, 0, kSitePage, 31, String("Layers"), nullptr, 0, &loaded[0]) == 0;
    ok = ok && colours->Create(1, 500, 300, 0, kSitePage, 31, String("Colours"), layers.get(), 0, &loaded[1]) == 0;
    ok = ok && brushes->Create(1, 440, 100, 0, kSitePage, 31, String("Brushes"), nullptr, 0, &loaded[2]) == 0;
    Pump();
  }
  ~DockingRun() {
    frame.SaveDockWindows();
    layers.reset();
    colours.reset();
    brushes.reset();
    tools.reset();
    edit.reset();
    bar.reset();
    frame.CloseFrame();
    application_.SetMainFrame(nullptr);
    Pump();
  }
  DockingRun(const DockingRun&) = delete;
  DockingRun& operator=(const DockingRun&) = delete;

  static void Pump() {
    MSG message{};
    while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // The windows in the order of their creation.
  std::vector<PDockWin*> Windows() const {
    return {tools.get(), edit.get(), bar.get(), layers.get(), colours.get(), brushes.get()};
  }

  Application& application_;
  MDIFrame frame;
  MDIClient client;
  DockingFactory factory;
  TBBUTTON buttons[3] = {};
  std::unique_ptr<DockToolbar> tools;
  std::unique_ptr<DockToolbar> edit;
  std::unique_ptr<StatBar> bar;
  std::unique_ptr<DockToolWin> layers;
  std::unique_ptr<DockToolWin> colours;
  std::unique_ptr<DockToolWin> brushes;
  BOOL loaded[3] = {FALSE, FALSE, FALSE};
  bool ok = true;
};
