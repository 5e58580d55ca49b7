// The reel's arithmetic, apart from its window: the thumbnail box, the cell
// layout, the planning range and the frame ranges its selection forms. Each
// answer depends on the visible cells and the counts it is given, never on
// walking the frames.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/types.h"

// The selection cannot form a range.
constexpr Status kStatusNoRange = 0xb0002;

// The largest thumbnail side a preference may ask for.
constexpr int32_t kMaxThumbnailSide = 256;
// How many visible widths the planning range may reach either way.
constexpr float kMaxPlanningWidths = 10.0f;

// "CtlReel.GenImageSize" fitted to the image's aspect ratio, never larger
// than the image; its sides are clamped into 1 to 256 first.
RECT ReelThumbnailBox(RECT wanted, int32_t imageWidth, int32_t imageHeight);

struct ReelCellLayout {
  int32_t margin = 2;
  int32_t width = 0;
  int32_t height = 1;
  bool caption = false;
};
// The margins and the cell of a client height; portrait images get square cells.
ReelCellLayout ReelLayoutFor(int32_t clientHeight, int32_t textHeight, bool captionWanted, int32_t imageWidth,
                             int32_t imageHeight);

// Inclusive; empty when hi < lo.
struct ReelRange {
  int32_t lo = 0;
  int32_t hi = -1;
};
// The visible cells (first, n) widened by before and after visible counts,
// inside the frames; empty for cells lower than 6 pixels.
ReelRange ReelPlanningRange(int32_t first, int32_t n, int32_t count, int32_t cellHeight, float before, float after,
                            bool all);

// Whether a reply's item id lies in the items' ids [first, last], which are
// counted on past the process-wide counter's wrap.
inline bool ReelIdInRange(uint32_t id, uint32_t first, uint32_t last) { return id - first <= last - first; }

// The reel's height in a new animation window: a text line over a third of
// a landscape image's height, or a scaled-down height for a portrait image
// (at most a sixth of the workspace), never below three lines, plus the bar.
int32_t ReelHeightFor(int32_t imageWidth, int32_t imageHeight, int32_t textHeight, int32_t digitWidth,
                      int32_t barHeight, int32_t workspaceHeight);

// The frames a transition joins, ascending: the selected frames (sorted)
// with the focus frame. Two frames may lie apart, three or more must be
// contiguous; a lone focus frame pairs with the next one.
Status ReelTransitionRange(const std::vector<uint32_t>& selected, int32_t focus, int32_t count, uint32_t* first,
                           uint32_t* last);

// The frame itself when selected, else the next selected one above it, else
// (wrap) the first; without a selection the focus frame. 0x40002 when none.
Status ReelNextSelectedFrame(const std::vector<uint32_t>& selected, int32_t focus, uint32_t frame, bool wrap,
                             uint32_t* next);
