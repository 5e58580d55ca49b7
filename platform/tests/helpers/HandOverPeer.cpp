// Test helper: makes a top-level window of class "HandOverPeer" with the
// title given as argument and says "ready"; message 2386 opens the sender's
// carried block and prints "text <block text>" (and "beyond <error>" for a
// read past its end) or "refused <error>". Standard input: "minimise",
// "exit" (ends the loop) or "die" (ends at once).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

constexpr UINT kCommandLine = 2386;
constexpr UINT kMinimise = WM_APP + 1;

LRESULT CALLBACK PeerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kCommandLine) {
    const HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, static_cast<DWORD>(wParam));
    if (!process) {
      std::printf("refused %u\n", GetLastError());
      std::fflush(stdout);
      return 0;
    }
    uint32_t length = 0;
    SIZE_T read = 0;
    const char* block = reinterpret_cast<const char*>(lParam);
    std::string text;
    if (ReadProcessMemory(process, block, &length, sizeof(length), &read) && length > 0 && length <= 65536) {
      text.resize(length);
      ReadProcessMemory(process, block + 4, text.data(), length, &read);
      text.resize(std::strlen(text.c_str()));
    }
    char beyond[8];
    const BOOL past = ReadProcessMemory(process, block + 4 + length - 2, beyond, sizeof(beyond), &read);
    std::printf("text %s\nbeyond %u\n", text.c_str(), past ? 0u : GetLastError());
    std::fflush(stdout);
    CloseHandle(process);
    return 1;
  }
  if (message == kMinimise) {
    ShowWindow(window, SW_MINIMIZE);
    std::printf("minimised\n");
    std::fflush(stdout);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PeerProc;
  windowClass.lpszClassName = "HandOverPeer";
  RegisterClassA(&windowClass);
  const HWND window = CreateWindowExA(0, "HandOverPeer", argv[1], WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                      nullptr, nullptr, nullptr, nullptr);
  if (!window) return 3;
  const DWORD mainThread = GetCurrentThreadId();
  std::thread input([mainThread, window] {
    char command[32];
    while (std::scanf("%31s", command) == 1) {
      if (std::strcmp(command, "die") == 0) _exit(9);
      if (std::strcmp(command, "minimise") == 0) PostMessageA(window, kMinimise, 0, 0);
      if (std::strcmp(command, "exit") == 0) break;
    }
    PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
  });
  std::printf("ready\n");
  std::fflush(stdout);
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  input.join();
  DestroyWindow(window);
  return 0;
}
