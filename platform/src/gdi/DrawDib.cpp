// DrawDib: packed DIBs of either row order drawn, stretched when asked.
#include "core/HandleTable.h"
#include "gdi/DeviceContext.h"
#include "platform/video.h"

using namespace platform;

namespace {

class DrawDibObject : public PlatformObject {};

HandleTable& DrawDibTable() {
  static HandleTable table(0x00C00000u);
  return table;
}

// Where the rows of a packed DIB begin: after its header and colour table.
const uint8_t* PackedBits(const BITMAPINFOHEADER* header) {
  size_t colors = 0;
  if (header->biBitCount <= 8) colors = header->biClrUsed != 0 ? header->biClrUsed : (1u << header->biBitCount);
  size_t masks = header->biCompression == BI_BITFIELDS && header->biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
  return reinterpret_cast<const uint8_t*>(header) + header->biSize + masks + 4 * colors;
}

}  // namespace

HDRAWDIB DrawDibOpen() { return HDRAWDIB(DrawDibTable().Insert(std::make_shared<DrawDibObject>())); }

BOOL DrawDibClose(HDRAWDIB drawDib) { return DrawDibTable().Remove(drawDib.raw()) != nullptr ? TRUE : FALSE; }

// Source coordinates count from the top row as the image is seen, whatever
// the sign of its height; a destination size of -1 takes the source's.
BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int x, int y, int width, int height, BITMAPINFOHEADER* header, LPVOID bits,
                 int sourceX, int sourceY, int sourceWidth, int sourceHeight, UINT flags) {
  if (!DrawDibTable().Find(drawDib.raw()) || header == nullptr || header->biSize < sizeof(BITMAPINFOHEADER)) return FALSE;
  int imageHeight = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (sourceWidth < 0) sourceWidth = header->biWidth;
  if (sourceHeight < 0) sourceHeight = imageHeight;
  if (width < 0) width = sourceWidth;
  if (height < 0) height = sourceHeight;
  const void* rows = bits != nullptr ? bits : PackedBits(header);
  int fromY = header->biHeight < 0 ? sourceY : imageHeight - sourceY - sourceHeight;
  int previousMode = (flags & DDF_HALFTONE) ? SetStretchBltMode(dc, HALFTONE) : 0;
  int lines = StretchDIBits(dc, x, y, width, height, sourceX, fromY, sourceWidth, sourceHeight, rows,
                            reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
  if (previousMode != 0) SetStretchBltMode(dc, previousMode);
  return lines > 0 ? TRUE : FALSE;
}
