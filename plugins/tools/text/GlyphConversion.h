// One character of a selected font turned into what the host draws: its
// native outline as lines and cubic curves of a host path (pen in 18.14),
// or its 1-bit or 65-level bitmap as a coverage block for the host's fill
// (pen in whole pixels). Each advances the pen by the glyph's advance.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/errors.h"
#include "platform/gdi.h"
#include "platform/gdi_records.h"
#include "pluginhost/contract/IDrawSurface.h"

// A GGO_NATIVE buffer of n bytes added to the path at the pen, for an em of
// h pixels; records that claim more bytes than remain end the walk.
HRESULT OutlineToPath(IHostServices* services, PathHandle* path, const uint8_t* outline, size_t n,
                      const int32_t pen[2], int32_t h);
// A GGO_BITMAP (gray false) or GGO_GRAY8_BITMAP (gray true) buffer of n
// bytes as a block through FillArea; rows the buffer does not hold are clear.
HRESULT BitmapToBlock(IDrawSurface* surface, const uint8_t* bits, size_t n, const GLYPHMETRICS& metrics,
                      const int32_t pen[2], bool gray);
// The bytes a row of the glyph's bitmap takes.
uint32_t GlyphRowStride(uint32_t width, bool gray);

// dc holds the font at an em of 2048 pixels; h is the em wanted.
HRESULT GlyphToPath(IDrawSurface* surface, PathHandle path, int32_t pen[2], HDC dc, uint32_t code, int32_t h);
// dc holds the font at its real size.
HRESULT RenderGlyphMono(IDrawSurface* surface, int32_t pen[2], HDC dc, uint32_t code);
HRESULT RenderGlyphGray(IDrawSurface* surface, int32_t pen[2], HDC dc, uint32_t code);
