// The application object: the run sequence the program entry calls once
// (single-instance guard, settings erase, start-up and shut-down steps) and
// the UI thread's message loop with its pre-translation chain, periodic tick
// and idle processing.
#pragma once

#include <cstdint>

#include "framework/core/app/AppModule.h"
#include "framework/core/commands/CmdTarget.h"
#include "framework/core/windows/FrameWindow.h"
#include "platform/messages.h"

// Start-up record handed to Run.
struct AppInitInfo {
  static constexpr uint32_t kModifierNotify = 1;
  static constexpr uint32_t kPeriodicTick = 2;
  static constexpr uint32_t kEraseSettings = 4;

  uint32_t singleInstance = 0;
  String instanceName;
  String title;
  String shortName;
  uint32_t runFlags = kModifierNotify;
  uint32_t tickPeriod = 10000;
  String mutexName;
  HANDLE mutex{};
};

class TickHandler {
 public:
  virtual ~TickHandler() = default;
  // periodic is 1 from the message pump's timer, 0 from idle processing.
  virtual void OnTick(uint32_t periodic) = 0;
};

// Installed while something (a drag) wants every message first.
class MessageFilter {
 public:
  virtual ~MessageFilter() = default;
  // message is null when the queue is empty; nonzero means handled.
  virtual BOOL FilterMessage(MSG* message) = 0;
  LPARAM filterValue = 0;
};

// The keyboard-shortcut manager as the loop sees it; it runs the commands
// through its own command target.
class IShortcutTranslator {
 public:
  virtual ~IShortcutTranslator() = default;
  virtual BOOL Translate(const MSG* message) = 0;
  // Writes the key texts after the menu's items; a translator without texts
  // leaves the menu alone.
  virtual Status AnnotateMenu(HMENU) { return 0; }
};

// Stages at which the loop asks its callback.
enum LoopStage : uint32_t {
  kStageAccelerator = 0,
  kStageMdiSysKeys = 1,
  kStageModelessDialog = 2,
  kStageShortcut = 3,
  kStageDispatch = 4,
  kStageQueueEmpty = 5,
};
using LoopCallback = BOOL (*)(MSG* message, uint32_t stage, void* parameter);

constexpr UINT MsgCloseDocWindow = 2099;
constexpr UINT MsgModifierKeys = 2111;

class Application : public AppModule {
 public:
  static constexpr UINT kFatalLaunchText = 28344;
  static constexpr UINT kAnotherInstanceText = 28343;
  static constexpr DWORD kInstanceWaitMs = 250;
  static constexpr int kInstanceWaits = 240;

  Application();
  ~Application() override;

  static Application* Get();

  // The process exit code: 1 when another instance runs or the guard fails,
  // -1, -2, -3 for a failed start, else the loop's result.
  int Run(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show, AppInitInfo* info);

  virtual Status InitApplication(HINSTANCE instance);
  virtual Status ExitApplication(HINSTANCE instance);
  virtual WPARAM MessageLoop(LoopCallback callback, void* parameter);
  // Answers 0 to end this instance, nonzero to wait for the running one.
  virtual int ActivatePrevInstance(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show,
                                   AppInitInfo* info);
  virtual Status InitControls(HINSTANCE instance);
  virtual Status ExitControls();
  virtual Status InitInstance(HINSTANCE instance, int show);
  virtual Status ExitInstance();
  virtual int Reserved(uint32_t value);
  virtual BOOL OnIdle(uint32_t count);

  BOOL PumpMessage(HWND frame, HWND mdiClient, HACCEL accelerators, MSG* message, LoopCallback callback,
                   void* parameter);
  BOOL Tick(uint32_t periodic);
  static BOOL IsIdleResetMessage(const MSG* message);

  void SetModalFilter(MessageFilter* filter, LPARAM value);
  // Takes ownership; null removes the manager.
  void SetShortcuts(IShortcutTranslator* shortcuts);
  IShortcutTranslator* GetShortcuts() const { return m_shortcuts; }
  // Without a manager the key message goes to the main window (answer 0);
  // with one, 1 when it ran a shortcut.
  BOOL ForwardKeyMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void SetTickHandler(TickHandler* handler) { m_tickHandler = handler; }
  // The provider of menu and toolbar states; not owned.
  void SetCommandStates(CmdTarget* states) { m_commandStates = states; }
  CmdTarget* GetCommandStates() const { return m_commandStates; }
  const AppInitInfo& GetInitInfo() const { return m_info; }

  HACCEL accelerators{};
  // The docked panel or modeless dialog that has the focus.
  HWND currentModeless{};

 private:
  int GuardSingleInstance(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show, AppInitInfo* info);
  void CoalesceMouseMoves(MSG* message);
  BOOL StageAnswer(MSG* message, uint32_t stage, LoopCallback callback, void* parameter);

  MessageFilter* m_modalFilter = nullptr;
  IShortcutTranslator* m_shortcuts = nullptr;
  TickHandler* m_tickHandler = nullptr;
  CmdTarget* m_commandStates = nullptr;
  HANDLE m_mutex{};
  AppInitInfo m_info;
  DWORD m_lastTick;
};

// The full path of the program file; 0x40002 when it cannot be read.
Status GetModuleFilePath(String* path);
// Keyboard, context-menu, mouse-button and hot-key messages; moves are not input.
BOOL IsInputMessage(const MSG* message);
// Asks the main frame to close a document window. The message holds a
// reference to the window, which the frame releases after handling it.
void PostCloseDocWindow(Window* window);
