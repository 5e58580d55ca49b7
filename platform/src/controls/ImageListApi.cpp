/*
 * Gives image lists a handle-based C interface. Each call on a list turns its handle into a shared
 * pointer, forwards to the object and turns the result into BOOL, -1 or 0. The three draw calls
 * narrow down to ImageList_DrawIndirect, and the drag calls work on one shared DragImage rather
 * than on a list.
 */
#include "controls/DragImage.h"
#include "controls/ImageList.h"

using platform::ImageList;

namespace {

// Made on first use and never deleted, so the table outlasts static destructors that may still use
// a handle.
platform::HandleTable& ImageLists() {
  static auto* table = new platform::HandleTable(0x01000000u);
  return *table;
}

// The shared pointer keeps the list alive until the calling function returns, even if its handle
// is removed meanwhile.
std::shared_ptr<ImageList> Find(HIMAGELIST list) { return ImageLists().FindAs<ImageList>(list.raw()); }

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  auto list = ImageList::Create(cx, cy, flags, initial, grow);
  return list != nullptr ? HIMAGELIST(ImageLists().Insert(list)) : HIMAGELIST();
}

// Drops only the table's reference; a call still holding the list finishes with it.
BOOL ImageList_Destroy(HIMAGELIST list) { return ImageLists().Remove(list.raw()) != nullptr ? TRUE : FALSE; }

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  auto found = Find(list);
  return found != nullptr ? found->Add(image, mask) : -1;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
  auto found = Find(list);
  return found != nullptr ? found->AddMasked(image, maskColor) : -1;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  auto found = Find(list);
  return found != nullptr && found->Remove(index) ? TRUE : FALSE;
}

// A bad handle gives 0, the same as an empty list.
int ImageList_GetImageCount(HIMAGELIST list) {
  auto found = Find(list);
  return found != nullptr ? found->Count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  auto found = Find(list);
  if (found == nullptr || cx == nullptr || cy == nullptr) return FALSE;
  SIZE size = found->ImageSize();
  *cx = size.cx;
  *cy = size.cy;
  return TRUE;
}

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* params) {
  // The size must match exactly, so callers have to fill in cbSize.
  if (params == nullptr || params->cbSize != sizeof(IMAGELISTDRAWPARAMS)) return FALSE;
  auto found = Find(params->himl);
  return found != nullptr && found->Draw(*params) ? TRUE : FALSE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style) {
  IMAGELISTDRAWPARAMS params{};
  params.cbSize = sizeof params;
  params.himl = list;
  params.i = index;
  params.hdcDst = dc;
  params.x = x;
  params.y = y;
  params.cx = dx;
  params.cy = dy;
  params.rgbBk = background;
  params.rgbFg = foreground;
  params.fStyle = style;
  params.dwRop = SRCCOPY;
  return ImageList_DrawIndirect(&params);
}

// Zero sizes stand for the whole image, and CLR_DEFAULT ends as no background fill in
// ImageList::Draw.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

// Drags a one-image copy, so the source list may change or be destroyed during the drag.
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotspotX, int hotspotY) {
  auto found = Find(list);
  auto image = found != nullptr ? found->Copy(index) : nullptr;
  return image != nullptr && platform::DragImage::Instance().Begin(image, POINT{hotspotX, hotspotY}) ? TRUE : FALSE;
}

BOOL ImageList_DragEnter(HWND window, int x, int y) {
  return platform::DragImage::Instance().Enter(window, POINT{x, y}) ? TRUE : FALSE;
}

BOOL ImageList_DragMove(int x, int y) { return platform::DragImage::Instance().Move(POINT{x, y}) ? TRUE : FALSE; }

BOOL ImageList_DragShowNolock(BOOL show) { return platform::DragImage::Instance().Show(show != FALSE) ? TRUE : FALSE; }

// The window is ignored and the answer is TRUE in every case.
BOOL ImageList_DragLeave(HWND) {
  platform::DragImage::Instance().Leave();
  return TRUE;
}

void ImageList_EndDrag() { platform::DragImage::Instance().End(); }
