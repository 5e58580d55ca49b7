/*
 * Draws a bitmap or an animation's frames on the printer or, given a preview, into a rectangle of
 * another device context. Both paths measure on the printer and lay out in its pixels; OutputScale
 * then maps the result to the target, and DrawStretchedRows composes and copies the pixels.
 * Printing wraps this in a job of document and pages, which an error or a stop from the progress
 * reporter aborts once it has begun. A preview starts no job and shows one page at most.
 */
#include "app/printing/PrintPages.h"

#include <algorithm>
#include <vector>

#include "app/printing/FrameCaption.h"
#include "platform/gdi.h"
#include "views/render/FrameComposer.h"

namespace {

// Below this many pixels on a side the preview draws a black rectangle.
constexpr int32_t kTinyPreview = 7;

PrinterPage PageOf(HDC printer) {
  return PrinterPage{GetDeviceCaps(printer, LOGPIXELSX),      GetDeviceCaps(printer, LOGPIXELSY),
                     GetDeviceCaps(printer, PHYSICALWIDTH),   GetDeviceCaps(printer, PHYSICALHEIGHT),
                     GetDeviceCaps(printer, PHYSICALOFFSETX), GetDeviceCaps(printer, PHYSICALOFFSETY)};
}

PixelSize ImageSizeOf(const DocData& content) {
  return PixelSize{static_cast<int32_t>(content.Info().width), static_cast<int32_t>(content.Info().height)};
}

// Printer pixels to the output: the page itself, or the preview rectangle
// scaled to the printable area.
struct OutputScale {
  // The defaults leave printer pixels unchanged, which is what printing needs.
  double sx = 1;
  double sy = 1;
  int32_t originX = 0;
  int32_t originY = 0;

  int32_t X(int64_t v) const { return static_cast<int32_t>(static_cast<double>(v) * sx); }
  int32_t Y(int64_t v) const { return static_cast<int32_t>(static_cast<double>(v) * sy); }
};

OutputScale ScaleFor(const PrintableArea& area, const PrintPreviewArea* preview) {
  OutputScale scale;
  if (!preview) {
    scale.originX = area.originX;
    scale.originY = area.originY;
    return scale;
  }
  // Callers have already refused an area without width or height, so the divisions hold. An area
  // 4800 pixels wide in a rectangle of 240 gives a factor of 0.05.
  scale.sx = static_cast<double>(preview->rect.right - preview->rect.left) / area.width;
  scale.sy = static_cast<double>(preview->rect.bottom - preview->rect.top) / area.height;
  scale.originX = preview->rect.left;
  scale.originY = preview->rect.top;
  return scale;
}

// Without a reporter the work simply goes on; a status other than kStatusOk makes the caller stop
// and return it.
Status Report(ProgressReporter* progress, float fraction) {
  return progress ? progress->ReportProgress(fraction) : kStatusOk;
}

// Hands the status back so that a caller can drop the job and return in one statement.
Status Abort(HDC printer, Status status) {
  AbortDoc(printer);
  return status;
}

void DrawBlack(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) {
  const RECT rect{x, y, x + width, y + height};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// LineTo leaves out its end point, so the line covers x0 up to but not including x1. The old pen
// goes back because the device context belongs to the caller.
void DrawLine(HDC dc, int32_t x0, int32_t x1, int32_t y) {
  const HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, x0, y, nullptr);
  LineTo(dc, x1, y);
  SelectObject(dc, old);
}

// Output rows [outTop, outTop + outRows) of the frame rendered at `render`
// and stretched to place.w x place.h at place.x, place.y. Every output pixel
// takes the rendered pixel under its own position in the whole picture, so
// bands drawn one after another give the pixels of one draw.
struct Place {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

Status DrawStretchedRows(HDC dc, DocData& content, int64_t frame, PixelSize render, const Place& place,
                         int32_t outTop, int32_t outRows) {
  // Nothing to draw counts as success, and the divisions by the place's size below are kept from
  // zero.
  if (outRows <= 0 || place.width <= 0 || place.height <= 0 || render.width <= 0 || render.height <= 0) {
    return kStatusOk;
  }
  const auto sourceRow = [&](int64_t y) { return static_cast<int32_t>(y * render.height / place.height); };
  // Only the rendered rows these output rows need are composed: with 1000 rows stretched to 3000,
  // output rows 210 to 419 need rows 70 to 139.
  const int32_t first = sourceRow(outTop);
  const int32_t last = sourceRow(int64_t{outTop} + outRows - 1);
  ComposeRequest request;
  // The rectangle's bottom is exclusive, hence the added one.
  request.rect = RECT{0, first, render.width, last + 1};
  request.zoomedWidth = render.width;
  request.zoomedHeight = render.height;
  request.frame = frame;
  request.options = 0;
  ComposedImage image;
  if (const Status status = ComposeFrame(content, request, image)) return status;
  // The source column for each output column is the same in every row, so it is worked out once.
  std::vector<int32_t> columns(static_cast<size_t>(place.width));
  for (int32_t x = 0; x < place.width; ++x) {
    columns[static_cast<size_t>(x)] = static_cast<int32_t>(int64_t{x} * render.width / place.width);
  }
  std::vector<uint32_t> rows(static_cast<size_t>(place.width) * static_cast<size_t>(outRows));
  for (int32_t r = 0; r < outRows; ++r) {
    // Rows are counted from the top of the whole picture, not of this band, both in the mapping
    // and in the composed image.
    const int32_t y = sourceRow(int64_t{outTop} + r);
    uint32_t* row = rows.data() + static_cast<size_t>(r) * static_cast<size_t>(place.width);
    for (int32_t x = 0; x < place.width; ++x) row[x] = image.At(columns[static_cast<size_t>(x)], y);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = place.width;
  // A negative height marks the rows as stored top down, the order in which they were filled. At
  // 32 bits a pixel they need no padding.
  info.bmiHeader.biHeight = -outRows;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // The pixels already have their final size, so they are copied one to one and the driver has
  // nothing to stretch.
  const int drawn = SetDIBitsToDevice(dc, place.x, place.y + outTop, static_cast<DWORD>(place.width),
                                      static_cast<DWORD>(outRows), 0, 0, 0, static_cast<UINT>(outRows), rows.data(),
                                      &info, DIB_RGB_COLORS);
  // The call returns the number of rows it set; fewer than asked for is a failure.
  return drawn == outRows ? kStatusOk : kStatusFailed;
}

Status StartPrinting(HDC printer, const String& title) {
  DOCINFOA info{};
  info.cbSize = sizeof(info);
  info.lpszDocName = title.c_str();
  // A failed start is aborted here, so callers just return the status.
  if (StartDocA(printer, &info) <= 0) return Abort(printer, kStatusFailed);
  if (StartPage(printer) <= 0) return Abort(printer, kStatusFailed);
  return kStatusOk;
}

}  // namespace

Status PrintBitmap(HDC printer, const String& title, DocData& content, const DocBitmapType& type,
                   const PageMargins& margins, const PrintPreviewArea* preview, ProgressReporter* progress) {
  if (!printer) return kStatusFailed;
  const HDC out = preview ? preview->dc : printer;
  SIZE titleSize{};
  // Title and page are measured on the printer even for a preview, so that the sample's layout
  // matches the print.
  if (!GetTextExtentPoint32A(printer, title.c_str(), title.GetLength(), &titleSize)) return kStatusFailed;
  const DocTypeLayout& layout = type.layout;
  const int32_t titleHeight = type.printTitle ? titleSize.cy : 0;
  const PrinterPage page = PageOf(printer);
  const PrintableArea area = MeasurePrintableArea(page, margins, titleHeight);
  if (area.width <= 0 || area.height <= 0) return kStatusFailed;
  const OutputScale scale = ScaleFor(area, preview);
  const PixelSize image = ImageSizeOf(content);
  const PixelSize printed = BitmapOutputSize(type, area, page, image);
  // In a preview the output is already scaled down, so the image is rendered at sample size: 4000
  // printed rows at 0.05 become 200.
  const PixelSize output{scale.X(printed.width), scale.Y(printed.height)};
  const PixelSize render = RenderSize(output, image);
  const int32_t width = scale.X(area.width);
  const int32_t height = scale.Y(area.height);
  // The picture starts below the title line; without a title the height is 0.
  Place place{scale.originX, scale.originY + scale.Y(titleHeight), output.width, output.height};
  // Centred in the area left under the title. A specified size larger than the area gives a
  // negative shift, so it overhangs both sides equally.
  if (layout.firstOption) {
    place.x += (width - output.width) / 2;
    place.y += (height - output.height) / 2;
  }
  // No job has begun yet, so a stop here needs no abort.
  if (const Status status = Report(progress, 0.25f)) return status;

  if (preview) {
    if (output.width < kTinyPreview || output.height < kTinyPreview) {
      // At least one pixel is drawn, even when scaling has cut a side to zero.
      DrawBlack(out, place.x, place.y, std::max(output.width, 1), std::max(output.height, 1));
    } else if (const Status status = DrawStretchedRows(out, content, 0, render, place, 0, output.height)) {
      return status;
    }
    // A line half the area's width stands for the title, at mid-height of its strip: from a
    // quarter to three quarters when centred, else from the left edge.
    if (type.printTitle) {
      const int32_t y = scale.originY + scale.Y(titleHeight) / 2;
      if (layout.firstOption) {
        DrawLine(out, scale.originX + width / 4, scale.originX + width * 3 / 4, y);
      } else {
        DrawLine(out, scale.originX, scale.originX + width / 2, y);
      }
    }
    return kStatusOk;
  }

  if (const Status status = StartPrinting(printer, title)) return status;
  // Without bands the whole output is held in one buffer: 4800 x 6000 pixels take 115,200,000
  // bytes, where a band of 210 rows takes 4,032,000.
  if (!layout.secondOption) {
    if (DrawStretchedRows(printer, content, 0, render, place, 0, output.height)) return Abort(printer, kStatusFailed);
  } else {
    // The plan uses the same two heights as the row mapping in DrawStretchedRows; otherwise bands
    // would not begin on a new rendered row.
    const BandPlan plan = PlanBands(render.height, output.height);
    for (int32_t i = 0; i < plan.bandCount; ++i) {
      const Band band = BandAt(plan, i, render.height, output.height);
      if (DrawStretchedRows(printer, content, 0, render, place, band.outputTop, band.outputHeight)) {
        return Abort(printer, kStatusFailed);
      }
      // The bands share the progress from 0.25 to 0.75: after 3 of 15 it stands at 0.35.
      const float done = 0.25f + 0.5f * static_cast<float>(i + 1) / static_cast<float>(plan.bandCount);
      if (const Status status = Report(progress, done)) return Abort(printer, status);
    }
  }
  if (type.printTitle) {
    RECT line{scale.originX, scale.originY, scale.originX + width, scale.originY + titleHeight};
    // DT_NOPREFIX prints an ampersand in the title as it is, where DrawTextA would otherwise
    // underline the next character.
    const bool written = layout.firstOption
                             ? DrawTextA(printer, title.c_str(), title.GetLength(), &line,
                                         DT_CENTER | DT_SINGLELINE | DT_NOPREFIX) != 0
                             : TextOutA(printer, scale.originX, scale.originY, title.c_str(), title.GetLength()) != 0;
    if (!written) return Abort(printer, kStatusFailed);
  }
  if (const Status status = Report(progress, 0.75f)) return Abort(printer, status);
  if (EndPage(printer) <= 0) return Abort(printer, kStatusFailed);
  if (const Status status = Report(progress, 0.9f)) return Abort(printer, status);
  return EndDoc(printer) > 0 ? kStatusOk : Abort(printer, kStatusFailed);
}

Status PrintAnimation(HDC printer, const String& title, DocData& content, const DocAnimationType& type,
                      const PageMargins& margins, const PrintPreviewArea* preview, ProgressReporter* progress) {
  if (!printer) return kStatusFailed;
  const HDC out = preview ? preview->dc : printer;
  TEXTMETRICA metrics{};
  if (!GetTextMetricsA(printer, &metrics)) return kStatusFailed;
  const int32_t textHeight = metrics.tmHeight;
  const PrinterPage page = PageOf(printer);
  const PrintableArea area = MeasurePrintableArea(page, margins, textHeight);
  if (area.width <= 0 || area.height <= 0) return kStatusFailed;
  const int32_t frameCount = static_cast<int32_t>(content.FrameCount());
  // LayOutFrames requires at least one frame.
  if (frameCount <= 0) return kStatusFailed;
  const OutputScale scale = ScaleFor(area, preview);
  const PixelSize image = ImageSizeOf(content);
  // The grid is laid out in printer pixels and scaled afterwards, so a preview has as many frames
  // per row and rows per page as the print.
  const FrameGrid grid = LayOutFrames(type, area, page, image, frameCount, textHeight);
  // A cell scaled to nothing still gets one pixel, so that it can be seen and its render size is
  // not empty.
  const int32_t cellWidth = std::max(1, scale.X(grid.cellWidth));
  const int32_t cellHeight = std::max(1, scale.Y(grid.cellHeight));
  // One fixed step for every cell keeps the distances even, where scaling each position by itself
  // could vary them by a pixel.
  const int32_t stepX = cellWidth + scale.X(grid.spacingX);
  const int32_t stepY = cellHeight + scale.Y(grid.spacingY);
  const int32_t textRows = scale.Y(textHeight);
  const PixelSize render = RenderSize(PixelSize{cellWidth, cellHeight}, image);
  const bool captions = type.layout.layoutFlagA != 0;
  const int32_t left = scale.originX + scale.X(grid.offsetX);
  const int32_t top = scale.originY + scale.Y(grid.offsetY);

  if (!preview) {
    if (const Status status = StartPrinting(printer, title)) return status;
  }
  int32_t row = 0;
  // The row number counts within the current page, while first runs through the whole document.
  for (int32_t first = 0; first < frameCount; first += grid.perRow, ++row) {
    if (const Status status = Report(progress, static_cast<float>(first) / static_cast<float>(frameCount))) {
      return preview ? status : Abort(printer, status);
    }
    // The page turns only when another row follows, so a full last page leaves no blank one: 8
    // frames at 4 per row and 2 rows per page end the loop without a turn.
    if (row == grid.rowsPerPage) {
      if (preview) break;
      if (EndPage(printer) <= 0 || StartPage(printer) <= 0) return Abort(printer, kStatusFailed);
      row = 0;
      // Reported again after the page turn, so that a stop asked for meanwhile takes effect before
      // anything is drawn on the new page.
      if (const Status status = Report(progress, static_cast<float>(first) / static_cast<float>(frameCount))) {
        return Abort(printer, status);
      }
    }
    const int32_t y = top + row * stepY;
    // The last row may hold fewer frames than the others.
    for (int32_t n = first; n < std::min(frameCount, first + grid.perRow); ++n) {
      const Place cell{left + (n - first) * stepX, y, cellWidth, cellHeight};
      // Only a preview replaces tiny cells with black; printing draws them at any size.
      if (preview && (cellWidth < kTinyPreview || cellHeight < kTinyPreview)) {
        DrawBlack(out, cell.x, cell.y, cellWidth, cellHeight);
      } else if (DrawStretchedRows(out, content, n, render, cell, 0, cellHeight)) {
        return preview ? kStatusFailed : Abort(printer, kStatusFailed);
      }
      if (!captions) continue;
      if (preview) {
        // A line through the middle of the caption strip stands for the text.
        DrawLine(out, cell.x, cell.x + cellWidth, cell.y + cellHeight + textRows / 2);
        continue;
      }
      String caption;
      FrameCaption(content, n, caption);
      // The caption is clipped to its cell's width, so a long one cannot run into the next
      // frame's.
      const RECT clip{cell.x, cell.y + cellHeight, cell.x + cellWidth, cell.y + cellHeight + textHeight};
      if (!ExtTextOutA(printer, cell.x, clip.top, ETO_CLIPPED, &clip, caption.c_str(),
                       static_cast<UINT>(caption.GetLength()), nullptr)) {
        return Abort(printer, kStatusFailed);
      }
    }
  }
  // No job was started for a preview, so there is none to end.
  if (preview) return kStatusOk;
  // The last page is still open here, since the loop ends pages only to begin another.
  if (EndPage(printer) <= 0) return Abort(printer, kStatusFailed);
  if (const Status status = Report(progress, 1.0f)) return Abort(printer, status);
  return EndDoc(printer) > 0 ? kStatusOk : Abort(printer, kStatusFailed);
}
