/*
 * Builds the stock pens, brushes, fonts and the default bitmap together on the first request, and
 * hands out the same handles from then on. Both accessors go through Stock(), whose local static
 * runs the StockTable constructor once, even when several threads arrive together. Each object is
 * marked as stock and registered through AddStock().
 */
#include "gdi/StockObjects.h"

#include <array>
#include <cstring>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"

namespace platform {

namespace {

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

HGDIOBJ AddStock(std::shared_ptr<GdiObject> object) {
  // Set before the insertion, so that no handle leads to an object that is not yet marked.
  object->stock = true;
  return InsertGdiObject(std::move(object));
}

HGDIOBJ StockFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face) {
  LOGFONTA lf{};
  // By GDI convention a positive height is that of the character cell and a negative one that of
  // the characters without internal leading.
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = pitchAndFamily;
  // The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays
  // terminated.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return AddStock(std::make_shared<Font>(lf));
}

struct StockTable {
  // Starts as null handles, which is what an index not assigned below returns.
  std::array<HGDIOBJ, kStockCount> objects{};
  HBITMAP defaultBitmap;

  StockTable() {
    objects[WHITE_BRUSH] = AddStock(Brush::Solid(RGB(255, 255, 255)));
    objects[LTGRAY_BRUSH] = AddStock(Brush::Solid(RGB(192, 192, 192)));
    objects[GRAY_BRUSH] = AddStock(Brush::Solid(RGB(128, 128, 128)));
    objects[DKGRAY_BRUSH] = AddStock(Brush::Solid(RGB(64, 64, 64)));
    objects[BLACK_BRUSH] = AddStock(Brush::Solid(RGB(0, 0, 0)));
    objects[NULL_BRUSH] = AddStock(Brush::Null());
    objects[WHITE_PEN] = AddStock(std::make_shared<Pen>(PS_SOLID, 0, RGB(255, 255, 255)));
    objects[BLACK_PEN] = AddStock(std::make_shared<Pen>(PS_SOLID, 0, RGB(0, 0, 0)));
    objects[NULL_PEN] = AddStock(std::make_shared<Pen>(PS_NULL, 0, RGB(0, 0, 0)));
    objects[SYSTEM_FONT] = StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    // An alias: both indexes share one handle and one font.
    objects[DEVICE_DEFAULT_FONT] = objects[SYSTEM_FONT];
    objects[ANSI_VAR_FONT] = StockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    objects[DEFAULT_GUI_FONT] = StockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    objects[ANSI_FIXED_FONT] = StockFont(-13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
    objects[SYSTEM_FIXED_FONT] = StockFont(-13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
    objects[OEM_FIXED_FONT] = objects[SYSTEM_FIXED_FONT];
    auto bitmap = Bitmap::CreateDevice(1, 1, 1, nullptr);
    defaultBitmap = HBITMAP(AddStock(std::move(bitmap)));
  }
};

StockTable& Stock() {
  static StockTable table;
  return table;
}

}  // namespace

HGDIOBJ StockObject(int index) {
  if (index < 0 || index >= kStockCount) return HGDIOBJ();
  return Stock().objects[index];
}

HBITMAP DefaultBitmap() { return Stock().defaultBitmap; }

}  // namespace platform

HGDIOBJ GetStockObject(int index) { return platform::StockObject(index); }
