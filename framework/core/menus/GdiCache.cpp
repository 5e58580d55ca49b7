/*
 * Builds a full set of pens, brushes, fonts and glyph images in one pass and tears it down in
 * another. Create calls Free first, so it can be run again, and the created flag tells Free
 * whether there is anything to release. System colours are read once, during Create, so the pens
 * and brushes keep the old colours until it runs again. That second run deletes the old handles,
 * so nobody may still hold or have selected one.
 */
#include "framework/core/menus/GdiCache.h"

#include <utility>

#include "framework/core/windows/ModuleContext.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

// Font angles are in tenths of a degree, so this is 90 degrees, with text running upwards.
constexpr int kVertical = 900;
constexpr int kBold = 700;
constexpr int kGlyphSize = 10;

// A font like the stock one, turned, made bold or underlined.
HFONT DeriveStockFont(int stock, int escapement, int weight, bool underline) {
  // Starts from the stock font's own description, so face and height carry over; a weight of 0
  // keeps the stock weight.
  LOGFONTA font{};
  GetObjectA(GetStockObject(stock), sizeof(font), &font);
  font.lfEscapement = escapement;
  // GDI's default graphics mode needs the orientation to equal the escapement.
  font.lfOrientation = escapement;
  if (weight) {
    font.lfWeight = weight;
  }
  font.lfUnderline = underline ? 1 : 0;
  const HFONT made = CreateFontIndirectA(&font);
  return made ? made : HFONT(GetStockObject(ANSI_VAR_FONT));
}

// A face at a size in points; a face that cannot be made falls back to the
// stock font of its pitch.
HFONT NamedFont(const char* face, int points, int escapement, int weight, BYTE pitchAndFamily) {
  HDC screen = GetDC(HWND());
  // A negative height asks for character height without internal leading. Adding 36, half of 72,
  // rounds to the nearest pixel: 8 points at 96 dpi is (768 + 36) / 72 = 11, passed as -11.
  const int height = -((points * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72);
  ReleaseDC(HWND(), screen);
  const HFONT made = CreateFontA(height, 0, escapement, escapement, weight, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, 0,
                                 PROOF_QUALITY, pitchAndFamily, face);
  if (made) {
    return made;
  }
  return HFONT(GetStockObject((pitchAndFamily & FIXED_PITCH) ? ANSI_FIXED_FONT : ANSI_VAR_FONT));
}

}  // namespace

// Free walks this list, so a font added to the class must be added here too or it is never
// deleted.
std::array<HFONT*, 14> GdiCache::Fonts() {
  return {&guiVerticalFont,     &fixedVerticalFont,     &smallFont,           &smallVerticalFont,
          &courierFont,         &courierVerticalFont,   &guiVerticalBoldFont, &fixedVerticalBoldFont,
          &smallBoldFont,       &smallVerticalBoldFont, &courierBoldFont,     &courierVerticalBoldFont,
          &guiUnderlineFont,    &guiBoldUnderlineFont};
}

int GdiCache::Create() {
  Free();
  for (int i = 0; i < kSysColorCount; ++i) {
    // A solid pen of width 0 is one pixel wide whatever the mapping mode.
    sysPens[i] = CreatePen(PS_SOLID, 0, GetSysColor(i));
  }
  blackPen = CreatePen(PS_SOLID, 0, 0x000000);
  grayPen = CreatePen(PS_SOLID, 0, 0x808080);
  whitePen = CreatePen(PS_SOLID, 0, 0xffffff);
  lightGrayPen = CreatePen(PS_SOLID, 0, 0xaaaaaa);
  blackDotPen = CreatePen(PS_DOT, 0, 0x000000);
  lightGrayDotPen = CreatePen(PS_DOT, 0, 0xaaaaaa);
  for (int i = 0; i < kSysColorCount; ++i) {
    sysBrushes[i] = CreateSolidBrush(GetSysColor(i));
  }
  for (int i = 0; i < kSysColorCount; ++i) {
    sysHatchBrushes[i] = CreateHatchBrush(HS_DIAGCROSS, GetSysColor(i));
  }
  // One-bit rows are WORD-aligned.
  const WORD rows[8] = {0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55};
  const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  // A brush made from a one-bit bitmap takes its two colours from the DC's text and background
  // colours when it is used.
  checkerBrush = CreatePatternBrush(pattern);
  // The brush keeps its own copy of the pattern, so the bitmap can go at once.
  DeleteObject(pattern);

  guiVerticalFont = DeriveStockFont(DEFAULT_GUI_FONT, kVertical, 0, false);
  fixedVerticalFont = DeriveStockFont(SYSTEM_FIXED_FONT, kVertical, 0, false);
  smallFont = NamedFont("Small Fonts", 7, 0, 0, VARIABLE_PITCH | FF_SWISS);
  smallVerticalFont = NamedFont("Small Fonts", 7, kVertical, 0, VARIABLE_PITCH | FF_SWISS);
  courierFont = NamedFont("Courier New", 8, 0, 0, FIXED_PITCH | FF_MODERN);
  courierVerticalFont = NamedFont("Courier New", 8, kVertical, 0, FIXED_PITCH | FF_MODERN);
  guiVerticalBoldFont = DeriveStockFont(DEFAULT_GUI_FONT, kVertical, kBold, false);
  fixedVerticalBoldFont = DeriveStockFont(SYSTEM_FIXED_FONT, kVertical, kBold, false);
  smallBoldFont = NamedFont("Small Fonts", 7, 0, kBold, VARIABLE_PITCH | FF_SWISS);
  smallVerticalBoldFont = NamedFont("Small Fonts", 7, kVertical, kBold, VARIABLE_PITCH | FF_SWISS);
  courierBoldFont = NamedFont("Courier New", 8, 0, kBold, FIXED_PITCH | FF_MODERN);
  courierVerticalBoldFont = NamedFont("Courier New", 8, kVertical, kBold, FIXED_PITCH | FF_MODERN);
  guiUnderlineFont = DeriveStockFont(DEFAULT_GUI_FONT, 0, 0, true);
  guiBoldUnderlineFont = DeriveStockFont(DEFAULT_GUI_FONT, 0, kBold, true);

  drawDib = DrawDibOpen();
  // The list is made without a mask, which is why the bitmaps are added with a null one.
  glyphs = ImageList_Create(kGlyphSize, kGlyphSize, ILC_COLOR, 8, 8);
  if (glyphs) {
    for (int i = 0; i < 4; ++i) {
      const HBITMAP bitmap = LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(WORD(kGlyphBitmaps[i])));
      // A bitmap that does not load leaves -1 in its own slot, so the other glyphs stay matched to
      // their places in kGlyphBitmaps. The list copies the image, so the bitmap is deleted
      // afterwards.
      glyphIndex[i] = bitmap ? ImageList_Add(glyphs, bitmap, HBITMAP()) : -1;
      if (bitmap) {
        DeleteObject(bitmap);
      }
    }
  }
  created = 1;
  return 0;
}

void GdiCache::Free() {
  // Makes a second Free, or the destructor of a cache that was never filled, do nothing.
  if (!created) {
    return;
  }
  for (int i = 0; i < kSysColorCount; ++i) {
    // Each handle is swapped for null as it is deleted, so no stale handle remains in the public
    // fields.
    DeleteObject(std::exchange(sysPens[i], HPEN()));
    DeleteObject(std::exchange(sysBrushes[i], HBRUSH()));
    DeleteObject(std::exchange(sysHatchBrushes[i], HBRUSH()));
  }
  for (HPEN* pen : {&blackPen, &grayPen, &whitePen, &lightGrayPen, &blackDotPen, &lightGrayDotPen}) {
    DeleteObject(std::exchange(*pen, HPEN()));
  }
  DeleteObject(std::exchange(checkerBrush, HBRUSH()));
  // Stock stand-ins ignore the delete.
  for (HFONT* font : Fonts()) {
    DeleteObject(std::exchange(*font, HFONT()));
  }
  DrawDibClose(std::exchange(drawDib, HDRAWDIB()));
  if (glyphs) {
    ImageList_Destroy(std::exchange(glyphs, HIMAGELIST()));
  }
  for (int& index : glyphIndex) {
    index = -1;
  }
  created = 0;
}
