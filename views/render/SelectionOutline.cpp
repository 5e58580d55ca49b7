/*
 * Turns the selection mask into a list of zoomed edge pixels and paints part of that list on every
 * draw, which makes the outline seem to move. Build does the costly scan and returns at once while
 * m_upToDate holds, so whoever changes the mask, its offset, the zoom or the wanted rectangle must
 * call MarkOutOfDate first. Draw reuses the points and adds margin and scroll itself, so scrolling
 * within the built area needs no new scan. The phases live in the ViewZoom, not here.
 */
#include "views/render/SelectionOutline.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "imaging/pixels/SpanCompositor.h"
#include "views/render/AxisMapping.h"

namespace {

COLORREF FromRgb(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

void SelectionOutline::Build(DocData& data, const ViewZoom& view, const RECT& rect) {
  BitmapSurface& selection = data.Selection();
  if (m_upToDate || !selection.HasSelection()) return;
  RefPtr<TiledBitmap> mask;
  if (selection.LockCurrentMask(mask) != kStatusOk || !mask) return;
  SpanCompositor gate;
  if (gate.Setup(static_cast<uint32_t>(mask->Format()), kSpanFlags32, nullptr, 0, 0, 0, 0) != kStatusOk) return;
  m_points.clear();
  const SelectionGeometry& geometry = selection.Geometry();
  const POINT offset{geometry.offset.x + geometry.transformOffset.x, geometry.offset.y + geometry.transformOffset.y};
  const AxisMapping across{view.imageWidth, view.zoomedWidth, 0, 0};
  const AxisMapping down{view.imageHeight, view.zoomedHeight, 0, 0};
  // The scan reaches one pixel past the rectangle and at most one past the image, so an edge on
  // the border still has an uncovered neighbour to compare with. A rectangle of 0 to 100 on an
  // image zoomed to 100 gives columns -1 to 100.
  const int32_t left = std::max<int32_t>(rect.left - 1, -1);
  const int32_t right = std::min<int32_t>(rect.right + 1, view.zoomedWidth + 1);
  const int32_t top = std::max<int32_t>(rect.top - 1, -1);
  const int32_t bottom = std::min<int32_t>(rect.bottom + 1, view.zoomedHeight + 1);
  if (left >= right || top >= bottom) return;
  const int32_t width = right - left;
  // The mask column of every zoomed column, -1 outside the image or mask.
  std::vector<int32_t> column(static_cast<size_t>(width));
  for (int32_t x = left; x < right; ++x) {
    const int32_t mx = x < 0 || x >= view.zoomedWidth ? -1 : across.ClientToImage(x) - offset.x;
    column[x - left] = mx >= 0 && mx < mask->Width() ? mx : -1;
  }
  // Marks which pixels of one zoomed row are covered. The row is cleared first, so a row outside
  // the image or mask counts as uncovered and leftovers in a reused buffer do no harm. Any nonzero
  // top byte counts as covered, however faint.
  auto coverRow = [&](int32_t y, std::vector<uint8_t>& row) {
    std::fill(row.begin(), row.end(), 0);
    if (y < 0 || y >= view.zoomedHeight) return;
    const int32_t my = down.ClientToImage(y) - offset.y;
    if (my < 0 || my >= mask->Height()) return;
    for (int32_t i = 0; i < width; ++i) {
      if (column[i] < 0) continue;
      uint32_t coverage = 0;
      mask->FetchRun(column[i], my, 1, gate, &coverage);
      row[i] = (coverage >> 24) != 0 ? 1 : 0;
    }
  };
  // Three rolling rows: above, current, below.
  std::vector<uint8_t> above(static_cast<size_t>(width)), current(above), below(above);
  coverRow(top - 1, above);
  coverRow(top, current);
  for (int32_t y = top; y < bottom; ++y) {
    coverRow(y + 1, below);
    for (int32_t i = 0; i < width; ++i) {
      if (!current[i]) continue;
      const int32_t x = left + i;
      const int edges = (i == 0 || !current[i - 1]) + (i + 1 == width || !current[i + 1]) + !above[i] + !below[i];
      // A pixel enters the list once per open side, so a lone covered pixel appears four times;
      // Draw then sets the same pixel again with the same colour.
      for (int k = 0; k < edges; ++k) m_points.push_back(POINT{x, y});
    }
    std::swap(above, current);
    // After both swaps the old top row sits in below, where the next coverRow overwrites it.
    std::swap(current, below);
  }
  m_upToDate = true;
}

void SelectionOutline::Draw(HDC dc, ViewZoom& view, BitmapSurface& selection) const {
  // Points left from a selection since removed would put the ants back.
  if (m_points.empty() || !selection.HasSelection()) return;
  const bool floating = selection.IsFloating() != 0;
  view.AdvanceAntsPhase(1);
  const FrameSettings& prefs = Preferences();
  const COLORREF first = FromRgb(floating ? prefs.FloatingSelection_Color1 : prefs.Selection_Color1);
  const COLORREF second = FromRgb(floating ? prefs.FloatingSelection_Color2 : prefs.Selection_Color2);
  for (const POINT& p : m_points) {
    // Pixels on one diagonal share a value from 0 to 7. With phases 1 and 5, the diagonals with
    // sums 1 and 5 are painted and the other six keep what is on screen.
    const int32_t k = (p.x + p.y) & 7;
    const int32_t x = p.x + view.marginX - view.scrollX;
    const int32_t y = p.y + view.marginY - view.scrollY;
    if (k == view.antsPhaseA) {
      SetPixel(dc, x, y, first);
    } else if (k == view.antsPhaseB) {
      SetPixel(dc, x, y, second);
    }
  }
}
