/*
 * Computes scroll positions, steps and the need for bars from plain numbers; only SetScrollBar
 * changes a window. A bar runs from 0 to the zoomed length - 1 with the client length as its page,
 * so its last position is nMax - (nPage - 1). ViewScrollSteps gathers the steps that
 * NextScrollPosition applies to a scroll code.
 */
#include "views/canvas/CanvasScroll.h"

#include <algorithm>
#include <cmath>

#include "views/render/ImageView.h"

int32_t NextScrollPosition(const SCROLLINFO& bar, int code, int32_t trackPosition, const ScrollSteps& steps) {
  int64_t pos = bar.nPos;
  // A line step of 10 moves 15 at zoom 1.5, but still 10 at zoom 0.5.
  const int64_t line = static_cast<int64_t>(steps.line * std::max(steps.zoom, 1.0f));
  const int64_t page = steps.page != 0 ? steps.page : steps.clientLength / 2;
  switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = trackPosition; break;
    case SB_TOP: pos = bar.nMin; break;
    case SB_BOTTOM: pos = bar.nMax; break;
    default: break;
  }
  const int64_t last = static_cast<int64_t>(bar.nMax) - (static_cast<int64_t>(bar.nPage) - 1);
  // The lower limit is applied last and wins when the page exceeds the range: nMax 99 and nPage
  // 150 give last = -50, and the position becomes nMin.
  if (pos > last) pos = last;
  if (pos < bar.nMin) pos = bar.nMin;
  return static_cast<int32_t>(pos);
}

ScrollBarNeeds NeedScrollBars(int32_t clientWidth, int32_t clientHeight, bool horizontalShown, bool verticalShown,
                              int32_t zoomedWidth, int32_t zoomedHeight, int32_t barWidth, int32_t barHeight) {
  int32_t width = clientWidth + (verticalShown ? barWidth : 0);
  const int32_t height = clientHeight + (horizontalShown ? barHeight : 0);
  ScrollBarNeeds needs;
  needs.vertical = height < zoomedHeight;
  if (needs.vertical) width -= barWidth;
  needs.horizontal = width < zoomedWidth;
  // The horizontal bar takes height away. An image of 1000 x 600 in 800 x 610 with bars of 17
  // needs the horizontal one, which leaves 593 rows, so the vertical one follows.
  if (needs.horizontal && !needs.vertical) needs.vertical = height - barHeight < zoomedHeight;
  return needs;
}

int32_t LastScrollPosition(const SCROLLINFO& bar) {
  const int64_t last = static_cast<int64_t>(bar.nMax) - std::max<int64_t>(static_cast<int64_t>(bar.nPage) - 1, 0);
  return static_cast<int32_t>(std::max<int64_t>(bar.nMin, last));
}

int32_t AutoScrollStep(int32_t pointer, int32_t clientLength) {
  if (pointer < 0) return pointer;
  // The client ends at clientLength - 1: with a length of 400, pointer 400 gives 1 and pointer 409
  // gives 10.
  if (pointer >= clientLength) return pointer - clientLength + 1;
  return 0;
}

bool CanScrollToward(int32_t pointer, int32_t clientLength, const SCROLLINFO& bar) {
  if (pointer <= 0 && bar.nPos <= bar.nMin) return false;
  return pointer < clientLength || bar.nPos < LastScrollPosition(bar);
}

int32_t TakeWheelStep(int32_t& accumulator, int32_t delta) {
  // Three deltas of 50 add up to 150: the third answers 1 and 30 remain.
  accumulator += delta;
  if (accumulator >= 120) {
    accumulator -= 120;
    return 1;
  }
  if (accumulator <= -120) {
    accumulator += 120;
    return -1;
  }
  return 0;
}

ScrollSteps ViewScrollSteps(const ImageView& view, bool horizontal, const RECT& client) {
  ScrollSteps steps;
  steps.line = horizontal ? view.lineStepX : view.lineStepY;
  steps.page = horizontal ? view.pageStepX : view.pageStepY;
  steps.zoom = view.zoom;
  steps.clientLength = horizontal ? client.right - client.left : client.bottom - client.top;
  return steps;
}

void SetScrollBar(HWND window, int bar, bool needed, int32_t zoomedLength, int32_t page, int32_t& scroll) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (needed) {
    info.nMax = zoomedLength - 1;
    info.nPage = static_cast<UINT>(std::max(page, 0));
    // A length of 1000 with a page of 400 allows 0 to 999 - 399 = 600. Without a needed bar the
    // zeroed info sets scroll to 0.
    info.nPos = std::clamp(scroll, 0, std::max(0, info.nMax - (page - 1)));
  }
  SetScrollInfo(window, bar, &info, TRUE);
  scroll = info.nPos;
}
