/*
 * Reads the image under a rectangle for the filters and sorts the outcomes into filled, nothing to
 * change, and failed. ReadSource sizes the buffer and passes it to ReadInto, which asks for the
 * canvas size before it issues the read.
 */
#include "plugins/colorfilters/SourceRead.h"

namespace {

bool MissesCanvas(IDrawSurface* surface, const RECT& rect) {
  uint32_t info[3] = {};
  // A surface that can't tell its size doesn't count as missed; ReadBlock then decides.
  if (FAILED(surface->GetCanvasInfo(info))) return false;
  return MissesImage(rect, info[1], info[2]);
}

}  // namespace

bool MissesImage(const RECT& rect, int64_t width, int64_t height) {
  // Right and bottom are exclusive: a rectangle from -5 to 0 touches no column, and one starting
  // at width lies just outside.
  return rect.right <= 0 || rect.bottom <= 0 || int64_t{rect.left} >= width || int64_t{rect.top} >= height;
}

HRESULT ReadInto(IDrawSurface* surface, const RECT& rect, int32_t kind, void* pixels) {
  if (surface == nullptr) return E_INVALIDARG;
  if (RectWidth(rect) <= 0 || RectHeight(rect) <= 0) return S_OK;
  if (MissesCanvas(surface, rect)) return S_FALSE;
  FilterBlock source;
  source.area = rect;
  source.kind = kind;
  source.pixels = pixels;
  const HRESULT read = surface->ReadBlock(&source);
  if (FAILED(read)) return read;
  return read == kReadMissesCell ? S_FALSE : S_OK;
}

HRESULT ReadSource(IDrawSurface* surface, const RECT& rect, int32_t kind, PixelBuffer& buffer) {
  if (surface == nullptr) return E_INVALIDARG;
  if (!buffer.Allocate(RectWidth(rect), RectHeight(rect), kind == kBlockPixels64 ? 8 : 4)) return E_OUTOFMEMORY;
  return ReadInto(surface, rect, kind, buffer.bytes());
}

bool CanvasSize(IDrawSurface* surface, int32_t* width, int32_t* height) {
  uint32_t info[3] = {};
  if (FAILED(surface->GetCanvasInfo(info))) return false;
  *width = static_cast<int32_t>(info[1]);
  *height = static_cast<int32_t>(info[2]);
  return *width > 0 && *height > 0;
}
