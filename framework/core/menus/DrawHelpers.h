// Small drawing and dialog helpers every window shares.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

struct DlgItemShow {
  int controlId;
  int show;
};

// Fills the band between the rectangles with the DC's background colour; 1.
BOOL FillFrame(HDC dc, const RECT& outer, const RECT& inner);
// The transparency checkerboard under a 0xAARRGGBB colour, clipped to the
// rectangle. Block size -1 takes the display setting; below 1 draws with 5.
void DrawAlphaChecker(HDC dc, const RECT& rect, uint32_t argb, int blockSize);
// Shows or hides the items in one deferred batch; invert swaps the two.
void ShowDlgItems(HWND dialog, const DlgItemShow* items, int count, BOOL invert);
// MK_ style: left button 1, right 2, Shift 4, Ctrl 8, middle 16, Alt 32.
uint32_t GetModifierFlags();
// The index of the added string, or CB_ERR.
LRESULT ComboAddStringRes(HWND combo, UINT stringId, LPARAM itemData);
