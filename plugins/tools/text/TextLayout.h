// The text tool's layout: the RTF text's runs measured line by line and
// placed from the drop point (on the first line's baseline, at its left
// end, middle or right end by alignment), each glyph as a host path (vector
// mode) or drawn at once as a coverage block (bitmap mode). Widths, heights
// and the pen are kept in 64 bits; run sizes above 1638 points count as
// 1638, the panel's own maximum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pluginhost/contract/IDrawSurface.h"

struct TextLine {
  int64_t width = 0;
  // The negated tallest font box of the line: 0 or below, moving the baseline down.
  int64_t height = 0;
};

constexpr int32_t kMaxRunPoints = 1638;

// Whether c opens a double-byte character in that code page.
bool IsLeadByte(uint32_t codePage, uint8_t c);

// One path per glyph into paths (the caller deletes them); at in whole
// pixels. The lines measured go to lines when asked.
HRESULT BuildTextPaths(IDrawSurface* surface, POINT at, const std::string& rtf, int32_t alignment,
                       std::vector<PathHandle>* paths, std::vector<TextLine>* lines = nullptr);
// The glyphs' bitmaps through the surface's fill, antialiased by its canvas word.
HRESULT BuildTextBitmaps(IDrawSurface* surface, POINT at, const std::string& rtf, int32_t alignment);
