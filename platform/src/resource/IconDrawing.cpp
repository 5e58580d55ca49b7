// DrawIconEx/DrawIcon: the mask ANDed onto the destination, then the image
// XORed, each through a 32-bit section so any destination takes them.
#include <cstring>

#include "platform/gdi.h"
#include "resource/Icon.h"

using platform::Icon;

namespace {
// A top-down 32-bit section holding one pixel per entry of the icon.
HBITMAP Section(const Icon& icon, bool mask, HDC* dc) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), icon.width, -icon.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return section;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (size_t i = 0; i < icon.colors.size(); ++i) {
    COLORREF color = mask ? (icon.transparent[i] ? RGB(255, 255, 255) : RGB(0, 0, 0)) : icon.colors[i];
    pixels[i] = (static_cast<uint32_t>(GetRValue(color)) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  }
  *dc = CreateCompatibleDC(nullptr);
  SelectObject(*dc, section);
  return section;
}

bool Blit(HDC target, int x, int y, int width, int height, const Icon& icon, bool mask, DWORD rop) {
  HDC source;
  HBITMAP section = Section(icon, mask, &source);
  if (!section) return false;
  BOOL drawn = StretchBlt(target, x, y, width, height, source, 0, 0, icon.width, icon.height, rop);
  DeleteDC(source);
  DeleteObject(section);
  return drawn != FALSE;
}
}  // namespace

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH, UINT flags) {
  std::shared_ptr<Icon> icon = Icon::Find(handle);
  if (icon == nullptr || (flags & DI_NORMAL) == 0) return FALSE;
  if (width == 0) width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->cursor ? SM_CXCURSOR : SM_CXICON) : icon->width;
  if (height == 0) {
    height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->cursor ? SM_CYCURSOR : SM_CYICON) : icon->height;
  }
  // One part alone is copied as it is; both together make the transparency.
  bool both = (flags & DI_NORMAL) == DI_NORMAL;
  if (flags & DI_MASK) {
    if (!Blit(dc, x, y, width, height, *icon, true, both ? SRCAND : SRCCOPY)) return FALSE;
  }
  if (flags & DI_IMAGE) {
    if (!Blit(dc, x, y, width, height, *icon, false, both ? SRCINVERT : SRCCOPY)) return FALSE;
  }
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }
