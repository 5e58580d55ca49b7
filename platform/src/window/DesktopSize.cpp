#include "window/DesktopSize.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop.h"
#include "platform/window.h"
#include "window/WindowPlacement.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
constexpr SIZE kDefaultSize{1280, 800};

bool IsSide(int side) { return side >= 1 && side <= kMaxDesktopSide; }

// Reads a side of digits; answers where its digits end, null for none.
const char* ReadSide(const char* from, const char* end, int* side) {
  if (from == end || *from < '0' || *from > '9') return nullptr;
  auto [last, error] = std::from_chars(from, end, *side);
  return error == std::errc() ? last : nullptr;
}
}  // namespace

bool DesktopSize::Parse(const char* text, SIZE* size) {
  if (text == nullptr) return false;
  const char* end = text + std::strlen(text);
  int width = 0;
  int height = 0;
  const char* at = ReadSide(text, end, &width);
  if (at == nullptr || at == end || *at != 'x') return false;
  at = ReadSide(at + 1, end, &height);
  if (at != end || !IsSide(width) || !IsSide(height)) return false;
  *size = SIZE{width, height};
  return true;
}

SIZE DesktopSize::Configured() {
  const char* setting = std::getenv("CORV_DESKTOP_SIZE");
  if (setting == nullptr || *setting == '\0') return kDefaultSize;
  SIZE size;
  if (Parse(setting, &size)) return size;
  std::fprintf(stderr, "Corvane: CORV_DESKTOP_SIZE=\"%s\" is no WIDTHxHEIGHT from 1x1 to %dx%d; using %dx%d.\n",
               setting, kMaxDesktopSide, kMaxDesktopSide, kDefaultSize.cx, kDefaultSize.cy);
  return kDefaultSize;
}

}  // namespace platform

BOOL SetDesktopSize(int width, int height) {
  if (!platform::IsSide(width) || !platform::IsSide(height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  platform::WindowTree::ResizeDesktop(width, height);
  // Maximized windows take the new screen, as on a host whose screen changed.
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (IsZoomed(window)) platform::RefitMaximized(window);
  }
  // The surface is made again at the new size, so every window paints anew.
  RedrawWindow(GetDesktopWindow(), nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}
