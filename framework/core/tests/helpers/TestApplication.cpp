// A program built on the framework the way the real one is: single
// instance, a frame window with a menu, and the hand-over of its command
// line to a running instance. It prints one line per event on standard
// output and obeys one-word commands on standard input: "minimise", "quit",
// "quit-slowly" (ends the loop, then waits for "go" while shutting down),
// "die" (ends at once, holding the instance mutex).
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "framework/core/app/Application.h"
#include "framework/core/windows/Window.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/kernel.h"
#include "platform/gdi.h"
#include "platform/menus.h"

namespace {

constexpr const char kFrameClass[] = "CorvTest.Frame";
constexpr UINT MsgInstanceCmdLine = 2386;
constexpr UINT MsgInstanceQuery = 2387;
constexpr UINT kCommand = WM_APP + 1;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class Frame : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case MsgInstanceQuery:
        return 1;
      case MsgInstanceCmdLine:
        return ReadCommandLine(static_cast<DWORD>(wParam), reinterpret_cast<const char*>(lParam));
      case WM_SIZE:
        if (wParam == SIZE_RESTORED && m_minimised) {
          m_minimised = false;
          Say("restored");
        } else if (wParam == SIZE_MINIMIZED) {
          m_minimised = true;
          Say("minimised");
        }
        break;
      case kCommand:
        OnCommand(static_cast<int>(wParam));
        return 0;
      default:
        break;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }

 private:
  // The running instance reads the block of the instance that hands over.
  LRESULT ReadCommandLine(DWORD sender, const char* block) {
    const HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, sender);
    if (!process) {
      Say("refused");
      return 0;
    }
    uint32_t length = 0;
    SIZE_T read = 0;
    std::string text;
    if (ReadProcessMemory(process, block, &length, sizeof(length), &read) && length > 0) {
      text.resize(length);
      ReadProcessMemory(process, block + 4, text.data(), length, &read);
      text.resize(std::strlen(text.c_str()));
    }
    CloseHandle(process);
    Say("cmdline " + text);
    return 1;
  }

  void OnCommand(int command) {
    switch (command) {
      case 1:
        ShowWindow(GetHandle(), SW_MINIMIZE);
        break;
      default:
        PostQuitMessage(0);
        break;
    }
  }

  bool m_minimised = false;
};

class TestApplication : public Application {
 public:
  int ActivatePrevInstance(HINSTANCE, HINSTANCE, LPSTR commandLine, int, AppInitInfo*) override {
    const HWND running = FindWindowA(kFrameClass, GetTitle().c_str());
    // Shutting down: wait for its mutex.
    if (!running) {
      return 1;
    }
    if (IsIconic(running)) {
      ShowWindow(running, SW_RESTORE);
    }
    SetForegroundWindow(running);
    if (!SendMessageA(running, MsgInstanceQuery, 0, 0)) {
      Sleep(250);
      return 1;
    }
    if (!commandLine || !*commandLine) {
      return 0;
    }
    const uint32_t length = static_cast<uint32_t>(std::strlen(commandLine) + 1);
    std::string block(4 + length, '\0');
    std::memcpy(block.data(), &length, 4);
    std::memcpy(block.data() + 4, commandLine, length);
    const LRESULT taken = SendMessageA(running, MsgInstanceCmdLine, static_cast<WPARAM>(GetCurrentProcessId()),
                                       reinterpret_cast<LPARAM>(block.data()));
    return taken ? 0 : 1;
  }

  Status InitInstance(HINSTANCE, int) override {
    if (m_frame.Create(kFrameClass, GetTitle().c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 40, 40, 500, 300, HWND(),
                       nullptr, 0)) {
      return kStatusFailed;
    }
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "E&xit");
    AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.value), "&File");
    SetMenu(m_frame.GetHandle(), bar);
    SetFallbackMainWnd(m_frame.GetHandle());
    m_input = std::thread([frame = m_frame.GetHandle(), this] { ReadCommands(frame); });
    Say("running");
    return 0;
  }

  Status ExitInstance() override {
    m_frame.Destroy();
    SetFallbackMainWnd(HWND());
    if (m_slowly) {
      Say("exiting");
      WaitFor("go");
    }
    m_input.join();
    return 0;
  }

  Status InitApplication(HINSTANCE instance) override {
    if (const Status status = Application::InitApplication(instance)) {
      return status;
    }
    return RegisterWindowClass(kFrameClass, CS_DBLCLKS, COLOR_BTNFACE, 0, 32512, 0, &Window::CommonWndProc);
  }

 private:
  void ReadCommands(HWND frame) {
    char command[32];
    while (std::scanf("%31s", command) == 1) {
      if (std::strcmp(command, "die") == 0) {
        _exit(9);
      }
      if (std::strcmp(command, "minimise") == 0) {
        PostMessageA(frame, kCommand, 1, 0);
      } else if (std::strcmp(command, "quit") == 0 || std::strcmp(command, "quit-slowly") == 0) {
        m_slowly = std::strcmp(command, "quit-slowly") == 0;
        PostMessageA(frame, kCommand, 3, 0);
        return;
      }
    }
    PostMessageA(frame, kCommand, 3, 0);
  }

  static void WaitFor(const char* word) {
    char command[32];
    while (std::scanf("%31s", command) == 1 && std::strcmp(command, word) != 0) {
    }
  }

  Frame m_frame;
  std::thread m_input;
  std::atomic<bool> m_slowly{false};
};

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  }
  TestApplication application;
  AppInitInfo info;
  info.singleInstance = 1;
  info.instanceName = "HmInstance.CorvTest";
  info.title = "Corvane Test Application";
  info.shortName = "CorvTest";
  info.runFlags = 3;
  info.tickPeriod = 3000;
  const int result =
      application.Run(GetModuleHandleA(nullptr), HINSTANCE(), commandLine.data(), SW_SHOWNORMAL, &info);
  Say("exit " + std::to_string(result));
  return result;
}
