// Creating, selecting, describing and deleting GDI objects and memory DCs.
#include <cstring>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/DeviceContext.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"
#include "gdi/RegionObject.h"
#include "gdi/StockObjects.h"

using namespace platform;

// Creates bitmaps, pens, brushes and memory DCs, and selects, describes and deletes the objects
// behind GDI handles. New objects enter the shared table through InsertGdiObject, and later calls
// find them again by handle. SelectObject stores both the shared pointer and the handle in the
// DC's state, so the DC co-owns what it draws with. Failures come back as an empty handle, 0 or
// FALSE, with nothing thrown here on purpose.
HDC CreateCompatibleDC(HDC) { return DeviceContext::CreateMemory(); }

BOOL DeleteDC(HDC dc) { return DeviceContext::Release(dc) ? TRUE : FALSE; }

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto context = DeviceContext::Find(dc);
  if (!context || width < 0 || height < 0) return HBITMAP();
  // An empty size is no error: it yields a 1 by 1 monochrome bitmap, while negative sizes fail
  // above.
  if (width == 0 || height == 0) return HBITMAP(InsertGdiObject(Bitmap::CreateDevice(1, 1, 1, nullptr)));
  // The depth follows what the DC draws on, so a bitmap made for a monochrome target has 1 bit per
  // pixel.
  int bits = context->TargetIsMonochrome() ? 1 : 32;
  auto bitmap = Bitmap::CreateDevice(width, height, bits, nullptr);
  return bitmap ? HBITMAP(InsertGdiObject(std::move(bitmap))) : HBITMAP();
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || width < 0 || height < 0) return HBITMAP();
  if (width == 0 || height == 0) return HBITMAP(InsertGdiObject(Bitmap::CreateDevice(1, 1, 1, nullptr)));
  auto bitmap = Bitmap::CreateDevice(width, height, static_cast<int>(bitsPerPixel), bits);
  return bitmap ? HBITMAP(InsertGdiObject(std::move(bitmap))) : HBITMAP();
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before the first check, so a failed call leaves no stale pointer with the caller.
  if (bits != nullptr) *bits = nullptr;
  // Sections over file mappings are not offered by this layer.
  if (section) return HBITMAP();
  auto bitmap = Bitmap::CreateSection(info, usage);
  if (!bitmap) return HBITMAP();
  // Must come before the move below, which empties the local pointer. The address leads into the
  // bitmap's own storage and ends with it.
  if (bits != nullptr) *bits = bitmap->Bits();
  return HBITMAP(InsertGdiObject(std::move(bitmap)));
}

LONG GetBitmapBits(HBITMAP handle, LONG count, LPVOID bits) {
  auto bitmap = FindGdiObject<Bitmap>(handle);
  if (!bitmap || count < 0) return 0;
  // The caller gets rows in the device layout, whose length can differ from the bitmap's own,
  // hence the copy row by row.
  DibFormat device = DibFormat::Device(bitmap->Width(), bitmap->Height(), bitmap->BitsPerPixel());
  const DibFormat& own = bitmap->Format();
  size_t total = device.ImageBytes();
  if (bits == nullptr) return static_cast<LONG>(total);
  size_t wanted = static_cast<size_t>(count) < total ? static_cast<size_t>(count) : total;
  auto* out = static_cast<uint8_t*>(bits);
  size_t done = 0;
  for (int32_t y = 0; y < bitmap->Height() && done < wanted; ++y) {
    // The last row may be partial: rows of 8 bytes and a count of 20 copy 8, 8 and 4.
    size_t n = device.RowBytes() < wanted - done ? device.RowBytes() : wanted - done;
    size_t available = own.RowBytes() < n ? own.RowBytes() : n;
    std::memcpy(out + done, bitmap->Bits() + own.RowOffset(y), available);
    // Where the stored row is shorter than the device row, the rest is zeroed so the caller's old
    // bytes do not show through.
    if (available < n) std::memset(out + done + available, 0, n - available);
    done += n;
  }
  return static_cast<LONG>(done);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL && style != PS_INSIDEFRAME)
    return HPEN();
  // A negative width counts as 0, and the colour loses its top byte.
  return HPEN(InsertGdiObject(std::make_shared<Pen>(style, width < 0 ? 0 : width, color & 0x00FFFFFFu)));
}

HBRUSH CreateSolidBrush(COLORREF color) { return HBRUSH(InsertGdiObject(Brush::Solid(color))); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  auto brush = Brush::Hatched(hatch, color);
  return brush ? HBRUSH(InsertGdiObject(std::move(brush))) : HBRUSH();
}

HBRUSH CreatePatternBrush(HBITMAP handle) {
  auto bitmap = FindGdiObject<Bitmap>(handle);
  if (!bitmap) return HBRUSH();
  bitmap->Load();
  const Surface& pixels = bitmap->Pixels();
  // The brush gets its own copy of the pixels, so deleting or redrawing the bitmap later does not
  // change it.
  std::vector<uint32_t> pattern(static_cast<size_t>(pixels.Width()) * pixels.Height());
  for (int32_t y = 0; y < pixels.Height(); ++y)
    std::memcpy(&pattern[static_cast<size_t>(y) * pixels.Width()], pixels.Row(y), 4 * static_cast<size_t>(pixels.Width()));
  auto brush = Brush::Pattern(pixels.Width(), pixels.Height(), std::move(pattern), bitmap->IsMonochrome());
  return brush ? HBRUSH(InsertGdiObject(std::move(brush))) : HBRUSH();
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
  if (logBrush == nullptr) return HBRUSH();
  switch (logBrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL: return HBRUSH(StockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
    // lbHatch has two meanings: a hatch style for BS_HATCHED and the value of a bitmap handle
    // here.
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(static_cast<uint32_t>(logBrush->lbHatch)));
    default: return HBRUSH();
  }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  auto context = DeviceContext::Find(dc);
  auto object = FindGdiObject<GdiObject>(handle);
  if (!context || !object) return HGDIOBJ();
  DcState& state = context->state;
  // Type picks the static cast, which is unchecked, so each class must answer the constant that
  // belongs to it. The old handle is returned for the caller to select back later.
  switch (object->Type()) {
    case OBJ_PEN: {
      HGDIOBJ previous = state.penHandle;
      state.pen = std::static_pointer_cast<Pen>(object);
      state.penHandle = HPEN(handle);
      return previous;
    }
    case OBJ_BRUSH: {
      HGDIOBJ previous = state.brushHandle;
      state.brush = std::static_pointer_cast<Brush>(object);
      state.brushHandle = HBRUSH(handle);
      return previous;
    }
    case OBJ_FONT: {
      HGDIOBJ previous = state.fontHandle;
      state.font = std::static_pointer_cast<Font>(object);
      state.fontHandle = HFONT(handle);
      return previous;
    }
    case OBJ_BITMAP: {
      // Bitmaps go into memory DCs only; for others the call fails and the state stays as it was.
      if (!context->IsMemory()) return HGDIOBJ();
      HGDIOBJ previous = state.bitmapHandle;
      state.bitmap = std::static_pointer_cast<Bitmap>(object);
      state.bitmapHandle = HBITMAP(handle);
      // A new bitmap drops the clip region chosen for the old one.
      state.hasClip = false;
      state.clip = Region();
      return previous;
    }
    case OBJ_REGION:
      // Regions return the result code of SelectClipRgn dressed as a handle, not a previous object
      // to restore.
      return HGDIOBJ(static_cast<uint32_t>(SelectClipRgn(dc, HRGN(handle))));
    default:
      return HGDIOBJ();
  }
}

BOOL DeleteObject(HGDIOBJ handle) {
  auto object = FindGdiObject<GdiObject>(handle);
  if (!object) return FALSE;
  // Reports success but leaves the object in the table, so its handle keeps working.
  if (object->stock) return TRUE;
  // A DC still holding the object keeps it alive until it lets go.
  GdiObjectTable().Remove(handle.raw());
  return TRUE;
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = FindGdiObject<GdiObject>(handle);
  // A null buffer asks for the size needed, so size matters only when there is a buffer.
  if (!object || (buffer != nullptr && size <= 0)) return 0;
  return object->Describe(size, buffer);
}

DWORD GetObjectType(HGDIOBJ handle) {
  auto object = FindGdiObject<GdiObject>(handle);
  if (object) return object->Type();
  // DCs live in a table of their own, so the raw value is looked up there once the object table
  // has no match.
  auto context = DeviceContext::Find(HDC(handle.raw()));
  if (context) return context->IsMemory() ? OBJ_MEMDC : OBJ_DC;
  return 0;
}

// Answers the handle stored at selection; if the object was deleted meanwhile, that handle is no
// longer in the table though the DC still holds the object.
HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  auto context = DeviceContext::Find(dc);
  if (!context) return HGDIOBJ();
  switch (type) {
    case OBJ_PEN: return context->state.penHandle;
    case OBJ_BRUSH: return context->state.brushHandle;
    case OBJ_FONT: return context->state.fontHandle;
    case OBJ_BITMAP: return context->state.bitmapHandle;
    default: return HGDIOBJ();
  }
}
