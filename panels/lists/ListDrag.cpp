/*
 * Passes a list's drag tracking on to a drag source, turning client coordinates into screen ones
 * first.
 */
#include "panels/lists/ListDrag.h"

#include "framework/controls/lists/PUISel.h"

namespace {
bool Outside(int32_t hit) { return hit == PUISel::kHitOutside || hit == PUISel::kHitOutsideNoButton; }
}  // namespace

void TrackDragOutside(DropSourceBase& source, HWND window, int x, int y, int32_t hit) {
  if (!Outside(hit)) return;
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  source.TrackState(window, screen.x, screen.y);
}

// For a hit that isn't outside, returns a null cursor without asking the source.
HCURSOR DragCursorOutside(const DropSourceBase& source, HWND window, int32_t hit) {
  return Outside(hit) ? source.GetDragCursor(window) : HCURSOR();
}

void TrackPayloads(DropSourceBase& source, HWND window, int x, int y, uint32_t keys, BOOL ask, uint32_t kind) {
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  // Drops the low 16 bits of keys before merging in DragWord's result: 0x00080001 contributes just
  // 0x00080000.
  source.Track(window, screen.x, screen.y, static_cast<UINT>(DragWord(ask ? 2 : 1, kind)) | (keys & 0xFFFF0000u),
               ask ? DragSource::kModeMenu : DragSource::kModeDrop);
}
