/*
 * Turns pixel sizes, counts and the sorted selection into boxes, cell layouts, frame ranges and
 * status codes. The functions work from their arguments alone and keep no state, so they can be
 * called in any order. Integer division drops fractions throughout, and products of image sizes
 * are widened to 64 bits before they are divided.
 */
#include "views/reel/ReelRules.h"

#include <algorithm>
#include <cmath>

namespace {
int32_t Side(int32_t side) { return std::clamp(side, 1, kMaxThumbnailSide); }

// NaN and hostile sizes would overflow the truncation below.
float Widths(float widths) { return std::isnan(widths) ? 0.0f : std::clamp(widths, 0.0f, kMaxPlanningWidths); }
}  // namespace

// The wanted box limits the image's shorter side; the longer one follows from the ratio and may
// pass the wanted side: 96x96 for a 400x300 image gives 128x96.
RECT ReelThumbnailBox(RECT wanted, int32_t imageWidth, int32_t imageHeight) {
  const int32_t width = Side(wanted.right - wanted.left);
  const int32_t height = Side(wanted.bottom - wanted.top);
  RECT box{wanted.left, wanted.top, wanted.left + width, wanted.top + height};
  if (imageWidth <= 0 || imageHeight <= 0) return box;
  if (imageHeight < imageWidth) {
    const int32_t side = std::min(imageHeight, height);
    box.bottom = box.top + side;
    box.right = box.left + std::max<int32_t>(1, static_cast<int32_t>(int64_t{side} * imageWidth / imageHeight));
  } else {
    const int32_t side = std::min(imageWidth, width);
    box.right = box.left + side;
    box.bottom = box.top + std::max<int32_t>(1, static_cast<int32_t>(int64_t{side} * imageHeight / imageWidth));
  }
  return box;
}

ReelCellLayout ReelLayoutFor(int32_t clientHeight, int32_t textHeight, bool captionWanted, int32_t imageWidth,
                             int32_t imageHeight) {
  ReelCellLayout layout;
  layout.margin = clientHeight / 20 < 3 ? 2 : clientHeight / 20;
  layout.height = std::max(1, clientHeight - 2 * layout.margin);
  int32_t picture = layout.height;
  layout.caption = captionWanted && layout.height >= textHeight + 10;
  if (layout.caption) picture -= textHeight;
  layout.width = layout.height;
  // A client height of 120 with text height 16 gives margin 6, height 108 and, with the caption, a
  // picture 92 high, so a 400x300 image makes the cell 122 wide.
  if (imageHeight > 0 && imageWidth >= imageHeight) {
    layout.width = static_cast<int32_t>(int64_t{imageWidth} * picture / imageHeight);
  }
  if (layout.width < 1) layout.width = 0;
  return layout;
}

ReelRange ReelPlanningRange(int32_t first, int32_t n, int32_t count, int32_t cellHeight, float before, float after,
                            bool all) {
  if (cellHeight < 6 || count <= 0) return {};
  if (all) return {0, count - 1};
  // Fractions of a cell are cut off: first 10, n 5, before 1 and after 0.5 give 5 to 16.
  const auto lo = static_cast<int64_t>(first) - static_cast<int64_t>(static_cast<float>(n) * Widths(before));
  const auto hi = static_cast<int64_t>(first) + n - 1 + static_cast<int64_t>(static_cast<float>(n) * Widths(after));
  // Each end is clamped on one side only, so visible cells past the last frame give hi below lo,
  // the empty range.
  return {static_cast<int32_t>(std::max<int64_t>(lo, 0)), static_cast<int32_t>(std::min<int64_t>(hi, count - 1))};
}

int32_t ReelHeightFor(int32_t imageWidth, int32_t imageHeight, int32_t textHeight, int32_t digitWidth,
                      int32_t barHeight, int32_t workspaceHeight) {
  const int64_t w = std::max(1, imageWidth), h = std::max(1, imageHeight), t = textHeight;
  int64_t r = 0;
  if (h < w) {
    r = std::min(t + h / 3, w);
  } else {
    r = std::min({t + h * (6 * int64_t{digitWidth}) / w, h, int64_t{workspaceHeight} / 6});
  }
  // This floor comes after the caps, so it can exceed a sixth of the workspace.
  if (r <= 3 * t) r = 3 * t;
  return static_cast<int32_t>(r) + barHeight;
}

Status ReelTransitionRange(const std::vector<uint32_t>& selected, int32_t focus, int32_t count, uint32_t* first,
                           uint32_t* last) {
  if (focus < 0 || count <= 0) return kStatusNoRange;
  const auto focusFrame = static_cast<uint32_t>(focus);
  const bool focusSelected = std::binary_search(selected.begin(), selected.end(), focusFrame);
  uint32_t lo = 0, hi = 0;
  if (selected.size() >= 2) {
    lo = std::min(selected.front(), focusFrame);
    hi = std::max(selected.back(), focusFrame);
    // The focus frame counts once. Frames 3 and 4 with focus 5 fill their span of three; with
    // focus 7, three frames face a span of five and form no range.
    const uint64_t marked = selected.size() + (focusSelected ? 0 : 1);
    if (marked > 2 && marked < uint64_t{hi} - lo + 1) return kStatusNoRange;
  } else if (selected.empty() || focusSelected) {
    if (focus >= count - 1) return kStatusNoRange;
    lo = focusFrame;
    hi = focusFrame + 1;
  } else {
    lo = std::min(selected.front(), focusFrame);
    hi = std::max(selected.front(), focusFrame);
  }
  if (first) *first = lo;
  if (last) *last = hi;
  return 0;
}

Status ReelNextSelectedFrame(const std::vector<uint32_t>& selected, int32_t focus, uint32_t frame, bool wrap,
                             uint32_t* next) {
  *next = frame;
  if (selected.empty()) {
    if (focus < 0) {
      *next = 0;
      return kStatusFailed;
    }
    *next = static_cast<uint32_t>(focus);
    return 0;
  }
  // The frame itself counts: in 2, 5, 9 frame 5 gives 5, 6 gives 9, and 10 needs the wrap to give
  // 2.
  const auto above = std::lower_bound(selected.begin(), selected.end(), frame);
  if (above != selected.end()) {
    *next = *above;
    return 0;
  }
  if (!wrap) return kStatusFailed;
  *next = selected.front();
  return 0;
}
