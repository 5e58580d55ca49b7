#include "mdi/MdiArrange.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr UINT kPlaceOnly = SWP_NOZORDER | SWP_NOACTIVATE;

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// Each cascaded child sits one caption lower and further right.
int CascadeStep() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

// How many steps fit before the cascade starts again at the corner: the
// last child keeps at least half the area.
int CascadeSlots(const RECT& area) { return std::max(1, std::min(Width(area), Height(area)) / 2 / CascadeStep() + 1); }

std::vector<HWND> Icons(const MdiClientState& state) {
  std::vector<HWND> icons;
  for (HWND child : state.children) {
    if (IsWindowVisible(child) && IsIconic(child)) icons.push_back(child);
  }
  return icons;
}

int IconsPerRow(const RECT& area) { return std::max(1, Width(area) / GetSystemMetrics(SM_CXMINSPACING)); }

// The client area less the rows its icons take.
RECT OpenArea(HWND client, const MdiClientState& state) {
  RECT area;
  GetClientRect(client, &area);
  int icons = static_cast<int>(Icons(state).size());
  if (icons > 0) {
    int rows = (icons + IconsPerRow(area) - 1) / IconsPerRow(area);
    area.bottom = std::max(area.top, area.bottom - rows * GetSystemMetrics(SM_CYMINSPACING));
  }
  return area;
}

// The children cascade and tiling move: shown, not minimized and, when asked,
// enabled; the top one first. A maximized child is restored first.
std::vector<HWND> Movable(HWND client, MdiClientState& state, WPARAM flags) {
  if (state.active && IsZoomed(state.active)) ShowWindow(state.active, SW_RESTORE);
  std::vector<HWND> movable;
  for (HWND child : MdiClient::InZOrder(client, state)) {
    if (IsIconic(child)) continue;
    if ((flags & MDITILE_SKIPDISABLED) != 0 && !IsWindowEnabled(child)) continue;
    movable.push_back(child);
  }
  return movable;
}

// The lines of a tiling (columns side by side, or rows one above another):
// up to three children each get a line, more share a square-ish grid, the
// last lines taking one more when they do not divide evenly.
int LineCount(int children) {
  return children <= 3 ? children : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(children))));
}
}  // namespace

void MdiArrange::ArrangeIcons(HWND client, MdiClientState& state) {
  RECT area;
  GetClientRect(client, &area);
  int perRow = IconsPerRow(area);
  int width = GetSystemMetrics(SM_CXMINIMIZED);
  int height = GetSystemMetrics(SM_CYMINIMIZED);
  int index = 0;
  for (HWND icon : Icons(state)) {
    int x = (index % perRow) * GetSystemMetrics(SM_CXMINSPACING);
    int y = area.bottom - (index / perRow + 1) * GetSystemMetrics(SM_CYMINSPACING);
    SetWindowPos(icon, nullptr, x, y, width, height, kPlaceOnly);
    ++index;
  }
}

void MdiArrange::Cascade(HWND client, MdiClientState& state, WPARAM flags) {
  std::vector<HWND> children = Movable(client, state, flags);
  ArrangeIcons(client, state);
  RECT area = OpenArea(client, state);
  int step = CascadeStep();
  int slots = CascadeSlots(area);
  int used = std::min(static_cast<int>(children.size()), slots);
  int width = std::max(Width(area) - (used - 1) * step, GetSystemMetrics(SM_CXMINTRACK));
  int height = std::max(Height(area) - (used - 1) * step, GetSystemMetrics(SM_CYMINTRACK));
  // From the bottom child up, so the top one lands last, in front.
  int index = 0;
  for (auto child = children.rbegin(); child != children.rend(); ++child, ++index) {
    int offset = (index % slots) * step;
    SetWindowPos(*child, nullptr, area.left + offset, area.top + offset, width, height, kPlaceOnly);
  }
}

void MdiArrange::Tile(HWND client, MdiClientState& state, WPARAM flags) {
  std::vector<HWND> children = Movable(client, state, flags);
  ArrangeIcons(client, state);
  if (children.empty()) return;
  RECT area = OpenArea(client, state);
  bool rows = (flags & MDITILE_HORIZONTAL) != 0;
  int count = static_cast<int>(children.size());
  int lines = LineCount(count);
  int across = rows ? Height(area) : Width(area);
  int along = rows ? Width(area) : Height(area);
  size_t next = 0;
  for (int line = 0; line < lines; ++line) {
    int inLine = count / lines + (line >= lines - count % lines ? 1 : 0);
    int lineStart = across * line / lines;
    int lineEnd = across * (line + 1) / lines;
    for (int cell = 0; cell < inLine; ++cell, ++next) {
      int cellStart = along * cell / inLine;
      int cellEnd = along * (cell + 1) / inLine;
      RECT place = rows ? RECT{cellStart, lineStart, cellEnd, lineEnd} : RECT{lineStart, cellStart, lineEnd, cellEnd};
      OffsetRect(&place, area.left, area.top);
      SetWindowPos(children[next], nullptr, place.left, place.top, Width(place), Height(place), kPlaceOnly);
    }
  }
}

RECT MdiArrange::DefaultPlace(HWND client, const MdiClientState& state, const MDICREATESTRUCTA& create) {
  RECT area;
  GetClientRect(client, &area);
  // Coordinates stay within 16 bits, as every position message carries them.
  constexpr int kLimit = 0x7FFF;
  int offset = static_cast<int>(state.children.size()) % CascadeSlots(area) * CascadeStep();
  bool defaultPlace = create.x == CW_USEDEFAULT;
  bool defaultSize = create.cx == CW_USEDEFAULT;
  int left = defaultPlace ? offset : std::clamp(create.x, -kLimit, kLimit);
  int top = defaultPlace ? offset : std::clamp(create.y, -kLimit, kLimit);
  int width = defaultSize ? Width(area) * 3 / 4 : std::clamp(create.cx, 0, kLimit);
  int height = defaultSize ? Height(area) * 3 / 4 : std::clamp(create.cy, 0, kLimit);
  return RECT{left, top, left + width, top + height};
}

}  // namespace platform
