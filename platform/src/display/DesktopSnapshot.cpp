/*
 * Saves the desktop as a PNG, either under a fresh time-stamped name or, at exit, under the name
 * the environment gives. A static object registers the exit save when the library loads. Both
 * paths go through Save, and a failure is reported from the thread's last error, so nothing may
 * overwrite that error in between.
 */
#include "display/DesktopSnapshot.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "kernel/ThreadState.h"
#include "platform/desktop.h"
#include "platform/kernel.h"

namespace platform {

namespace {
// The library is loaded on the main thread, whose end is the program's exit;
// this work runs first then, while its windows are still there.
struct Installer {
  Installer() { ThreadState::Current().AtExit(DesktopSnapshot::SaveAtExit); }
} installer;

constexpr int kMaxSameSecond = 100;

bool Save(const std::string& path) {
  if (SaveDesktopPng(path.c_str())) {
    std::fprintf(stderr, "Corvane: the desktop is saved in %s.\n", path.c_str());
    return true;
  }
  return false;
}

void ReportFailure(const std::string& path) {
  std::fprintf(stderr, "Corvane: the desktop could not be saved in %s (error %u).\n", path.c_str(),
               static_cast<unsigned>(GetLastError()));
}
}  // namespace

void DesktopSnapshot::SaveNew() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string path;
  // The first try has no suffix, the second ends in -2, and the last in -100.
  for (int copy = 1; copy <= kMaxSameSecond; ++copy) {
    path = std::string("corvane-desktop-") + stamp + (copy > 1 ? "-" + std::to_string(copy) : "") + ".png";
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
      if (!Save(path)) ReportFailure(path);
      return;
    }
  }
  // Set by hand because ReportFailure prints the last error; path still holds the last name tried.
  SetLastError(ERROR_FILE_EXISTS);
  ReportFailure(path);
}

void DesktopSnapshot::SaveAtExit() {
  const char* path = std::getenv("CORV_DESKTOP_PNG");
  if (path == nullptr || *path == '\0') return;
  if (!Save(path)) ReportFailure(path);
}

}  // namespace platform
