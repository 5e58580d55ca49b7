/*
 * Keeps the list of dock windows a site hosts and does the work common to the site kinds: letting
 * windows go, telling them of changes and filling placement records. The list holds plain pointers
 * and the site does not delete the windows.
 */
#include "framework/controls/docking/DockSite.h"

#include <algorithm>

#include "framework/controls/docking/PDockWin.h"

DockSite::~DockSite() { DetachAll(); }

bool DockSite::Hosts(const PDockWin* window) const {
  return std::find(m_hosted.begin(), m_hosted.end(), window) != m_hosted.end();
}

void DockSite::DestroySite() {
  DetachAll();
  // A site without a window of its own, such as the floating one, skips this.
  if (GetHandle()) Destroy();
}

BOOL DockSite::HasRoom(IDockWin* window, POINT screenPoint) {
  auto* dockWin = dynamic_cast<PDockWin*>(window);
  return dockWin ? AcceptsDrop(dockWin, screenPoint.x, screenPoint.y) : FALSE;
}

IDockWin* DockSite::GetDockWinAt(int32_t index) const { return HostedAt(index); }

void DockSite::DetachAll() {
  while (!m_hosted.empty()) {
    PDockWin* window = m_hosted.back();
    // Taken off the list before the call, so a window that asks to be removed meanwhile is simply
    // not found.
    m_hosted.pop_back();
    window->SetSite(nullptr);
  }
}

void DockSite::Remove(PDockWin* window) { RemoveHosted(window); }

void DockSite::SaveAll() {
  for (PDockWin* window : m_hosted) {
    window->SaveState();
  }
}

bool DockSite::RemoveHosted(PDockWin* window) {
  const auto found = std::find(m_hosted.begin(), m_hosted.end(), window);
  if (found == m_hosted.end()) return false;
  m_hosted.erase(found);
  return true;
}

void DockSite::NotifySiteChanged(PDockWin* window, BOOL attached) {
  // A window may leave the site from its notice.
  const std::vector<PDockWin*> hosted = m_hosted;
  // A window that leaves during the loop is still told, so no notice may delete one whose turn is
  // yet to come.
  for (PDockWin* each : hosted) {
    each->OnSiteChanged(window, attached);
  }
}

void DockSite::FillPlacement(PDockWin* window, DockPlacement placement, int32_t index, int x, int y) {
  placement.dockFlags = m_kind;
  placement.allowedSites = window->GetAllowedSites();
  // Moves the rectangle and keeps its size: 10,20,110,80 placed at 300,200 becomes
  // 300,200,400,260.
  OffsetRect(&placement.winRect, x - placement.winRect.left, y - placement.winRect.top);
  placement.floatRect = window->FloatRect();
  window->SetPlacement(index, placement);
}

void DockSite::FillFromWindow(PDockWin* window, DockPlacement& placement) const {
  placement.dockFlags = m_kind;
  placement.allowedSites = window->GetAllowedSites();
  GetWindowRect(window->GetHandle(), &placement.winRect);
  const HWND parent = GetParent(window->GetHandle());
  // Without a parent the rectangle stays in screen coordinates.
  if (parent) MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&placement.winRect), 2);
  placement.floatRect = window->FloatRect();
}

RECT DockSite::NonClientOf(DWORD style, DWORD exStyle) {
  RECT rect{};
  // Starting from an empty rectangle, the result is the frame's thickness alone, with left and top
  // negative.
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  return rect;
}
