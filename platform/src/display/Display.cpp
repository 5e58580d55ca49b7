/*
 * Picks the display backend, starts it on first use and passes the event loop's calls on to it. A
 * static object installs the single Display as the host event source, and Serve then creates the
 * backend lazily. Only the main thread touches the backend; other threads return early.
 */
#include "display/Display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "display/HeadlessDisplay.h"
#include "display/SdlDisplay.h"

namespace platform {

namespace {
struct Installer {
  Installer() { InstallHostEventSource(&Display::Instance()); }
} installer;

bool HostHasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}
}  // namespace

Display& Display::Instance() {
  // Never deleted, so the reference stays valid while static objects are destroyed at exit.
  static Display* display = new Display;
  return *display;
}

// An unset or empty setting follows the host; an unknown or differently capitalised name gives no
// value.
std::optional<DisplayKind> Display::Choose(const char* setting, bool hostHasDisplay) {
  if (setting == nullptr || *setting == '\0') return hostHasDisplay ? DisplayKind::Sdl : DisplayKind::Headless;
  if (std::strcmp(setting, "headless") == 0) return DisplayKind::Headless;
  if (std::strcmp(setting, "sdl") == 0) return DisplayKind::Sdl;
  return std::nullopt;
}

bool Display::OnOwnerThread() {
  // The main thread owns the desktop, as a program's first thread runs its
  // user interface.
  thread_local const bool owner = gettid() == getpid();
  return owner;
}

DWORD Display::Serve() {
  // Other threads have no display to serve, so they get an unlimited wait.
  if (!OnOwnerThread()) return INFINITE;
  if (backend_ == nullptr) backend_ = Start();
  return backend_->Serve();
}

void Display::CursorChanged() {
  // Other threads' cursors show at the owner's next serve.
  if (OnOwnerThread() && backend_ != nullptr) backend_->FollowCursor();
}

std::unique_ptr<DisplayBackend> Display::Start() {
  const char* setting = std::getenv("CORV_DISPLAY");
  std::optional<DisplayKind> kind = Choose(setting, HostHasDisplay());
  if (!kind) {
    // setting can't be null here, because Choose gives a null setting a kind.
    std::fprintf(stderr, "Corvane: CORV_DISPLAY=\"%s\" names no display (headless, sdl); showing nothing.\n", setting);
  } else if (*kind == DisplayKind::Sdl) {
    std::string error;
    if (auto sdl = SdlDisplay::Open(&error)) return sdl;
    std::fprintf(stderr, "Corvane: the SDL display did not open (%s); showing nothing.\n", error.c_str());
  }
  // Reached by choice, by a bad setting or by a failed SDL start, so Serve gets a backend in each
  // case.
  return std::make_unique<HeadlessDisplay>();
}

}  // namespace platform
