/*
 * Builds an image list by painting each icon onto a plain bitmap of one key colour and adding that
 * bitmap with the colour masked out. An icon that fails to load therefore becomes a fully clear
 * image, and the icons after it keep their indexes.
 */
#include "app/dialogs/common/IconImageList.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

// Icons are drawn over this colour, which the list then takes as clear.
constexpr COLORREF kClear = 0xFF00FF;

// Returns a bitmap the caller must delete, or null when none could be made.
HBITMAP IconOnClear(UINT iconId, int size) {
  const HICON icon = HICON(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(WORD(iconId)), IMAGE_ICON, size, size, 0).value);
  const HDC screen = GetDC(HWND{});
  const HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's context, since a new memory context holds a monochrome bitmap and would
  // yield another.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
  ReleaseDC(HWND{}, screen);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  const RECT all{0, 0, size, size};
  const HBRUSH clear = CreateSolidBrush(kClear);
  FillRect(dc, &all, clear);
  DeleteObject(clear);
  if (icon) DrawIconEx(dc, 0, 0, icon, size, size, 0, HBRUSH{}, DI_NORMAL);
  // The bitmap has to leave the context before the context is deleted and the image list reads it.
  SelectObject(dc, previous);
  DeleteDC(dc);
  if (icon) DestroyIcon(icon);
  return bitmap;
}

}  // namespace

HIMAGELIST MakeIconImageList(int size, std::span<const UINT> iconIds) {
  const HIMAGELIST list = ImageList_Create(size, size, ILC_MASK | ILC_COLOR32, static_cast<int>(iconIds.size()), 1);
  if (!list) return list;
  for (UINT id : iconIds) {
    const HBITMAP bitmap = IconOnClear(id, size);
    if (!bitmap) continue;
    ImageList_AddMasked(list, bitmap, kClear);
    // The list keeps its own copy of the image, so the bitmap can go at once.
    DeleteObject(bitmap);
  }
  return list;
}
