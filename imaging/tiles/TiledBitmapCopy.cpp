// Copies, conversions and blends between tiled bitmaps, run by run.
#include <algorithm>
#include <vector>

#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TileGeometry.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

// One row of a dithered conversion with three pixels of margin on each side,
// where the error diffusion may spill.
constexpr int32_t kDitherMargin = 3;

}  // namespace

// Shared start of ConvertOnto and DitherTo: settles the rectangle r, then sets up from for reading
// this bitmap and to for the destination. The three outputs may be used only after kStatusOk. No
// shared area is a failure here, while CopyFromAt and MaskedFrom answer kStatusOk when nothing
// lands.
Status TiledBitmap::BeginTransfer(TiledBitmap* destination, const RECT* clip, const BlendDesc* blend, RECT& r,
                                  SpanCompositor& from, SpanCompositor& to) const {
  if (!destination) {
    return kStatusInvalidArgument;
  }
  if (!SharedRect(*destination, clip, r)) {
    return kStatusFailed;
  }
  return SetupTransfer(from, *destination, to, blend);
}

// The null blend makes ConvertOnto store the converted pixels without reading the destination.
Status TiledBitmap::CopyTo(TiledBitmap* destination, const RECT* clip) const {
  return ConvertOnto(destination, clip, nullptr);
}

Status TiledBitmap::CompositeOnto(TiledBitmap* destination, const RECT* clip, const BlendDesc& blend) const {
  return ConvertOnto(destination, clip, &blend);
}

// Tiles lying completely inside the rectangle are offered to TransferWholeTile, and everything
// else is fetched, optionally blended, and stored run by run.
Status TiledBitmap::ConvertOnto(TiledBitmap* destination, const RECT* clip, const BlendDesc* blend) const {
  RECT r;
  SpanCompositor from, to;
  if (const Status status = BeginTransfer(destination, clip, blend, r, from, to); status != kStatusOk) {
    return status;
  }
  RunSpan source, target;
  auto runByRun = [&](const RECT& part) {
    ForEachRun(part, destination, [&](int32_t x, int32_t y, int32_t n) {
      FetchRun(x, y, n, from, source.bytes);
      if (blend) {
        // The destination is fetched through to, the same compositor that blends and stores, so
        // all three steps agree on the span layout.
        destination->FetchRun(x, y, n, to, target.bytes);
        to.blend(to, target.bytes, source.bytes);
        destination->StoreRun(x, y, n, to, target.bytes);
      } else {
        destination->StoreRun(x, y, n, to, source.bytes);
      }
    });
  };
  if (!TransfersWholeTiles(*destination)) {
    runByRun(r);
    return kStatusOk;
  }
  // Pixels are independent of each other, so the rectangle may go tile by tile.
  for (int32_t row = r.top >> m_tileShift; row <= (r.bottom - 1) >> m_tileShift; ++row) {
    for (int32_t column = r.left >> m_tileShift; column <= (r.right - 1) >> m_tileShift; ++column) {
      const RECT tileRect = {column << m_tileShift, row << m_tileShift, (column + 1) << m_tileShift,
                             (row + 1) << m_tileShift};
      const RECT part = IntersectRects(r, tileRect);
      // A whole-tile transfer would also change pixels outside r, so it is tried only where the
      // tile is not cut. If it returns false, the tile goes through the runs like a partial one.
      if (SameRect(part, tileRect) && TransferWholeTile(*destination, column, row, from, to, blend)) continue;
      runByRun(part);
    }
  }
  return kStatusOk;
}

// Works out which source pixels land on this bitmap when the corner of requested is placed at (x,
// y). The result stays in source coordinates, and adding dx and dy gives the target position.
// Returns false when nothing lands.
bool TiledBitmap::PlaceFrom(const RECT& requested, const RECT& readable, int32_t x, int32_t y, RECT& sourceRect,
                            int32_t& dx, int32_t& dy) const {
  if (x >= m_width || y >= m_height) {
    return false;
  }
  // Taken from the unclipped rectangle, so clipping cuts the picture but does not shift it. With
  // requested spanning columns 10 to 30 and x = -5, dx is -15; the columns move to -5 to 15, are
  // cut to 0 to 15, and go back to 15 to 30 in the source.
  dx = x - requested.left;
  dy = y - requested.top;
  sourceRect =
      OffsetRectBy(IntersectRects(OffsetRectBy(IntersectRects(requested, readable), dx, dy), m_bounds), -dx, -dy);
  return !IsEmptyRect(sourceRect);
}

Status TiledBitmap::CopyFromAt(const TiledBitmap* source, const RECT* clip, int32_t x, int32_t y) {
  if (!source) {
    return kStatusInvalidArgument;
  }
  // The clip is cut to the source first, so (x, y) receives the corner of the cut rectangle, not
  // that of a clip starting outside the source.
  const RECT requested = clip ? IntersectRects(*clip, source->m_bounds) : source->m_bounds;
  RECT r;
  int32_t dx, dy;
  if (!PlaceFrom(requested, source->m_bounds, x, y, r, dx, dy)) {
    return kStatusOk;
  }
  SpanCompositor from, to;
  if (const Status status = source->SetupTransfer(from, *this, to, nullptr); status != kStatusOk) {
    return status;
  }
  RunSpan span;
  for (int32_t sy = r.top; sy < r.bottom; ++sy) {
    for (int32_t sx = r.left; sx < r.right;) {
      // A run may not cross a tile edge in either bitmap, and with a shift these edges do not line
      // up. With 64 pixel tiles and dx = 10, the run from source column 0 ends after 54 pixels,
      // where the target reaches its own edge.
      const int32_t n =
          std::min({r.right - sx, ToTileEdge(sx, source->m_tileSize), ToTileEdge(sx + dx, m_tileSize)});
      source->FetchRun(sx, sy, n, from, span.bytes);
      StoreRun(sx + dx, sy + dy, n, to, span.bytes);
      sx += n;
    }
  }
  return kStatusOk;
}

// Common body of the masked copy and the masked composite, where a null blend selects the copy.
// Source and mask are read at the same coordinates, and only the target is shifted by dx and dy.
Status TiledBitmap::MaskedFrom(const TiledBitmap* source, const TiledBitmap* mask, const BlendDesc* blend,
                                const RECT* clip, int32_t x, int32_t y) {
  if (!source || !mask) {
    return kStatusInvalidArgument;
  }
  const RECT requested = clip ? IntersectRects(*clip, source->m_bounds) : source->m_bounds;
  // The mask belongs to the source pixel for pixel; nothing outside it is read.
  RECT r;
  int32_t dx, dy;
  // requested already lies inside the source, so passing the mask's bounds as readable leaves the
  // area that both of them have.
  if (!PlaceFrom(requested, mask->m_bounds, x, y, r, dx, dy)) {
    return kStatusOk;
  }
  SpanCompositor from, gate, to;
  Status status = source->SetupTransfer(from, *this, to, blend);
  if (status == kStatusOk) {
    status = mask->SetupFetch(gate, kSpanFlags32);
  }
  if (status != kStatusOk) {
    return status;
  }
  RunSpan coverage, pixels, target;
  for (int32_t sy = r.top; sy < r.bottom; ++sy) {
    for (int32_t sx = r.left; sx < r.right;) {
      // Three bitmaps with their own tile sizes are touched, so the run ends at whichever tile
      // edge comes first.
      const int32_t n = std::min({r.right - sx, ToTileEdge(sx, source->m_tileSize),
                                  ToTileEdge(sx, mask->m_tileSize), ToTileEdge(sx + dx, m_tileSize)});
      mask->FetchRun(sx, sy, n, gate, coverage.bytes);
      // Pixels with zero coverage are skipped without a fetch or store, which leaves the target's
      // pixels there unchanged.
      for (int32_t i = 0; i < n;) {
        if (Alpha32(coverage.bytes, i) == 0) {
          ++i;
          continue;
        }
        int32_t end = i + 1;
        while (end < n && Alpha32(coverage.bytes, end) != 0) ++end;
        const int32_t count = end - i;
        source->FetchRun(sx + i, sy, count, from, pixels.bytes);
        if (blend) {
          auto* weighted = reinterpret_cast<uint32_t*>(pixels.bytes);
          for (int32_t k = 0; k < count; ++k) {
            // Coverage scales the source's alpha before the blend and leaves its colour bits
            // alone. Coverage 128 with alpha 200 gives 128 * 200 / 255 = 100.
            const uint32_t alpha = Alpha32(coverage.bytes, i + k) * (weighted[k] >> 24) / 255;
            weighted[k] = (weighted[k] & 0x00FFFFFFu) | (alpha << 24);
          }
          FetchRun(sx + i + dx, sy + dy, count, to, target.bytes);
          to.blend(to, target.bytes, pixels.bytes);
          StoreRun(sx + i + dx, sy + dy, count, to, target.bytes);
        } else {
          // Without a blend the coverage only selects pixels: one with coverage 1 replaces the
          // target as fully as one with 255.
          StoreRun(sx + i + dx, sy + dy, count, to, pixels.bytes);
        }
        i = end;
      }
      sx += n;
    }
  }
  return kStatusOk;
}

Status TiledBitmap::CopyMaskedFrom(const TiledBitmap* source, const TiledBitmap* mask, const RECT* clip, int32_t x,
                                    int32_t y) {
  return MaskedFrom(source, mask, nullptr, clip, x, y);
}

Status TiledBitmap::CompositeMaskedFrom(const TiledBitmap* source, const TiledBitmap* mask, const BlendDesc* blend,
                                         const RECT* clip, int32_t x, int32_t y) {
  // A null blend would turn MaskedFrom into the plain masked copy, so it is refused here.
  if (!blend) {
    return kStatusInvalidArgument;
  }
  return MaskedFrom(source, mask, blend, clip, x, y);
}

// Converts row by row with dithering, keeping source pixels in a ring of four row buffers. Each
// store gets the current and the next row, so error carried downwards reaches pixels not yet
// stored.
Status TiledBitmap::DitherTo(TiledBitmap* destination, const RECT* clip, uint32_t settings) const {
  RECT r;
  SpanCompositor from, to;
  if (const Status status = BeginTransfer(destination, clip, nullptr, r, from, to); status != kStatusOk) {
    return status;
  }
  to.ditherStrength = uint8_t(settings & 0xFF);
  const int32_t width = r.right - r.left;
  const size_t rowPixels = size_t(width) + 2 * kDitherMargin;
  std::vector<uint32_t> rows[4];
  for (auto& row : rows) row.assign(rowPixels, 0);
  auto fetchRow = [&](int32_t y) {
    // A row's slot is its distance from r.top modulo 4, and the pointer skips the left margin so
    // that index 0 is column r.left.
    uint32_t* out = rows[(y - r.top) & 3].data() + kDitherMargin;
    for (int32_t x = r.left; x < r.right;) {
      const int32_t n = std::min(r.right - x, ToTileEdge(x, m_tileSize));
      FetchRun(x, y, n, from, out + (x - r.left));
      x += n;
    }
  };
  // Loads up to three rows ahead; the main loop then adds row y + 3 each time. At r.top + 1 it
  // loads r.top + 4 into slot 0, which the top row no longer needs.
  for (int32_t y = r.top; y < std::min(r.bottom, r.top + 3); ++y) fetchRow(y);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    if (y + 3 < r.bottom) {
      // The fetch overwrites only the middle of the buffer, so the margins have to be cleared of
      // error spilled there by the row that used the slot before.
      std::fill(rows[(y + 3 - r.top) & 3].begin(), rows[(y + 3 - r.top) & 3].end(), 0u);
      fetchRow(y + 3);
    }
    uint32_t* current = rows[(y - r.top) & 3].data() + kDitherMargin;
    // For the last row this slot holds no upcoming row, and whatever is written into it is not
    // read again.
    uint32_t* next = rows[(y + 1 - r.top) & 3].data() + kDitherMargin;
    for (int32_t x = r.left; x < r.right;) {
      // PointAt aims the compositor at a single destination tile, so a piece must end at that
      // tile's edge.
      const int32_t n = std::min(r.right - x, ToTileEdge(x, destination->m_tileSize));
      if (const TileRecord* tile = destination->TileForStore(x, y)) {
        destination->PointAt(to, *tile, x, y, n);
        to.ditheredStore(to, current + (x - r.left), next + (x - r.left));
      }
      x += n;
    }
  }
  return kStatusOk;
}
