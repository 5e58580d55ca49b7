// LoadBitmapA and the bitmap part of LoadImageA.
#include "platform/errors.h"
#include "platform/kernel.h"
#include "resource/BitmapResource.h"
#include "resource/PackedDib.h"
#include "resource/ResourceDirectory.h"

namespace platform {

namespace {
// The greys of button faces in bitmaps stand for the current 3D colours.
struct ThreeDColor {
  COLORREF grey;
  int sysColor;
};
constexpr ThreeDColor kThreeDColors[] = {
    {RGB(128, 128, 128), COLOR_3DSHADOW},
    {RGB(192, 192, 192), COLOR_3DFACE},
    {RGB(223, 223, 223), COLOR_3DLIGHT},
};

// Rewrites the colour table held in the DIB, not the pixels. A DIB with ColorCount 0 is left
// unchanged.
void Map3DColors(PackedDib* dib) {
  for (int i = 0; i < dib->ColorCount(); ++i) {
    RGBQUAD& color = dib->Colors()[i];
    // Taken once before the replacements, so a system colour that equals another grey in the list
    // is not mapped a second time.
    COLORREF value = RGB(color.rgbRed, color.rgbGreen, color.rgbBlue);
    for (const ThreeDColor& mapping : kThreeDColors) {
      if (value != mapping.grey) continue;
      COLORREF now = GetSysColor(mapping.sysColor);
      color = RGBQUAD{GetBValue(now), GetGValue(now), GetRValue(now), 0};
    }
  }
}
}  // namespace

HBITMAP LoadBitmapResource(HMODULE module, LPCSTR name, int cx, int cy, UINT flags) {
  const PlatformResource* resource = ResourceDirectory::Find(module, name, RT_BITMAP);
  PackedDib dib;
  if (resource == nullptr || !dib.Parse(resource->data, resource->size)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Has to come before Create, which draws through the colour table changed here.
  if (flags & LR_LOADMAP3DCOLORS) Map3DColors(&dib);
  return dib.Create(cx, cy, (flags & LR_CREATEDIBSECTION) != 0);
}

}  // namespace platform

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  // The zero sizes keep the bitmap's own, and without LR_CREATEDIBSECTION the result is a 32-bit
  // device bitmap.
  return platform::LoadBitmapResource(instance, name, 0, 0, LR_DEFAULTCOLOR);
}
