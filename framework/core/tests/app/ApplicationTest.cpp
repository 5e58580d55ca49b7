/*
 * Runs whole Application lifetimes and checks the order of start and exit steps, settings erasure,
 * and what the message loop does with keys, moves, idle time and filters. Application::Run
 * occupies the test's own thread, while RunDriven starts a second thread that waits for the frame,
 * injects keys or posts messages, and finally posts a quit with code 7. TestApp and TestFrame
 * write what they see to one EventLog, which serves both as the record that is compared and as the
 * signal the driver waits on. Tests that expect a failed start call RunApp directly, since no
 * frame would appear for a driver.
 */
#include "framework/core/app/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/dialogs/Dialog.h"
#include "framework/core/tests/helpers/EventLog.h"
#include "framework/core/tests/helpers/WaitFor.h"
#include "framework/core/windows/Window.h"
#include "platform/desktop.h"
#include "platform/menus.h"
#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

constexpr UINT kPostBurst = WM_APP + 1;
constexpr UINT kMakePanel = WM_APP + 2;
constexpr UINT kPanelTemplate = 321;
// The path SettingsKey forms for application CorvTest, section Kernel and group MRU, so it has to
// agree with the shortName set in TestInfo.
constexpr const char kMruKey[] = "Software\\Harrowmere\\CorvTest\\Kernel\\MRU";


// The main window: logs the messages the loop hands it.
class TestFrame : public Window {
 public:
  explicit TestFrame(EventLog* log) : m_log(log) {}
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case MsgModifierKeys:
        m_log->Add("modifiers " + std::to_string(wParam));
        return 0;
      case WM_MOUSEMOVE:
        m_log->Add("move " + std::to_string(GET_X_LPARAM(lParam)));
        return 0;
      case WM_LBUTTONDOWN:
        m_log->Add("button");
        return 0;
      case WM_KEYDOWN:
        m_log->Add("key " + std::to_string(wParam));
        return 0;
      case WM_INITMENU:
        m_log->Add("menu");
        // Only logged here; the message still goes on to the base class.
        break;
      case kMakePanel:
        // A docked panel: a child dialog that has the focus.
        if (m_panel.CreateModeless(kPanelTemplate, window, 0) == 0) {
          // Registered by hand so that the application knows of the panel as its current modeless
          // dialog, the situation the menu test needs.
          Application::Get()->currentModeless = m_panel.GetHandle();
          SetFocus(GetDlgItem(m_panel.GetHandle(), IDOK));
          m_log->Add("panel");
        }
        return 0;
      case kPostBurst:
        // Queued in one go, so the loop sees them in this order.
        for (int x : {1, 2}) {
          PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(WORD(x), 0));
        }
        PostMessageA(window, WM_LBUTTONDOWN, 0, 0);
        for (int x : {3, 4}) {
          PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(WORD(x), 0));
        }
        return 0;
      default:
        break;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }

 private:
  EventLog* m_log;
  Dialog m_panel;
};

class CountingTicks : public TickHandler {
 public:
  // Zero counts as an idle tick and any other value as a periodic one.
  void OnTick(uint32_t periodic) override { periodic ? ++periodicTicks : ++idleTicks; }
  std::atomic<int> periodicTicks{0};
  std::atomic<int> idleTicks{0};
};

// An application whose steps log themselves and can be told to fail.
class TestApp : public Application {
 public:
  explicit TestApp(EventLog* log) : frame(log), m_log(log) {}

  Status InitApplication(HINSTANCE instance) override {
    m_log->Add("InitApplication");
    const Status status = Application::InitApplication(instance);
    // Copied right after the base step, so it shows the limit the application started with,
    // whether stored or default.
    maxFilesAtInit = GetKernelSettings().maxRecentFiles;
    // The failure is reported only after the base step has run, so ExitApplication has real work
    // to undo.
    return failAt == 1 ? kStatusFailed : status;
  }
  Status ExitApplication(HINSTANCE instance) override {
    m_log->Add("ExitApplication");
    return Application::ExitApplication(instance);
  }
  Status InitControls(HINSTANCE instance) override {
    m_log->Add("InitControls");
    Application::InitControls(instance);
    return failAt == 2 ? kStatusFailed : 0;
  }
  Status ExitControls() override {
    m_log->Add("ExitControls");
    return 0;
  }
  Status InitInstance(HINSTANCE, int) override {
    m_log->Add("InitInstance");
    // Fails before the frame is created, so frameReady stays false and ExitInstance meets a frame
    // that never existed.
    if (failAt == 3) {
      return kStatusFailed;
    }
    // Create answers nonzero on failure.
    if (frame.Create("Pavix.RedrawHV", "Test Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 400, 300, HWND(),
                     nullptr, 0)) {
      return kStatusFailed;
    }
    if (withMenu) {
      HMENU bar = CreateMenu();
      HMENU file = CreatePopupMenu();
      AppendMenuA(file, MF_STRING, 100, "&Open");
      // The mnemonic F is what Alt+F picks in the menu test.
      AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.value), "&File");
      SetMenu(frame.GetHandle(), bar);
    }
    SetFallbackMainWnd(frame.GetHandle());
    // Set last, because the driver thread takes the frame's handle as soon as it sees this; the
    // menu and the fallback main window must be in place by then.
    frameReady = true;
    return 0;
  }
  Status ExitInstance() override {
    m_log->Add("ExitInstance");
    frame.Destroy();
    SetFallbackMainWnd(HWND());
    return 0;
  }
  BOOL OnIdle(uint32_t count) override {
    ++idleCalls;
    return Application::OnIdle(count);
  }

  int failAt = 0;
  bool withMenu = false;
  uint32_t maxFilesAtInit = 0;
  std::atomic<bool> frameReady{false};
  std::atomic<int> idleCalls{0};
  TestFrame frame;

 private:
  EventLog* m_log;
};

AppInitInfo TestInfo(uint32_t runFlags) {
  AppInitInfo info;
  info.title = "Corvane Test";
  info.shortName = "CorvTest";
  info.runFlags = runFlags;
  return info;
}

int RunApp(TestApp* app, AppInitInfo info) {
  return app->Run(GetModuleHandleA(nullptr), HINSTANCE(), const_cast<LPSTR>(""), SW_SHOWNORMAL, &info);
}

// Runs the app on this thread while the driver works it, then ends its loop.
int RunDriven(TestApp* app, AppInitInfo info, const std::function<void(HWND)>& drive) {
  std::thread driver([&] {
    ASSERT_TRUE(WaitFor([&] { return app->frameReady.load(); }));
    const HWND frame = app->frame.GetHandle();
    drive(frame);
    // Posted from the driver, so it lines up behind messages the driver posted earlier. Its wParam
    // of 7 is what Run returns, which tells an ordinary end from the negative results of a failed
    // start.
    PostMessageA(frame, WM_QUIT, 7, 0);
  });
  const int result = RunApp(app, info);
  // The driver holds references to app and drive, so it has to end before they go out of scope.
  driver.join();
  return result;
}

void StoreMaxFiles(DWORD value) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kMruKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Written as a REG_DWORD of 4 bytes, the one form SettingsKey accepts for a number; anything
  // else would leave the default in place.
  RegSetValueExA(key, "MaxFiles", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

// A step that fails still gets its own exit call: failing at step 2 runs ExitControls and
// ExitApplication, but not ExitInstance. The result is the negative of the failed step's number.
TEST(ApplicationTest, EachFailedStartStepIsFollowedByExactlyItsExits) {
  struct Case {
    int failAt;
    int result;
    std::vector<std::string> steps;
  } cases[] = {
      {1, -1, {"InitApplication", "ExitApplication"}},
      {2, -2, {"InitApplication", "InitControls", "ExitControls", "ExitApplication"}},
      {3, -3, {"InitApplication", "InitControls", "InitInstance", "ExitInstance", "ExitControls", "ExitApplication"}},
  };
  for (const Case& c : cases) {
    TemporaryRegistry registry;
    EventLog log;
    TestApp app(&log);
    app.failAt = c.failAt;
    EXPECT_EQ(RunApp(&app, TestInfo(1)), c.result);
    EXPECT_EQ(log.Events(), c.steps) << c.failAt;
  }
}

Status FailingRegistrar() { return 0x40002; }
Status PassingRegistrar() { return 0; }
std::atomic<int> g_unregistered{0};
void CountingUnregistrar() { ++g_unregistered; }

// The unregistrar is expected to run once in all three cases, even where its own registrar failed.
TEST(ApplicationTest, AFailingClassRegistrarFailsTheStartAndRegistrarsAreUndoneAtExit) {
  struct Case {
    RegistrarStage stage;
    Status (*registrar)();
    int result;
  } cases[] = {
      {RegistrarStage::kModule, FailingRegistrar, -1},
      {RegistrarStage::kApplication, FailingRegistrar, -1},
      {RegistrarStage::kApplication, PassingRegistrar, 7},
  };
  for (const Case& c : cases) {
    TemporaryRegistry registry;
    EventLog log;
    TestApp app(&log);
    g_unregistered = 0;
    AppModule::AddClassRegistrar(c.stage, ClassRegistrar{c.registrar, CountingUnregistrar});
    // Only the passing registrar brings up a frame to drive; the failing ones end the run by
    // themselves.
    const int result = c.result == 7 ? RunDriven(&app, TestInfo(1), [](HWND) {}) : RunApp(&app, TestInfo(1));
    // Registrars belong to the module and not to one application, so they are removed before the
    // next case adds its own.
    AppModule::ClearClassRegistrars();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(g_unregistered, 1);
  }
}

TEST(ApplicationTest, ANormalRunEndsWithTheQuitCodeAndExitsInOrder) {
  TemporaryRegistry registry;
  EventLog log;
  TestApp app(&log);
  EXPECT_EQ(RunDriven(&app, TestInfo(1), [](HWND) {}), 7);
  const std::vector<std::string> expected = {"InitApplication", "InitControls", "InitInstance",
                                             "ExitInstance",    "ExitControls", "ExitApplication"};
  EXPECT_EQ(log.Events(), expected);
}

// The stored limit is 9 and the default is 4, so reading 4 proves that the erasure came before the
// settings were read. GetSettingsErased reports 1 only for the Ctrl case; erasing by run flag
// leaves it 0.
TEST(ApplicationTest, TheEraseFlagOrAControlKeyDownErasesTheSettingsBeforeTheyAreRead) {
  struct Case {
    const char* what;
    uint32_t runFlags;
    bool control;
    uint32_t maxFiles;
    uint32_t erased;
  } cases[] = {
      {"nothing asked", 1, false, 9, 0},
      {"run flag 4", 1 | AppInitInfo::kEraseSettings, false, 4, 0},
      {"Ctrl held at start", 1, true, 4, 1},
  };
  for (const Case& c : cases) {
    TemporaryRegistry registry;
    StoreMaxFiles(9);
    EventLog log;
    TestApp app(&log);
    if (c.control) {
      // Pressed before Run begins, so the key is already down when the start looks at it; the
      // driver releases it once the frame is up.
      InjectKey(VK_CONTROL, true);
    }
    RunDriven(&app, TestInfo(c.runFlags), [&](HWND) {
      if (c.control) {
        InjectKey(VK_CONTROL, false);
      }
    });
    EXPECT_EQ(app.maxFilesAtInit, c.maxFiles) << c.what;
    EXPECT_EQ(app.GetSettingsErased(), c.erased) << c.what;
  }
}

// The number is the set of modifiers now held, Shift as 4 and Ctrl as 8: Shift down gives 4, Ctrl
// down 4 + 8 = 12, Ctrl up 4 and Shift up 0. The repeated Shift and the letter A add no notice.
TEST(ApplicationTest, ModifierNotificationsComeOnAFirstKeyDownAndOnKeyUp) {
  TemporaryRegistry registry;
  EventLog log;
  TestApp app(&log);
  RunDriven(&app, TestInfo(1), [&](HWND) {
    InjectKey(VK_SHIFT, true);
    InjectKey(VK_SHIFT, true);  // a repeat
    InjectKey(VK_CONTROL, true);
    InjectKey(VK_CONTROL, false);
    InjectKey(VK_SHIFT, false);
    InjectKey('A', true);
    InjectKey('A', false);
    // The letter is injected after the modifiers, so once its key code 65 is logged their key
    // messages have been handled as well.
    WaitFor([&] { return log.Has("key 65"); });
  });
  std::vector<std::string> notices;
  for (const std::string& event : log.Events()) {
    if (event.rfind("modifiers", 0) == 0) {
      notices.push_back(event);
    }
  }
  EXPECT_EQ(notices, (std::vector<std::string>{"modifiers 4", "modifiers 12", "modifiers 4", "modifiers 0"}));
}

// The burst is 1, 2, button, 3, 4. With Shift held each run of moves shrinks to its last one,
// giving 2, button, 4; the button keeps 2 and 3 apart, so the position before a click is not lost.
TEST(ApplicationTest, WithShiftHeldMovesMergeButNotAcrossAButtonMessage) {
  struct Case {
    bool shift;
    std::vector<std::string> seen;
  } cases[] = {
      {true, {"move 2", "button", "move 4"}},
      {false, {"move 1", "move 2", "button", "move 3", "move 4"}},
  };
  for (const Case& c : cases) {
    TemporaryRegistry registry;
    EventLog log;
    TestApp app(&log);
    RunDriven(&app, TestInfo(0), [&](HWND frame) {
      if (c.shift) {
        InjectKey(VK_SHIFT, true);
        // Key 16 is Shift itself. Waiting for it makes sure the loop has seen the key before the
        // burst is queued.
        WaitFor([&] { return log.Has("key 16"); });
      }
      PostMessageA(frame, kPostBurst, 0, 0);
      // Move 4 is the last message of the burst and survives merging, so this wait serves both
      // cases.
      WaitFor([&] { return log.Has("move 4"); });
      if (c.shift) {
        // Released so that the next case starts without Shift.
        InjectKey(VK_SHIFT, false);
      }
    });
    std::vector<std::string> seen;
    for (const std::string& event : log.Events()) {
      if (event.rfind("move", 0) == 0 || event == "button") {
        seen.push_back(event);
      }
    }
    EXPECT_EQ(seen, c.seen) << c.shift;
  }
}

TEST(ApplicationTest, AltAndALetterOpenTheMenuWhileAModelessDialogHasTheFocus) {
  TemporaryRegistry registry;
  EventLog log;
  TestApp app(&log);
  app.withMenu = true;
  RunDriven(&app, TestInfo(1), [&](HWND frame) {
    PostMessageA(frame, kMakePanel, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return log.Has("panel"); }));
    InjectKey(VK_MENU, true);
    InjectKey('F', true);
    InjectKey('F', false);
    InjectKey(VK_MENU, false);
    WaitFor([&] { return log.Has("menu"); });
    // The first Escape closes the popup and the second leaves the menu bar, so the menu's own
    // message loop gives control back.
    for (int i = 0; i < 2; ++i) {
      InjectKey(VK_ESCAPE, true);
      InjectKey(VK_ESCAPE, false);
    }
  });
  EXPECT_TRUE(log.Has("menu"));
}

// With a tick handler an idle period takes two OnIdle calls, without one a single call. Two
// periods therefore give 4 or 2 calls, and the handler gets one idle tick per period, 2 in all.
TEST(ApplicationTest, IdleRunsOncePerIdlePeriodAndThenTheLoopWaits) {
  struct Case {
    bool tickHandler;
    int callsPerPeriod;
  } cases[] = {{true, 2}, {false, 1}};
  for (const Case& c : cases) {
    TemporaryRegistry registry;
    EventLog log;
    TestApp app(&log);
    CountingTicks ticks;
    if (c.tickHandler) {
      app.SetTickHandler(&ticks);
    }
    int afterMove = -1;
    int afterReset = -1;
    RunDriven(&app, TestInfo(1), [&](HWND frame) {
      WaitFor([&] { return app.idleCalls == c.callsPerPeriod; });
      // A move is no reason to start idle work again.
      PostMessageA(frame, WM_MOUSEMOVE, 0, MAKELPARAM(9, 0));
      WaitFor([&] { return log.Has("move 9"); });
      afterMove = app.idleCalls;
      // WM_NULL asks for no work, but as a message other than a move it is enough to begin a new
      // idle period.
      PostMessageA(frame, WM_NULL, 0, 0);
      WaitFor([&] { return app.idleCalls == 2 * c.callsPerPeriod; });
      afterReset = app.idleCalls;
    });
    EXPECT_EQ(afterMove, c.callsPerPeriod) << c.tickHandler;
    EXPECT_EQ(afterReset, 2 * c.callsPerPeriod) << c.tickHandler;
    EXPECT_EQ(ticks.idleTicks, c.tickHandler ? 2 : 0);
  }
}

class EatingFilter : public MessageFilter {
 public:
  BOOL FilterMessage(MSG* message) override {
    // TRUE keeps the message from the frame; everything but moves is let through.
    if (message && message->message == WM_MOUSEMOVE) {
      ++eaten;
      return TRUE;
    }
    return FALSE;
  }
  std::atomic<int> eaten{0};
};

TEST(ApplicationTest, AModalFilterTakesMessagesFirstAndQuitStillEndsTheLoop) {
  TemporaryRegistry registry;
  EventLog log;
  TestApp app(&log);
  EatingFilter filter;
  app.SetModalFilter(&filter, 5);
  EXPECT_EQ(filter.filterValue, 5);
  EXPECT_EQ(RunDriven(&app, TestInfo(1),
                      [&](HWND frame) {
                        PostMessageA(frame, WM_MOUSEMOVE, 0, 0);
                        PostMessageA(frame, WM_KEYDOWN, 'B', 0);
                        // The key was posted after the move, so once key 66 is logged the move has
                        // already been dealt with, and its absence from the log means that the
                        // filter took it.
                        WaitFor([&] { return log.Has("key 66"); });
                      }),
            7);
  EXPECT_EQ(filter.eaten, 1);
  EXPECT_FALSE(log.Has("move 0"));
}

// The raw numbers probe the edges of the accepted ranges: 0xA1 and 0xA9 count but 0xA0 just below
// does not, and 0x209 counts but 0x20A + 1 = 0x20B does not.
TEST(ApplicationTest, InputMessagesAreKeysButtonsContextMenusAndHotKeysButNotMoves) {
  struct Case {
    UINT message;
    BOOL input;
  } cases[] = {
      {WM_KEYDOWN, TRUE},      {WM_SYSCHAR, TRUE},   {WM_CONTEXTMENU, TRUE}, {0xA1, TRUE},  {0xA9, TRUE},
      {WM_LBUTTONDOWN, TRUE},  {0x209, TRUE},        {0x312, TRUE},          {0xA0, FALSE}, {WM_MOUSEMOVE, FALSE},
      {WM_PAINT, FALSE},       {0x20A + 1, FALSE},
  };
  for (const Case& c : cases) {
    MSG message{};
    message.message = c.message;
    EXPECT_EQ(IsInputMessage(&message), c.input) << std::hex << c.message;
  }
}

}  // namespace
