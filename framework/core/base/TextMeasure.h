// Text measurement on a screen DC; a null font means the stock
// DEFAULT_GUI_FONT.
#pragma once

#include "framework/core/base/String.h"
#include "platform/gdi.h"

// With no text: width 0, height of the font.
void MeasureTextSizeChars(HFONT font, const char* text, SIZE* size);
void MeasureTextSize(HFONT font, const String& text, SIZE* size);
int MeasureText(HFONT font, const String& text);
int MeasureTextChars(HFONT font, const char* text);
// Width of the characters from start up to, not including, end.
int MeasureSubstring(HFONT font, const char* text, int start, int end);
int TextHeight(HFONT font);
// Width of "0".
int DigitWidth(HFONT font);
