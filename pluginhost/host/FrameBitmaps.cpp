/*
 * Loads, lends and frees the bitmap handles this object owns; a handle from Get is good until the
 * next Load or Free.
 */
#include "pluginhost/host/FrameBitmaps.h"

#include "platform/gdi.h"
#include "platform/resources.h"

Status FrameBitmaps::Load(HINSTANCE module) {
  Free();
  for (int i = 0; i < kCount; ++i) {
    bitmaps_[i] = HBITMAP(LoadImageA(module, MAKEINTRESOURCEA(kIds[i]), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS).raw());
    // Bitmaps loaded before the failing one stay until Free.
    if (!bitmaps_[i]) return kStatusFailed;
  }
  return kStatusOk;
}

Status FrameBitmaps::Free() {
  for (HBITMAP& bitmap : bitmaps_) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = HBITMAP{};
  }
  return kStatusOk;
}

HBITMAP FrameBitmaps::Get(int index) const { return index >= 0 && index < kCount ? bitmaps_[index] : HBITMAP{}; }
