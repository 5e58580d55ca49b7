// The canvas's scroll arithmetic: where a scroll code moves a bar, which
// bars a client area needs for the zoomed image, and the wheel's zoom steps.
#pragma once

#include <cstdint>

#include "platform/window.h"

struct ScrollSteps {
  int32_t line = 1;  // the view's line step, scaled by zooms above 1
  int32_t page = 0;  // 0: half the client length
  float zoom = 1.0f;
  int32_t clientLength = 0;
};

// The bar's new position for the code, within nMin .. nMax - (nPage - 1).
int32_t NextScrollPosition(const SCROLLINFO& bar, int code, int32_t trackPosition, const ScrollSteps& steps);

struct ScrollBarNeeds {
  bool horizontal = false;
  bool vertical = false;
};

// From the client size with the shown bars given back.
ScrollBarNeeds NeedScrollBars(int32_t clientWidth, int32_t clientHeight, bool horizontalShown, bool verticalShown,
                              int32_t zoomedWidth, int32_t zoomedHeight, int32_t barWidth, int32_t barHeight);

class ImageView;

// The steps of the view along one axis of the client.
ScrollSteps ViewScrollSteps(const ImageView& view, bool horizontal, const RECT& client);

// Sets the window's bar for the zoomed length: the range and the page when
// needed, the empty range otherwise; the scroll position is clamped to it.
void SetScrollBar(HWND window, int bar, bool needed, int32_t zoomedLength, int32_t page, int32_t& scroll);

// The last position of a bar; nMin for a bar that is not there.
int32_t LastScrollPosition(const SCROLLINFO& bar);
// A drag past an edge scrolls toward the pointer by its distance beyond the
// client each tick; 0 while it lies inside.
int32_t AutoScrollStep(int32_t pointer, int32_t clientLength);
// False when the pointer lies at or beyond an edge toward which the bar
// cannot move any further.
bool CanScrollToward(int32_t pointer, int32_t clientLength, const SCROLLINFO& bar);

// Adds the wheel delta; +1 zooms in, -1 zooms out, 0 nothing; at most one
// step a message, the rest kept for the next.
int32_t TakeWheelStep(int32_t& accumulator, int32_t delta);
