// Drawing one run of text with a prepared font (the font library's mutex
// held): the work behind TextOutA, ExtTextOutA and DrawTextA.
#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/Font.h"

namespace platform {

// options: ETO_OPAQUE fills rect with the background colour, ETO_CLIPPED
// keeps the text inside rect; dx, when given, holds each character's advance.
BOOL PaintText(DeviceContext& dc, Font& font, int x, int y, UINT options, const RECT* rect, const char* text,
               size_t count, const INT* dx);

}  // namespace platform
