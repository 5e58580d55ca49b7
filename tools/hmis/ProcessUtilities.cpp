// Finding a running program and running another one to its end.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupFiles.h"
#include "tools/hmis/SetupRegistry.h"
#include "tools/hmis/SetupText.h"

using namespace hmsetup;

namespace {

constexpr DWORD kStartFailed = 0x80004005u;
constexpr DWORD kRebootRequired = 3010;

void PutErrorText(DWORD code, char* errorText) {
  if (errorText == nullptr) return;
  char* text = nullptr;
  DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) {
    // The system has no text for every number the installer may meet.
    std::snprintf(errorText, kSetupPathCapacity, "Unknown error %u.", static_cast<unsigned>(code));
    return;
  }
  // An error message may be cut; it names nothing.
  size_t kept = std::min<size_t>(length, kSetupPathCapacity - 1);
  std::memcpy(errorText, text, kept);
  errorText[kept] = '\0';
  LocalFree(text);
}

}  // namespace

extern "C" int HMSetup_CheckIfAppIsRunning(char* windowClass) {
  if (windowClass == nullptr) return 0;
  return FindWindowA(windowClass, nullptr) ? 1 : 0;
}

extern "C" int HMSetup_CheckIfAppIsRunningEx(char* windowClass, char* exeName) {
  if (windowClass != nullptr && windowClass[0] != '\0' && FindWindowA(windowClass, nullptr)) return 1;
  std::string keyPath;
  if (exeName == nullptr ||
      !FormatPath(keyPath, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\%s", exeName)) {
    return 0;
  }
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  std::string program;
  bool found = ReadText(key, nullptr, program);
  RegCloseKey(key);
  if (!found || program.empty() || !IsFilePresent(program.c_str())) return 0;
  return IsFileInUse(program.c_str()) ? 1 : 0;
}

extern "C" DWORD HMSetup_SilentRunExternalWait(char* commandLine, char* errorText) {
  if (commandLine == nullptr) return kStartFailed;
  HCURSOR previousCursor = SetCursor(LoadCursorA(HINSTANCE(), IDC_WAIT));
  std::string line = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD result = kStartFailed;
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // Waiting on the process itself: an exit code of 259 cannot be told from
    // "still running" by asking for the code.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &result);
    if (result != 0 && result != kRebootRequired) PutErrorText(result, errorText);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  } else {
    PutErrorText(GetLastError(), errorText);
  }
  SetCursor(previousCursor);
  return result;
}
