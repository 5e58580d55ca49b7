/*
 * Takes a program from its single-instance check to its shut-down and pumps the UI thread's
 * messages in between. Run calls the virtual start-up steps in order and, when one fails, the
 * matching exit steps, so a derived application overrides steps rather than Run. MessageLoop shows
 * a message to the modal filter first; PumpMessage then tries accelerators, MDI keys, the modeless
 * dialog and the shortcuts before dispatching it. The shortcut translator is owned here, while the
 * filter and the tick handler are borrowed and must be taken out before they are destroyed.
 */
#include "framework/core/app/Application.h"

#include "framework/core/settings/RegistryTree.h"
#include "framework/core/windows/Window.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/commctrl_bars.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/kernel.h"
#include "platform/mdi.h"
#include "platform/resources.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace {

Application* g_application = nullptr;

constexpr UINT kGuardBoxStyle = MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST;
// Bit 30 of a key message's lParam is set when the key was already down, which marks auto-repeat.
constexpr LPARAM kPreviousKeyState = LPARAM(1) << 30;
constexpr UINT kCaretTimerMessage = 0x0118;
constexpr UINT kWmNcMouseMove = 0x00A0;
constexpr UINT kLastKeyMessage = 0x0109;
constexpr const char* kDockClasses[] = {"PKDOCK", "PKFLOAT"};
constexpr UINT kCursorArrow = 32512;

// The high bit means down; the low bit is the toggle state. GetKeyState follows the messages this
// thread has taken from its queue, not the keyboard at this instant.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Runs before InitApplication has registered a window class, so it relies on the system's own
// message box.
void ShowGuardMessage(UINT textId, const AppInitInfo& info) {
  String format;
  format.LoadString(textId);
  String text;
  text.Format(format.c_str(), info.shortName.c_str());
  MessageBoxA(HWND(), text.c_str(), info.title.c_str(), kGuardBoxStyle);
}

}  // namespace

Application::Application() : m_lastTick(timeGetTime()) { g_application = this; }

Application::~Application() {
  SetShortcuts(nullptr);
  if (g_application == this) {
    g_application = nullptr;
  }
}

Application* Application::Get() { return g_application; }

// Answers 0 to go on, with the mutex owned by this thread, and 1 to stop, with the handle closed.
// With the default ActivatePrevInstance a second instance stops at once and without a message.
int Application::GuardSingleInstance(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show,
                                     AppInitInfo* info) {
  info->mutexName = info->instanceName;
  // Asking for initial ownership works only for the creator. When the mutex already exists, this
  // instance has to win it by waiting below.
  m_mutex = CreateMutexA(nullptr, TRUE, info->mutexName.c_str());
  info->mutex = m_mutex;
  if (!m_mutex) {
    ShowGuardMessage(kFatalLaunchText, *info);
    return 1;
  }
  // The error code must be read before another system call can overwrite it; only plain copies and
  // tests stand in between.
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    return 0;
  }
  for (int waits = 0;;) {
    if (!ActivatePrevInstance(instance, previous, commandLine, show, info)) {
      break;
    }
    const DWORD result = WaitForSingleObject(m_mutex, kInstanceWaitMs);
    // An abandoned mutex is ours too: the first instance died holding it.
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
      return 0;
    }
    if (result == WAIT_FAILED) {
      break;
    }
    // 240 waits of 250 ms make about one minute before the user is told. ActivatePrevInstance is
    // asked again before each wait and can end it sooner.
    if (++waits >= kInstanceWaits) {
      ShowGuardMessage(kAnotherInstanceText, *info);
      break;
    }
  }
  CloseHandle(m_mutex);
  m_mutex = HANDLE();
  info->mutex = HANDLE();
  return 1;
}

int Application::Run(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show, AppInitInfo* info) {
  m_info = *info;
  SetInstance(instance);
  SetTitle(info->title);
  SetShortName(info->shortName);
  if (info->singleInstance) {
    if (GuardSingleInstance(instance, previous, commandLine, show, info)) {
      return 1;
    }
    // m_info was copied before the guard ran, so the name and handle it filled in are copied over
    // separately.
    m_info.mutexName = info->mutexName;
    m_info.mutex = info->mutex;
  }
  // Holding Ctrl at start erases the settings; only an instance that goes on
  // starting gets here.
  const bool controlDown = KeyDown(VK_CONTROL);
  SetSettingsErased(controlDown ? 1 : 0);
  // The erase comes before InitApplication, whose loads would otherwise still read the old values.
  if (controlDown || (m_info.runFlags & AppInitInfo::kEraseSettings)) {
    DeleteAppSettings(GetRegistryKey().c_str());
  }
  int result = 0;
  bool ran = false;
  // ExitApplication runs below even when this step fails, so an override of it must cope with a
  // half-finished start. ExitInstance and ExitControls likewise follow a failure of their own
  // start step.
  if (InitApplication(instance)) {
    result = -1;
  } else if (InitControls(instance)) {
    result = -2;
    ExitControls();
  } else if (InitInstance(instance, show)) {
    result = -3;
    ExitInstance();
    ExitControls();
  } else {
    result = static_cast<int>(MessageLoop(nullptr, nullptr));
    ran = true;
    SetCursor(LoadCursorA(HINSTANCE(), IDC_WAIT));
    ExitInstance();
    ExitControls();
  }
  ExitApplication(instance);
  if (ran) {
    SetCursor(LoadCursorA(HINSTANCE(), IDC_ARROW));
  }
  // The mutex is given up last, after ExitApplication has saved the settings, so an instance
  // waiting for it does not start on half-written ones.
  if (m_info.singleInstance && m_mutex) {
    ReleaseMutex(m_mutex);
    CloseHandle(m_mutex);
    m_mutex = HANDLE();
    info->mutex = HANDLE();
  }
  return result;
}

// Kernel settings are loaded before the module starts, and the application registrars come last,
// when the shared strings, GDI cache and common classes are in place.
Status Application::InitApplication(HINSTANCE instance) {
  GetKernelSettings().Load(GetRegistryKey().c_str());
  if (const Status status = AppModule::Init(instance)) {
    return status;
  }
  for (const char* name : kDockClasses) {
    if (const Status status = RegisterWindowClass(name, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE, 0,
                                                  kCursorArrow, 0, &Window::CommonWndProc)) {
      return status;
    }
  }
  // The wheel message stays 0: the platform reports NT 4 or later, which
  // sends WM_MOUSEWHEEL itself.
  return RegisterStage(RegistrarStage::kApplication);
}

Status Application::ExitApplication(HINSTANCE instance) {
  for (const char* name : kDockClasses) {
    UnregisterWindowClass(name);
  }
  UnregisterStage(RegistrarStage::kApplication);
  GetKernelSettings().Save(GetRegistryKey().c_str());
  AppModule::Term(instance);
  return 0;
}

int Application::ActivatePrevInstance(HINSTANCE, HINSTANCE, LPSTR, int, AppInitInfo*) { return 0; }

Status Application::InitControls(HINSTANCE) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  InitCommonControlsEx(&controls);
  return 0;
}

Status Application::ExitControls() { return 0; }

Status Application::InitInstance(HINSTANCE, int) { return 0; }

Status Application::ExitInstance() { return 0; }

int Application::Reserved(uint32_t) { return 0; }

// Only the first idle pass ticks. With a tick handler, pass 0 answers TRUE, pass 1 answers FALSE,
// and the loop then sleeps.
BOOL Application::OnIdle(uint32_t count) { return count == 0 ? Tick(0) : FALSE; }

// These messages do not start a new round of idle passes. Otherwise a moving mouse or a blinking
// caret would cause an idle tick again and again.
BOOL Application::IsIdleResetMessage(const MSG* message) {
  switch (message->message) {
    case WM_MOUSEMOVE:
    case kWmNcMouseMove:
    case WM_PAINT:
    case kCaretTimerMessage:
      return FALSE;
    default:
      return TRUE;
  }
}

WPARAM Application::MessageLoop(LoopCallback callback, void* parameter) {
  // The frame and the MDI client are read once, so they must exist before the loop starts. The
  // accelerator table is read for each message and may be changed while the loop runs.
  const HWND frame = GetMainWnd();
  // A program without an MDI frame runs on its fallback main window alone.
  const HWND mdiClient = GetMainFrame() ? GetMainFrame()->GetClientWindow() : HWND();
  bool idle = true;
  uint32_t idleCount = 0;
  WPARAM result = 0;
  MSG message{};
  for (;;) {
    const UINT peekFlags = m_modalFilter ? (PM_REMOVE | PM_NOYIELD) : PM_REMOVE;
    if (PeekMessageA(&message, HWND(), 0, 0, peekFlags)) {
      // For WM_QUIT, wParam is the exit code given to PostQuitMessage, and Run hands it on as the
      // process result.
      result = message.wParam;
      if (message.message == WM_QUIT) {
        break;
      }
      if (IsIdleResetMessage(&message)) {
        idle = true;
        idleCount = 0;
      }
      if (m_modalFilter && m_modalFilter->FilterMessage(&message)) {
        continue;
      }
      if (!PumpMessage(frame, mdiClient, accelerators, &message, callback, parameter)) {
        break;
      }
      continue;
    }
    // A nonzero answer to the null message skips both the idle work and the wait, so the filter is
    // asked again at once while the queue stays empty.
    if (m_modalFilter && m_modalFilter->FilterMessage(nullptr)) {
      continue;
    }
    if (callback && !callback(nullptr, kStageQueueEmpty, parameter)) {
      break;
    }
    if (idle) {
      if (OnIdle(idleCount)) {
        ++idleCount;
        continue;
      }
      idle = false;
    }
    WaitMessage();
  }
  return result;
}

void Application::CoalesceMouseMoves(MSG* message) {
  // Only the run of moves right behind this one: a move made after a button
  // or key message must stay behind it.
  MSG next{};
  // The first peek looks at the front of the queue without a filter and removes nothing. With
  // move, move, button, move waiting, the two leading moves are folded into this message and the
  // loop stops at the button.
  while (PeekMessageA(&next, HWND(), 0, 0, PM_NOREMOVE | PM_NOYIELD) && next.message == WM_MOUSEMOVE) {
    PeekMessageA(&next, HWND(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE | PM_NOYIELD);
    *message = next;
  }
}

// The message has already been used up here; the callback's answer only decides whether the loop
// goes on.
BOOL Application::StageAnswer(MSG* message, uint32_t stage, LoopCallback callback, void* parameter) {
  return callback ? callback(message, stage, parameter) : TRUE;
}

// The first stage that takes the message ends its journey, so the order of the tests is the order
// of priority. FALSE ends MessageLoop.
BOOL Application::PumpMessage(HWND frame, HWND mdiClient, HACCEL table, MSG* message, LoopCallback callback,
                              void* parameter) {
  const UINT kind = message->message;
  if (kind == WM_MOUSEMOVE && (KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT) || KeyDown(VK_MENU))) {
    CoalesceMouseMoves(message);
  }
  // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to 0x100
  // gives 0x200, or 512 ms.
  if ((m_info.runFlags & AppInitInfo::kPeriodicTick) && timeGetTime() - m_lastTick >= m_info.tickPeriod) {
    Tick(1);
  }
  // Accelerators and the MDI keys only ever take key messages.
  const bool key = kind >= WM_KEYDOWN && kind <= kLastKeyMessage;
  if (key && table && TranslateAcceleratorA(frame, table, message)) {
    return StageAnswer(message, kStageAccelerator, callback, parameter);
  }
  if (key && mdiClient && TranslateMDISysAccel(mdiClient, message)) {
    return StageAnswer(message, kStageMdiSysKeys, callback, parameter);
  }
  if (m_info.runFlags & AppInitInfo::kModifierNotify) {
    // Auto-repeat is left out, so holding Shift reports one press and one release. The key message
    // itself is not used up and goes on to the stages below.
    const bool firstDown = (kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN) && !(message->lParam & kPreviousKeyState);
    const bool up = kind == WM_KEYUP || kind == WM_SYSKEYUP;
    const WPARAM key = message->wParam;
    if ((firstDown || up) && (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)) {
      // The values match MK_SHIFT and MK_CONTROL: Shift and Ctrl together give 12. Alt triggers
      // the message but has no bit of its own.
      const WPARAM modifiers = (KeyDown(VK_SHIFT) ? 4 : 0) | (KeyDown(VK_CONTROL) ? 8 : 0);
      SendMessageA(GetMainWnd(), MsgModifierKeys, modifiers, 0);
    }
  }
  // Alt and a letter must reach the frame's menu even while a panel has the focus.
  if (kind != WM_SYSKEYDOWN && kind != WM_SYSCHAR && currentModeless && IsWindowEnabled(currentModeless) &&
      IsDialogMessageA(currentModeless, message)) {
    return StageAnswer(message, kStageModelessDialog, callback, parameter);
  }
  if (m_shortcuts && m_shortcuts->Translate(message)) {
    return StageAnswer(message, kStageShortcut, callback, parameter);
  }
  if (callback && !callback(message, kStageDispatch, parameter)) {
    return FALSE;
  }
  // Reached only by messages no stage took, so a key that ran a shortcut does not also produce a
  // character.
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}

BOOL Application::Tick(uint32_t periodic) {
  // The time is noted even without a handler, so the pump's check waits a full period again. An
  // idle tick also puts off the next periodic one.
  m_lastTick = timeGetTime();
  if (!m_tickHandler) {
    return FALSE;
  }
  m_tickHandler->OnTick(periodic);
  return TRUE;
}

void Application::SetModalFilter(MessageFilter* filter, LPARAM value) {
  m_modalFilter = filter;
  if (filter) {
    filter->filterValue = value;
  }
}

void Application::SetShortcuts(IShortcutTranslator* shortcuts) {
  // Setting the same translator again must not delete it, or the member would point to a freed
  // object.
  if (m_shortcuts != shortcuts) {
    delete m_shortcuts;
    m_shortcuts = shortcuts;
  }
}

// The rebuilt message has no window, time or position, so a translator can rely only on the
// message number and its two parameters here.
BOOL Application::ForwardKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_shortcuts) {
    MSG key{};
    key.message = message;
    key.wParam = wParam;
    key.lParam = lParam;
    return m_shortcuts->Translate(&key) ? TRUE : FALSE;
  }
  SendMessageA(GetMainWnd(), message, wParam, lParam);
  return FALSE;
}

Status GetModuleFilePath(String* path) {
  char buffer[4096] = {};
  const DWORD length = GetModuleFileNameA(HMODULE(), buffer, sizeof(buffer));
  // A path that does not fit is cut and reported with the buffer's size, so that length counts as
  // failure too.
  if (length == 0 || length >= sizeof(buffer)) {
    return kStatusFailed;
  }
  *path = buffer;
  return 0;
}

BOOL IsInputMessage(const MSG* message) {
  // The two mouse ranges start one past the move messages 0xA0 and 0x200, and the second stops
  // before the wheel message 0x20A.
  const UINT kind = message->message;
  return (kind >= WM_KEYDOWN && kind <= 0x107) || kind == WM_CONTEXTMENU || (kind >= 0xA1 && kind <= 0xA9) ||
         (kind >= 0x201 && kind <= 0x209) || kind == WM_HOTKEY;
}

void PostCloseDocWindow(Window* window) {
  AppModule* module = AppModule::Get();
  if (!module || !window) {
    return;
  }
  // The message carries a reference: a second close or a shutdown before the
  // frame gets to it must not leave it a freed object.
  window->AddRef();
  // When posting fails no receiver will drop the reference, so it is dropped here.
  if (!PostMessageA(module->GetMainWnd(), MsgCloseDocWindow, reinterpret_cast<WPARAM>(window), 0)) {
    window->Release();
  }
}
