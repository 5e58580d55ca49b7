// The swap file: a private image of one bitmap, written and read back by the
// same running program. Layout: the 100-byte header, the tile table chunk,
// the BITMAPINFO chunk, then the pixel block of every stored tile.
#include <algorithm>
#include <bit>
#include <cstring>

#include "framework/core/io/File.h"
#include "framework/core/base/Memory.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/SwapFileRecords.h"
#include "imaging/tiles/TiledBitmap.h"

// Writes a tiled bitmap out as raw records and rebuilds it from them. Save turns the in-memory
// tile table into records in which a flag replaces each pixel pointer, then appends the blocks
// that exist in ascending tile order. Load drops the bitmap's old content, checks header and
// records, and only then takes over the new table and reads the blocks in that same order. Structs
// are copied byte for byte, so writer and reader must share one record layout.
static_assert(std::endian::native == std::endian::little, "swap files are written in memory order");

namespace {

constexpr Status kStatusReadFailed = 0x650002;

// A header Save could have written: every derived field agrees with the
// format, the size and the tile size.
bool IsConsistent(const SwapFileHeader& h) {
  // The order of these tests matters: the format is in range before the per-format helpers get it,
  // and the shift is within 5 to 8 before it is used. Tile sizes therefore run from 32 to 256 and
  // the divisor below is never zero.
  if (h.format < 0 || h.format >= TiledBitmap::kFormatCount || h.tileShift < 5 || h.tileShift > 8 ||
      h.tileSize != 1 << h.tileShift || h.width < 0 || h.height < 0) {
    return false;
  }
  // Rounds up, in 64 bits so that a width near the int32 limit cannot overflow. With 128-pixel
  // tiles a width of 300 gives (300 + 127) / 128 = 3, and a width of 0 gives 0.
  const int64_t across = (int64_t{h.width} + h.tileSize - 1) / h.tileSize;
  const int64_t down = (int64_t{h.height} + h.tileSize - 1) / h.tileSize;
  const int32_t rowBytes = TiledBitmap::BitsPerPixel(h.format) * h.tileSize / 8;
  const uint32_t paletteCount = TiledBitmap::PaletteSize(h.format);
  // The product is also 64-bit, so a grid with more tiles than int32 can count fails the
  // comparison instead of wrapping to a match.
  return h.tilesAcross == across && h.tilesDown == down && h.tileCount == across * down &&
         h.tileRowBytes == rowBytes && h.tileBytes == rowBytes * h.tileSize && h.paletteCount == paletteCount &&
         h.bitmapInfoSize == TiledBitmap::kInfoHeaderSize + 4 * paletteCount && h.bounds.left == 0 &&
         h.bounds.top == 0 && h.bounds.right == h.width && h.bounds.bottom == h.height;
}

// A stored record this program writes: at most the solid bit among the
// special bits, and a solid tile never has a block.
bool IsValidRecord(const SwapTileRecord& record) {
  const uint32_t special = record.flags & kTileSpecialMask;
  return (special & ~kTileSolid) == 0 && !(special && record.hasPixels);
}

}  // namespace

Status TiledBitmap::Save(File& file) {
  if (!m_tiles || !m_bitmapInfo) {
    return kStatusFailed;
  }
  // The initialisers are positional: their order must follow the field order of SwapFileHeader.
  const SwapFileHeader header = {m_format,      m_width,         m_height,      m_tilesAcross,  m_tilesDown,
                                 m_tileCount,   m_tileSize,      m_tileRowBytes, m_tileBytes,   m_tileShift,
                                 m_xDpi,        m_yDpi,          0,             m_zeroFill,     0,
                                 m_bitmapInfoSize, m_paletteCount, m_bounds,    m_redMask,      m_greenMask,
                                 m_blueMask,    m_alphaMask};
  const size_t tableBytes = size_t(m_tileCount) * sizeof(SwapTileRecord);
  // A bitmap without tiles still asks for one byte, so a null result can be read as out of memory.
  auto* table = static_cast<SwapTileRecord*>(MemAlloc(std::max<size_t>(tableBytes, 1)));
  if (!table) {
    return kStatusOutOfMemory;
  }
  for (int32_t i = 0; i < m_tileCount; ++i) {
    const TileRecord& tile = m_tiles[i];
    table[i].flags = tile.flags;
    // An address means nothing once read back, so only the presence of a block is recorded.
    table[i].hasPixels = tile.pixels ? 1 : 0;
    std::memcpy(table[i].color, tile.color, sizeof tile.color);
    std::memcpy(table[i].pattern, tile.pattern, sizeof tile.pattern);
  }
  const SwapChunkHeader tableChunk = {uint32_t(tableBytes), kSwapChunkTiles};
  const SwapChunkHeader infoChunk = {m_bitmapInfoSize, kSwapChunkBitmapInfo};
  Status status = Status(file.Write(&header, sizeof header));
  if (status == kStatusOk) status = Status(file.Write(&tableChunk, sizeof tableChunk));
  if (status == kStatusOk) status = Status(file.Write(table, tableBytes));
  // Freed before the status is looked at again, which covers the failed writes as well.
  MemFree(table);
  if (status == kStatusOk) status = Status(file.Write(&infoChunk, sizeof infoChunk));
  if (status == kStatusOk) status = Status(file.Write(m_bitmapInfo, m_bitmapInfoSize));
  // Blocks carry neither index nor length. Load matches them to tiles by this order and the
  // hasPixels flags alone.
  for (int32_t i = 0; i < m_tileCount && status == kStatusOk; ++i) {
    if (m_tiles[i].pixels) {
      status = Status(file.Write(m_tiles[i].pixels, uint64_t(m_tileBytes)));
    }
  }
  return status;
}

Status TiledBitmap::Load(File& file) {
  // The old content is gone from here on, even when the load fails.
  FreeAll();
  SwapFileHeader header;
  if (const Status status = Status(file.Read(&header, sizeof header)); status != kStatusOk) {
    return status;
  }
  SwapChunkHeader chunk;
  if (const Status status = Status(file.Read(&chunk, sizeof chunk)); status != kStatusOk) {
    return status;
  }
  // The bitmap was created from the buffer's descriptor: its tile count must match.
  if (int64_t{chunk.size} != int64_t{m_tileCount} * int64_t(sizeof(SwapTileRecord)) ||
      header.tileCount != m_tileCount) {
    return kStatusFailed;
  }
  if (!IsConsistent(header)) {
    return kStatusReadFailed;
  }
  const size_t count = size_t(m_tileCount);
  auto* stored = static_cast<SwapTileRecord*>(MemAlloc(std::max<size_t>(chunk.size, 1)));
  auto* tiles = static_cast<TileRecord*>(MemAlloc(std::max<size_t>(count * sizeof(TileRecord), 1)));
  Status status = stored && tiles ? kStatusOk : kStatusOutOfMemory;
  if (status == kStatusOk) status = Status(file.Read(stored, chunk.size));
  // Every record is checked before any member is assigned or any pixel block allocated.
  for (size_t i = 0; i < count && status == kStatusOk; ++i) {
    if (!IsValidRecord(stored[i])) {
      status = kStatusReadFailed;
    }
  }
  // Reuses chunk, so its size now describes the BITMAPINFO and no longer the tile table.
  if (status == kStatusOk) status = Status(file.Read(&chunk, sizeof chunk));
  if (status == kStatusOk && chunk.size != header.bitmapInfoSize) status = kStatusFailed;
  uint8_t* info = nullptr;
  if (status == kStatusOk) {
    info = static_cast<uint8_t*>(MemAlloc(header.bitmapInfoSize));
    status = info ? Status(file.Read(info, header.bitmapInfoSize)) : kStatusFailed;
  }
  // Until here the new buffers belong to this function alone. Some may still be null, so MemFree
  // has to accept null.
  if (status != kStatusOk) {
    MemFree(info);
    MemFree(tiles);
    MemFree(stored);
    return status;
  }
  // Pixel fields only say whether a block follows; they are never references.
  for (size_t i = 0; i < count; ++i) {
    tiles[i].flags = stored[i].flags;
    // Must be null before the block loop: if that stops halfway, FreeAll finds no stray pointers
    // in the tiles not reached.
    tiles[i].pixels = nullptr;
    std::memcpy(tiles[i].color, stored[i].color, sizeof tiles[i].color);
    std::memcpy(tiles[i].pattern, stored[i].pattern, sizeof tiles[i].pattern);
  }
  m_format = header.format;
  m_width = header.width;
  m_height = header.height;
  m_tilesAcross = header.tilesAcross;
  m_tilesDown = header.tilesDown;
  m_tileCount = header.tileCount;
  m_tileSize = header.tileSize;
  m_tileRowBytes = header.tileRowBytes;
  m_tileBytes = header.tileBytes;
  m_tileShift = header.tileShift;
  m_xDpi = header.xDpi;
  m_yDpi = header.yDpi;
  // The table, and info below, now belong to the bitmap; only stored is still freed here.
  m_tiles = tiles;
  m_zeroFill = header.zeroFill;
  m_bitmapInfo = info;
  m_bitmapInfoSize = header.bitmapInfoSize;
  m_paletteCount = header.paletteCount;
  m_bounds = header.bounds;
  m_redMask = header.redMask;
  m_greenMask = header.greenMask;
  m_blueMask = header.blueMask;
  m_alphaMask = header.alphaMask;
  // Runs after the assignments above because each read takes m_tileBytes as its length.
  for (size_t i = 0; i < count && status == kStatusOk; ++i) {
    if (stored[i].hasPixels) {
      status = AllocateTile(&m_tiles[i], false);
      if (status == kStatusOk) status = Status(file.Read(m_tiles[i].pixels, uint64_t(m_tileBytes)));
    }
  }
  MemFree(stored);
  // A failure halfway through the blocks discards the whole bitmap, so no partly loaded one
  // remains.
  if (status != kStatusOk) {
    FreeAll();
  }
  return status;
}
