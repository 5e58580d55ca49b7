#include "window/DesktopSurface.h"

#include <algorithm>

#include "platform/gdi.h"
#include "window/WindowTree.h"

namespace platform {

std::shared_ptr<Surface> DesktopSurface::Get() {
  static std::shared_ptr<Surface>* surface = new std::shared_ptr<Surface>;
  std::lock_guard lock(WindowTree::Lock());
  RECT screen = WindowTree::Find(WindowTree::Desktop())->rect;
  int width = screen.right - screen.left;
  int height = screen.bottom - screen.top;
  if (*surface == nullptr || (*surface)->Width() != width || (*surface)->Height() != height) {
    *surface = std::make_shared<Surface>(width, height);
    // A new desktop shows its background until windows paint over it.
    uint32_t background = PixelFromColor(GetSysColor(COLOR_BACKGROUND));
    for (int y = 0; y < height; ++y) std::fill_n((*surface)->Row(y), width, background);
  }
  return *surface;
}

}  // namespace platform
