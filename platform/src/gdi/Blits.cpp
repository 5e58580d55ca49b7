// PatBlt, BitBlt and StretchBlt between DCs.
#include "gdi/Bitmap.h"
#include "gdi/Blitter.h"

using namespace platform;

namespace {

// Takes the destination in DC coordinates and the source in source DC coordinates. Operations that
// ignore the source return early, so an invalid source DC does not make them fail.
BOOL BlitBetween(HDC dc, BlitRect destination, HDC sourceDc, BlitRect from, DWORD rop) {
  auto context = DeviceContext::Find(dc);
  if (!context) return FALSE;
  if (!RopUsesSource(rop)) {
    DrawTarget target(*context, true);
    if (!target.Ok()) return FALSE;
    Blit(target, destination, nullptr, from, rop);
    return TRUE;
  }
  auto sourceContext = DeviceContext::Find(sourceDc);
  if (!sourceContext) return FALSE;
  Surface* sourceSurface = sourceContext->Target();
  if (sourceSurface == nullptr) return FALSE;
  Bitmap* sourceBitmap = sourceContext->TargetBitmap();
  // Refreshes the 32-bit copy from the bitmap's own bits; without it the blit would read whatever
  // the surface last held.
  if (sourceBitmap != nullptr) sourceBitmap->Load();
  DrawTarget target(*context, true);
  if (!target.Ok()) return FALSE;
  bool same = sourceSurface == &target.Pixels();
  BlitSource source = SurfaceSource(*sourceSurface, sourceContext->TargetIsMonochrome(), same);
  source.backgroundPixel = PixelFromColor(sourceContext->state.backgroundColor);
  POINT so = sourceContext->Origin();
  // Blit expects source positions in surface pixels, so the source origin is added here. The
  // destination is left alone because Blit adds the target's origin itself.
  from.x += so.x;
  from.y += so.y;
  Blit(target, destination, &source, from, rop);
  return TRUE;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  // There is no source DC to read from, so operations that need one are refused.
  if (RopUsesSource(rop)) return FALSE;
  return BlitBetween(dc, BlitRect{x, y, width, height}, HDC(), BlitRect{0, 0, 0, 0}, rop);
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  // Both rectangles get the same size, so Blit sees no stretching.
  return BlitBetween(dc, BlitRect{x, y, width, height}, source, BlitRect{sourceX, sourceY, width, height}, rop);
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
  return BlitBetween(dc, BlitRect{x, y, width, height}, source, BlitRect{sourceX, sourceY, sourceWidth, sourceHeight},
                     rop);
}
