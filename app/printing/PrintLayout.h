// Where a document goes on the printed page: the printable area inside the
// margins, the size of a printed bitmap, the bands of banded printing and
// the grid of an animation's frames. Plain arithmetic on device pixels, so
// printing and the page-setup preview place things alike.
#pragma once

#include <cstdint>

#include "views/documents/DocKinds.h"

// What a printer device context reports about its page.
struct PrinterPage {
  int32_t dpiX = 0;
  int32_t dpiY = 0;
  int32_t physicalWidth = 0;
  int32_t physicalHeight = 0;
  int32_t offsetX = 0;  // the unprintable edge at the left and top
  int32_t offsetY = 0;
};

// Margins in thousandths of an inch.
struct PageMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct PrintableArea {
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The area inside the margins less a title line of titleHeight pixels; its
// origin is the top-left margin in the printer's printable coordinates, and
// the title line sits there, above the area's content.
PrintableArea MeasurePrintableArea(const PrinterPage& page, const PageMargins& margins, int32_t titleHeight);

// Device pixels of a length in nanometres at a resolution.
int64_t LengthToPixels(int64_t nanometres, int32_t dpi);

struct PixelSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The printed size of a bitmap of the image size: fitted to the area (the
// image's proportions kept when asked) or as specified in nanometres.
PixelSize BitmapOutputSize(const DocBitmapType& type, const PrintableArea& area, const PrinterPage& page,
                           PixelSize image);

// The size the image is rendered at before it is stretched to the output:
// the output size when it is lower than the image, else the image's own.
PixelSize RenderSize(PixelSize output, PixelSize image);

// Banded printing renders k image rows for every band of 210 output rows.
// k is at least 1, so enlargements above 210 times still make progress; each
// band's output rows are exactly those whose stretched source row lies in the
// band, so the last, shorter band is scaled like the others and the bands
// join without a seam.
constexpr int32_t kBandOutputRows = 210;
struct BandPlan {
  int32_t rowsPerBand = 1;
  int32_t bandCount = 0;
};
BandPlan PlanBands(int32_t renderHeight, int32_t outputHeight);
struct Band {
  int32_t firstRow = 0;  // rendered rows
  int32_t rows = 0;
  int32_t outputTop = 0;  // from the top of the printed image
  int32_t outputHeight = 0;
};
Band BandAt(const BandPlan& plan, int32_t index, int32_t renderHeight, int32_t outputHeight);

// An animation's frames in rows of cells.
struct FrameGrid {
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  int32_t spacingX = 0;
  int32_t spacingY = 0;  // with room for the caption when there is one
  int32_t perRow = 1;
  int32_t rowsPerPage = 1;
  int32_t rowsUsed = 1;
  // Where the grid starts inside the area, centred or not.
  int32_t offsetX = 0;
  int32_t offsetY = 0;
};
// frameCount > 0; textHeight is one line of the caption font.
FrameGrid LayOutFrames(const DocAnimationType& type, const PrintableArea& area, const PrinterPage& page,
                       PixelSize image, int32_t frameCount, int32_t textHeight);
int32_t PageCount(const FrameGrid& grid, int32_t frameCount);
