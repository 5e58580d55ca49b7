// Whole tiles between two bitmaps of the document formats with one tile
// size: a tile is converted or blended straight in tile memory, in one pass
// through spans that stay in the first-level cache, and solid or absent
// source tiles that need no blend are filled or skipped.
// Every case leaves the same bytes and the same tiles as the run-by-run path.
#include <algorithm>
#include <cstring>

#include "imaging/pixels/BlendOps.h"
#include "imaging/pixels/PixelFormat.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/pixels/formats/SpanKernels.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

bool IsDocumentFormat(int32_t format) {
  return format == int32_t(PixelFormat::Bgra32) || format == int32_t(PixelFormat::Bgra64);
}

bool AllZero(const uint8_t* bytes, size_t size) {
  return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

// Under the blend an opaque source pixel replaces the destination exactly.
bool OpaqueSourceReplaces(const BlendDesc& blend) { return blend.mode == kBlendNormal && blend.opacity8 == 255; }

bool AllOpaque(const uint32_t* span, uint32_t n) {
  uint32_t all = ~0u;
  for (uint32_t k = 0; k < n; ++k) all &= span[k];
  return (all >> 24) == 0xFF;
}

// What a 32-bit span reads from a solid tile.
uint32_t SolidPixel32(const TileRecord& tile) {
  return uint32_t(tile.color[0] >> 8) | (uint32_t(tile.color[1] >> 8) << 8) | (uint32_t(tile.color[2] >> 8) << 16) |
         (uint32_t(tile.color[3] >> 8) << 24);
}

}  // namespace

bool TiledBitmap::TransfersWholeTiles(const TiledBitmap& destination) const {
  return &destination != this && destination.m_tileSize == m_tileSize && IsDocumentFormat(m_format) &&
         IsDocumentFormat(destination.m_format);
}

// A block whose every byte is about to be written: an absent tile gets one
// and a solid tile keeps it and stops being solid, as a store would leave them.
uint8_t* TiledBitmap::BlockToOverwrite(TileRecord& tile) {
  if (AllocateTile(&tile, false) != kStatusOk) return nullptr;
  tile.flags &= ~kTileSolid;
  return tile.pixels;
}

// Stores `pixel` over a whole tile; an absent tile that would hold only
// zero bytes stays absent.
bool TiledBitmap::FillWholeTile(TileRecord& tile, SpanCompositor& to, uint32_t pixel) {
  const bool wasEmpty = tile.IsEmpty();
  uint8_t* block = BlockToOverwrite(tile);
  if (!block) return false;
  uint32_t span[kTileChunk];
  std::fill_n(span, kTileChunk, pixel);
  to.row = block;
  ForEachTileChunk([&](uint32_t start, uint32_t n) {
    to.x = start;
    to.n = n;
    to.store(to, span);
  });
  if (wasEmpty && AllZero(block, size_t(m_tileBytes))) FreeTile(&tile);
  return true;
}

// Converts or blends a stored source tile into the target a chunk at a time,
// reading an absent target as zeros as the run path does.
bool TiledBitmap::TransferStoredTile(TiledBitmap& destination, const TileRecord& source, TileRecord& target,
                                     SpanCompositor& from, SpanCompositor& to, const BlendDesc* blend) const {
  const bool wasEmpty = target.IsEmpty();
  uint8_t* block = destination.BlockToOverwrite(target);
  if (!block) return false;
  // A chunk of opaque source pixels is stored without reading the target.
  const bool opaqueReplaces = blend && OpaqueSourceReplaces(*blend);
  // Between 16-bit tiles such pixels, or every pixel of a copy, go through
  // memory once: the fetch into 32-bit spans and the store back keep each
  // channel's high byte twice over. The rest of a chunk takes the spans.
  const bool wide = m_format == int32_t(PixelFormat::Bgra64) && destination.m_format == int32_t(PixelFormat::Bgra64);
  uint32_t sourceSpan[kTileChunk], targetSpan[kTileChunk];
  from.row = source.pixels;
  to.row = block;
  ForEachTileChunk([&](uint32_t start, uint32_t n) {
    if (wide && (!blend || opaqueReplaces)) {
      const uint8_t* sourceBytes = source.pixels + size_t{8} * start;
      uint8_t* targetBytes = block + size_t{8} * start;
      if (!blend) {
        formats::RepeatHighBytes(sourceBytes, targetBytes, size_t{4} * n);
        return;
      }
      const auto done = static_cast<uint32_t>(formats::RepeatHighBytesWhileOpaque(sourceBytes, targetBytes, n));
      if (done == n) return;
      start += done;
      n -= done;
    }
    from.x = to.x = start;
    from.n = to.n = n;
    from.fetch(from, sourceSpan);
    if (!blend || (opaqueReplaces && AllOpaque(sourceSpan, n))) {
      to.store(to, sourceSpan);
      return;
    }
    if (wasEmpty) {
      std::fill_n(targetSpan, n, 0u);
    } else {
      to.fetch(to, targetSpan);
    }
    to.blend(to, targetSpan, sourceSpan);
    to.store(to, targetSpan);
  });
  if (wasEmpty && AllZero(block, size_t(destination.m_tileBytes))) destination.FreeTile(&target);
  return true;
}

bool TiledBitmap::TransferWholeTile(TiledBitmap& destination, int32_t column, int32_t row, SpanCompositor& from,
                                    SpanCompositor& to, const BlendDesc* blend) const {
  const TileRecord& source = *TileAt(column, row);
  TileRecord& target = *destination.TileAt(column, row);
  // Tiles marked special in other ways read as the run path reads them.
  if ((source.IsSpecial() && !source.IsSolid()) || (target.IsSpecial() && !target.IsSolid())) return false;
  const uint32_t pixels = uint32_t(m_tileSize) * uint32_t(m_tileSize);
  const bool identity32 = destination.m_format == int32_t(PixelFormat::Bgra32);

  if (!source.pixels) {
    const uint32_t pixel = source.IsSolid() ? SolidPixel32(source) : 0;
    const uint32_t alpha = pixel >> 24;
    if (blend && alpha == 0 && TransparentSourceKeepsDestination(blend->mode)) {
      // Unchanged pixels go back unchanged only where 32-bit spans hold the
      // destination's bytes exactly.
      return target.IsEmpty() || (identity32 && !target.IsSpecial());
    }
    if (blend && !(OpaqueSourceReplaces(*blend) && alpha == 255)) return false;
    if (target.IsEmpty() && pixel == 0) return true;
    return destination.FillWholeTile(target, to, pixel);
  }

  if (m_format == int32_t(PixelFormat::Bgra32) && identity32 && !target.IsSolid()) {
    const bool wasEmpty = target.IsEmpty();
    if (wasEmpty && (blend || AllZero(source.pixels, size_t(m_tileBytes)))) {
      if (!blend) return true;
      if (destination.AllocateTile(&target, true) != kStatusOk) return false;
    }
    if (!blend) {
      uint8_t* block = destination.BlockToOverwrite(target);
      if (!block) return false;
      std::memcpy(block, source.pixels, size_t(m_tileBytes));
      return true;
    }
    to.n = pixels;
    to.blend(to, target.pixels, source.pixels);
    if (wasEmpty && AllZero(target.pixels, size_t(m_tileBytes))) destination.FreeTile(&target);
    return true;
  }

  // The run path expands a solid destination on its first row and reads the
  // block from then on, so a blend that reads it goes that way.
  if (blend && target.IsSolid()) return false;
  return TransferStoredTile(destination, source, target, from, to, blend);
}
