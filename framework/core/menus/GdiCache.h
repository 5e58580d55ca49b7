// The process's shared GDI objects, made once at start-up from the system
// colours. Users select them and never delete them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/video.h"

class GdiCache {
 public:
  static constexpr int kSysColorCount = 25;
  // The 10 x 10 glyph bitmaps, in the order they go into the image list.
  static constexpr UINT kGlyphBitmaps[4] = {28306, 28303, 28304, 28305};

  GdiCache() = default;
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;
  ~GdiCache() { Free(); }

  // Frees what exists, then makes everything; answers 0, also when the image
  // list cannot be made (the glyphs are then missing).
  int Create();
  void Free();
  bool IsCreated() const { return created != 0; }

  HPEN sysPens[kSysColorCount] = {};
  HPEN blackPen{}, grayPen{}, whitePen{}, lightGrayPen{}, blackDotPen{}, lightGrayDotPen{};
  HBRUSH sysBrushes[kSysColorCount] = {};
  HBRUSH sysHatchBrushes[kSysColorCount] = {};
  HBRUSH checkerBrush{};
  HFONT guiVerticalFont{}, fixedVerticalFont{};
  HFONT smallFont{}, smallVerticalFont{}, courierFont{}, courierVerticalFont{};
  HFONT guiVerticalBoldFont{}, fixedVerticalBoldFont{};
  HFONT smallBoldFont{}, smallVerticalBoldFont{}, courierBoldFont{}, courierVerticalBoldFont{};
  HFONT guiUnderlineFont{}, guiBoldUnderlineFont{};
  HDRAWDIB drawDib{};
  HIMAGELIST glyphs{};
  int glyphIndex[4] = {-1, -1, -1, -1};
  uint32_t created = 0;

 private:
  std::array<HFONT*, 14> Fonts();
};
