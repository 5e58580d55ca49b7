#include "window/DesktopSurface.h"

#include <algorithm>

#include "platform/gdi.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
struct Desktop {
  std::shared_ptr<Surface> surface;
  std::shared_ptr<ChangedArea> changes;  // null until a display asks; kept for good
};

// Under WindowTree::Lock().
Desktop& State() {
  static Desktop* desktop = new Desktop;
  return *desktop;
}

// Drawing on the surface notes its changes there from now on; all of it
// counts as changed first.
void Watch(Surface& surface, ChangedArea& changes) {
  surface.SetChangedArea(&changes);
  changes.Add(surface.Bounds());
}
}  // namespace

std::shared_ptr<Surface> DesktopSurface::Get() {
  std::lock_guard lock(WindowTree::Lock());
  Desktop& desktop = State();
  RECT screen = WindowTree::Find(WindowTree::Desktop())->rect;
  int width = screen.right - screen.left;
  int height = screen.bottom - screen.top;
  std::shared_ptr<Surface>& surface = desktop.surface;
  if (surface == nullptr || surface->Width() != width || surface->Height() != height) {
    surface = std::make_shared<Surface>(width, height);
    // A new desktop shows its background until windows paint over it.
    uint32_t background = PixelFromColor(GetSysColor(COLOR_BACKGROUND));
    for (int y = 0; y < height; ++y) std::fill_n(surface->Row(y), width, background);
    if (desktop.changes != nullptr) Watch(*surface, *desktop.changes);
  }
  return surface;
}

std::shared_ptr<ChangedArea> DesktopSurface::TrackChanges() {
  std::shared_ptr<Surface> surface = Get();
  std::lock_guard lock(WindowTree::Lock());
  Desktop& desktop = State();
  if (desktop.changes == nullptr) {
    desktop.changes = std::make_shared<ChangedArea>();
    Watch(*surface, *desktop.changes);
  }
  return desktop.changes;
}

}  // namespace platform
