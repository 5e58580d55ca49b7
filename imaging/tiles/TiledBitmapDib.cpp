// Pixels between a tiled bitmap and a Dib: converted by fetch, or as raw
// bytes a whole tile at a time when both have the same format.
#include <algorithm>

#include "imaging/pixels/Dib.h"
#include "imaging/pixels/RowCopy.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"

// Transfers pixels between a Dib and the bitmap by two routes. CopyFromDib converts pixel by pixel
// from the Dib's format and respects the clip exactly. The row copies share ForEachDibTile, which
// needs equal formats and hands each touched tile, with its matching bytes in the Dib, to a
// callback that copies raw rows. There the clip only chooses tiles, so pixels outside it but in
// the same tile are copied too.
Status TiledBitmap::CopyFromDib(const Dib* dib, const RECT* clip, bool forceOpaque) {
  if (!dib) {
    return kStatusInvalidArgument;
  }
  RECT r = IntersectRects(dib->Bounds(), m_bounds);
  if (clip) {
    r = IntersectRects(r, *clip);
  }
  // The Dib's fetch writes spans straight into the tile rows, which only the
  // two span layouts can take.
  if (IsEmptyRect(r) || dib->IsEmpty() || (m_format != 8 && m_format != 9)) {
    return kStatusFailed;
  }
  const bool wide = m_format == 9;
  const uint32_t* masks = dib->Masks();
  SpanCompositor from;
  if (const Status status = from.Setup(uint32_t(dib->Format()), wide ? kSpanFlags64 : kSpanFlags32, nullptr,
                                       masks[0], masks[1], masks[2], masks[3]);
      status != kStatusOk) {
    return status;
  }
  // The compositor borrows the Dib's palette instead of copying it, so the Dib has to stay alive
  // during the fetches; without entries the pointer is null.
  from.palette = dib->PaletteEntries() ? dib->Palette() : nullptr;
  from.paletteCount = dib->PaletteEntries();
  const int32_t pixelBytes = wide ? 8 : 4;
  ForEachRun(r, nullptr, [&](int32_t x, int32_t y, int32_t n) {
    const TileRecord* tile = TileForStore(x, y);
    if (!tile) {
      return;
    }
    // The mask keeps the position inside the tile, which relies on a tile size that is a power of
    // two. With 64 pixel tiles, y = 70 is row 6 of its tile.
    uint8_t* span = tile->pixels + size_t(y & (m_tileSize - 1)) * size_t(m_tileRowBytes) +
                    size_t(x & (m_tileSize - 1)) * size_t(pixelBytes);
    // row is the start of the whole Dib row and x the pixel to begin at, so the fetch itself finds
    // the position for formats of any bit depth.
    from.row = dib->Row(uint32_t(y));
    from.x = uint32_t(x);
    from.n = uint32_t(n);
    from.fetch(from, span);
    if (!forceOpaque) {
      return;
    }
    // Alpha is the fourth channel in both span layouts. It is overwritten after the fetch, which
    // would otherwise put the Dib's own value there.
    for (int32_t i = 0; i < n; ++i) {
      if (wide) {
        reinterpret_cast<uint16_t*>(span)[4 * i + 3] = 0xFFFF;
      } else {
        span[4 * i + 3] = 0xFF;
      }
    }
  });
  return kStatusOk;
}

// Calls fn for each tile touched by the clipped area shared with the Dib, and stops at the first
// status that is not kStatusOk, leaving earlier tiles done. An empty area counts as success.
template <typename Fn>
Status TiledBitmap::ForEachDibTile(const Dib* dib, const RECT* clip, Fn&& fn) {
  if (!dib) {
    return kStatusInvalidArgument;
  }
  if (uint32_t(dib->Format()) != uint32_t(m_format)) {
    return kStatusFailed;
  }
  RECT r = IntersectRects(dib->Bounds(), m_bounds);
  if (clip) {
    r = IntersectRects(r, *clip);
  }
  if (IsEmptyRect(r)) {
    return kStatusOk;
  }
  const uint64_t stride = dib->Stride();
  const int64_t dibHeight = dib->Height();
  for (int32_t row = r.top >> m_tileShift; row <= (r.bottom - 1) >> m_tileShift; ++row) {
    for (int32_t column = r.left >> m_tileShift; column <= (r.right - 1) >> m_tileShift; ++column) {
      // Computed in bits before dividing, so formats below one byte per pixel work: column 2 of 64
      // pixel tiles at 1 bit per pixel starts at byte 16.
      const uint64_t offset = uint64_t(column) * uint64_t(m_tileSize) * uint64_t(BitsPerPixel(m_format)) / 8;
      const int64_t top = int64_t(row) << m_tileShift;
      // Also guards the unsigned subtraction stride - offset below against wrapping.
      if (offset >= stride || top >= dibHeight) {
        continue;
      }
      // Tiles at the right edge reach past the Dib's row. With a stride of 300 and 256 bytes per
      // tile row, column 1 copies only 300 - 256 = 44 bytes.
      const size_t bytes = size_t(std::min<uint64_t>(uint64_t(m_tileRowBytes), stride - offset));
      const size_t rows = size_t(std::min<int64_t>(m_tileSize, dibHeight - top));
      uint8_t* dibTile = dib->Row(uint32_t(top)) + offset;
      if (const Status status = fn(*TileAt(column, row), dibTile, size_t(stride), bytes, rows); status != kStatusOk) {
        return status;
      }
    }
  }
  return kStatusOk;
}

Status TiledBitmap::CopyFromDibRows(const Dib* dib, const RECT* clip, int32_t mode) {
  return ForEachDibTile(dib, clip, [&](TileRecord& tile, uint8_t* dibTile, size_t stride, size_t bytes, size_t rows) {
    ExpandSolid(&tile);
    // Any mode but kTransferOverwrite fills only tiles without pixels and keeps the others whole.
    if (tile.pixels && mode != kTransferOverwrite) {
      return kStatusOk;
    }
    // Zeroed, so that the part of the tile the Dib does not reach holds no stale memory.
    if (AllocateTile(&tile, true) != kStatusOk) {
      return kStatusOutOfMemory;
    }
    return CopyRows(tile.pixels, dibTile, size_t(m_tileRowBytes), stride, bytes, rows);
  });
}

Status TiledBitmap::CopyToDibRows(const Dib* dib, const RECT* clip, int32_t mode) {
  if (dib && dib->IsEmpty()) {
    return kStatusFailed;
  }
  // Checked before the walk, so an unsupported mode changes nothing in the Dib.
  if (mode != kTransferIfPresent && mode != kTransferOverwrite) {
    return kStatusInvalidArgument;
  }
  return ForEachDibTile(dib, clip, [&](TileRecord& tile, uint8_t* dibTile, size_t stride, size_t bytes, size_t rows) {
    ExpandSolid(&tile);
    if (tile.pixels) {
      return CopyRows(dibTile, tile.pixels, stride, size_t(m_tileRowBytes), bytes, rows);
    }
    // A tile without pixels clears its area of the Dib when overwriting; with kTransferIfPresent
    // the Dib keeps what it had there.
    return mode == kTransferOverwrite ? ZeroRows(dibTile, stride, bytes, rows) : kStatusOk;
  });
}
