/*
 * Computes print positions and sizes in device pixels with integer arithmetic, keeping no state
 * between calls. The printable area comes first and feeds the rest: for a bitmap the output size,
 * then the render size, then the band plan and its bands; for an animation the frame grid, from
 * which the page count follows. Products are formed in 64 bits before dividing, and the quotients
 * are cut to whole pixels.
 */
#include "app/printing/PrintLayout.h"

#include <algorithm>

namespace {

// 1250 thousandths at 600 dpi give 600 * 1250 / 1000 = 750 pixels.
int32_t ThousandthsToPixels(int32_t thousandths, int32_t dpi) {
  return static_cast<int32_t>(int64_t{dpi} * thousandths / 1000);
}

int32_t Scaled(int64_t value, int64_t numerator, int64_t denominator) {
  return denominator == 0 ? 0 : static_cast<int32_t>(value * numerator / denominator);
}

// Rounded up: the first output row whose stretched source row is the value.
int32_t ScaledUp(int64_t value, int64_t numerator, int64_t denominator) {
  return denominator == 0 ? 0 : static_cast<int32_t>((value * numerator + denominator - 1) / denominator);
}

}  // namespace

PrintableArea MeasurePrintableArea(const PrinterPage& page, const PageMargins& margins, int32_t titleHeight) {
  const int32_t left = ThousandthsToPixels(margins.left, page.dpiX);
  const int32_t right = ThousandthsToPixels(margins.right, page.dpiX);
  const int32_t top = ThousandthsToPixels(margins.top, page.dpiY);
  const int32_t bottom = ThousandthsToPixels(margins.bottom, page.dpiY);
  // A printer's coordinate origin is the corner of its printable region, not of the paper, so the
  // unprintable edge comes off: a margin of 600 pixels with an offset of 150 starts at 450. A
  // margin narrower than that edge gives a negative origin.
  return PrintableArea{left - page.offsetX, top - page.offsetY, page.physicalWidth - left - right,
                       page.physicalHeight - top - bottom - titleHeight};
}

int64_t LengthToPixels(int64_t nanometres, int32_t dpi) { return int64_t{dpi} * nanometres / kNanometresPerInch; }

PixelSize BitmapOutputSize(const DocBitmapType& type, const PrintableArea& area, const PrinterPage& page,
                           PixelSize image) {
  const DocTypeLayout& layout = type.layout;
  // Zero selects the specified size; each axis is converted with its own resolution, as the two
  // can differ.
  if (layout.layoutValueB == 0) {
    return PixelSize{static_cast<int32_t>(LengthToPixels(layout.firstLength, page.dpiX)),
                     static_cast<int32_t>(LengthToPixels(layout.secondLength, page.dpiY))};
  }
  // An empty image has no proportions to keep, so it too takes the whole area.
  if (layout.layoutFlagA == 0 || image.width <= 0 || image.height <= 0) return PixelSize{area.width, area.height};
  // The full width is tried first, the full height if that is too tall: a 400 x 300 image in a
  // 1000 x 600 area gives 1000 x 750, then 800 x 600.
  PixelSize size{area.width, Scaled(area.width, image.height, image.width)};
  if (size.height > area.height) size = PixelSize{Scaled(area.height, image.width, image.height), area.height};
  return size;
}

// Only the heights are compared. A reduced picture is rendered small at once; an enlarged one
// keeps the image's size and is stretched while drawing.
PixelSize RenderSize(PixelSize output, PixelSize image) { return output.height < image.height ? output : image; }

BandPlan PlanBands(int32_t renderHeight, int32_t outputHeight) {
  BandPlan plan;
  if (renderHeight <= 0 || outputHeight <= 0) return plan;
  // 1000 rendered rows on 3000 output rows give 1000 * 210 / 3000 = 70 rows per band and, rounded
  // up, 15 bands, the last with 20 rows. Empty sizes keep a count of 0, so no band is drawn.
  plan.rowsPerBand = std::max(1, Scaled(renderHeight, kBandOutputRows, outputHeight));
  plan.bandCount = (renderHeight + plan.rowsPerBand - 1) / plan.rowsPerBand;
  return plan;
}

Band BandAt(const BandPlan& plan, int32_t index, int32_t renderHeight, int32_t outputHeight) {
  Band band;
  band.firstRow = index * plan.rowsPerBand;
  band.rows = std::clamp(renderHeight - band.firstRow, 0, plan.rowsPerBand);
  band.outputTop = ScaledUp(band.firstRow, outputHeight, renderHeight);
  // The end is computed just as the next band's top is, so neighbours neither overlap nor leave a
  // gap. With 3 rows stretched to 10, row 1 starts at output row 4, since 3 * 3 / 10 is still 0.
  band.outputHeight = ScaledUp(band.firstRow + band.rows, outputHeight, renderHeight) - band.outputTop;
  return band;
}

FrameGrid LayOutFrames(const DocAnimationType& type, const PrintableArea& area, const PrinterPage& page,
                       PixelSize image, int32_t frameCount, int32_t textHeight) {
  const DocTypeLayout& layout = type.layout;
  FrameGrid grid;
  // At least 1, because the count is a divisor below.
  grid.perRow = std::clamp(static_cast<int32_t>(layout.layoutValueB), 1, 1000);
  grid.spacingX = static_cast<int32_t>(LengthToPixels(layout.firstLength, page.dpiX));
  grid.spacingY = static_cast<int32_t>(LengthToPixels(layout.secondLength, page.dpiY));
  // Gaps lie only between cells: 1000 pixels with 3 cells and gaps of 50 leave (1000 - 100) / 3 =
  // 300 each.
  grid.cellWidth = (area.width - (grid.perRow - 1) * grid.spacingX) / grid.perRow;
  if (Scaled(grid.cellWidth, image.height, image.width) > area.height) {
    grid.cellWidth = Scaled(image.width, area.height, image.height);
  }
  grid.cellHeight = Scaled(grid.cellWidth, image.height, image.width);
  // Too many cells or too wide gaps leave no width: cells become one pixel and the gaps share what
  // remains.
  if (grid.cellWidth < 1) {
    grid.cellWidth = 1;
    if (grid.perRow > 1) grid.spacingX = (area.width - grid.perRow) / (grid.perRow - 1);
  }
  grid.cellHeight = std::max(grid.cellHeight, 1);
  if (layout.layoutFlagA != 0) grid.spacingY += textHeight;

  // The gap below the last row counts too, as it may hold that row's caption: height 1000 with
  // cells of 300 and gaps of 50 gives 2 rows. At least one row keeps the paging moving.
  grid.rowsPerPage = std::max(1, area.height / std::max(1, grid.cellHeight + grid.spacingY));
  const int32_t rows = (std::max(frameCount, 1) + grid.perRow - 1) / grid.perRow;
  grid.rowsUsed = std::min(grid.rowsPerPage, rows);
  if (layout.firstOption != 0) {
    // Half of what cells and gaps leave over. The rows used are those of a full page or of the
    // whole document if shorter, so a short last page starts at the same height as the others.
    grid.offsetX = ((area.width - (grid.perRow - 1) * grid.spacingX) - grid.cellWidth * grid.perRow) / 2;
    grid.offsetY = ((area.height - (grid.rowsUsed - 1) * grid.spacingY) - grid.rowsUsed * grid.cellHeight) / 2;
  }
  return grid;
}

int32_t PageCount(const FrameGrid& grid, int32_t frameCount) {
  // 10 frames at 4 per row need 3 rows, and with 2 rows per page 2 pages.
  const int32_t rows = (std::max(frameCount, 1) + grid.perRow - 1) / grid.perRow;
  return (rows + grid.rowsPerPage - 1) / grid.rowsPerPage;
}
