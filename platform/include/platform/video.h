// DrawDib: drawing packed DIBs onto device contexts, stretched when asked.
#pragma once

#include "platform/gdi.h"

struct HandleTag_HDRAWDIB;
using HDRAWDIB = PlatformHandle<HandleTag_HDRAWDIB>;

constexpr UINT DDF_SAME_HDC = 0x0004;
constexpr UINT DDF_SAME_DRAW = 0x0008;
constexpr UINT DDF_NOTKEYFRAME = 0x0400;
constexpr UINT DDF_HALFTONE = 0x1000;

HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB drawDib);
BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int x, int y, int width, int height, BITMAPINFOHEADER* header, LPVOID bits,
                 int sourceX, int sourceY, int sourceWidth, int sourceHeight, UINT flags);
