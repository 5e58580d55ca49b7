// Common controls: image lists.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// ImageList_Create flags. Every depth is kept at the desktop's 32 bits.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILC_COLORDDB = 0x00FE;

// Drawing styles. A masked list draws ILD_NORMAL transparently unless a
// background colour is given.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;
// The image (or with ILD_MASK the mask) goes through dwRop, mask and
// background unused.
constexpr UINT ILD_ROP = 0x0040;

constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

struct IMAGELISTDRAWPARAMS {
  DWORD cbSize;
  HIMAGELIST himl;
  int i;
  HDC hdcDst;
  int x;
  int y;
  int cx;  // 0: the image's width
  int cy;
  int xBitmap;  // where in the image drawing starts
  int yBitmap;
  COLORREF rgbBk;  // CLR_NONE, CLR_DEFAULT (the list's, none) or a colour
  COLORREF rgbFg;
  UINT fStyle;
  DWORD dwRop;
};
static_assert(sizeof(IMAGELISTDRAWPARAMS) == 56 && offsetof(IMAGELISTDRAWPARAMS, fStyle) == 48);

// Room for `initial` images; it grows by `grow` (at least one) when full.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds as many images as the bitmap is wide (a strip of width / cx images);
// a mask bitmap's white pixels are transparent. Answers the index of the
// first one, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add, the pixels of maskColor being the transparent ones.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
// Index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);
BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* params);

// Dragging: one drag image per process, a copy of the list's image, drawn
// over the window given to ImageList_DragEnter at positions relative to its
// upper-left corner (not its client area), less the hot spot. Only
// ImageList_EndDrag frees it; ImageList_DragLeave after it does nothing.
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotspotX, int hotspotY);
BOOL ImageList_DragEnter(HWND window, int x, int y);
BOOL ImageList_DragMove(int x, int y);
// Hides or shows the image without ending the drag, while its window redraws.
BOOL ImageList_DragShowNolock(BOOL show);
BOOL ImageList_DragLeave(HWND window);
void ImageList_EndDrag();
