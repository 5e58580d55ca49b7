/*
 * Serves the system colours by index, as values and as brushes, both from kClassic. The brushes
 * are created together on the first call of GetSysColorBrush(), and later calls return the same
 * handles, so callers share them.
 */
#include "gdi/SysColors.h"

#include <array>

#include "gdi/Brush.h"
#include "platform/gdi.h"

namespace platform {

namespace {

// The position in the table is the colour index, so entries must not be moved or left out. The
// unused entry at 25 keeps COLOR_HOTLIGHT at 26. Too few entries would still compile and leave
// black at the end.
constexpr std::array<COLORREF, kSysColorCount> kClassic = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // unused
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};

struct SysBrushes {
  std::array<HBRUSH, kSysColorCount> brushes{};
  SysBrushes() {
    for (int i = 0; i < kSysColorCount; ++i) {
      auto brush = Brush::Solid(kClassic[static_cast<size_t>(i)]);
      // Marked as stock before the insertion, while the brush cannot yet be reached through a
      // handle.
      brush->stock = true;
      brushes[static_cast<size_t>(i)] = HBRUSH(InsertGdiObject(std::move(brush)));
    }
  }
};

}  // namespace

COLORREF ClassicSysColor(int index) {
  // The 0 for a bad index is also the value of black, so a caller cannot tell the two apart.
  if (index < 0 || index >= kSysColorCount) return 0;
  return kClassic[static_cast<size_t>(index)];
}

}  // namespace platform

DWORD GetSysColor(int index) { return platform::ClassicSysColor(index); }

HBRUSH GetSysColorBrush(int index) {
  // Being a local static, the table is built on the first call, even if that call's index is out
  // of range.
  static platform::SysBrushes table;
  if (index < 0 || index >= platform::kSysColorCount) return HBRUSH();
  return table.brushes[static_cast<size_t>(index)];
}
