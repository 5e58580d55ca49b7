/*
 * Stores a bitmap as a grid of square tiles whose pixel blocks are allocated one by one, next to a
 * bitmap info header and palette kept in a single block. Create computes the geometry and makes a
 * table of empty tiles; AllocateTile, ExpandSolid and TransferTile give them pixels later. A tile
 * can also be solid, described by an 8-byte pattern without a block of its own. Each block belongs
 * to one tile record, and FreeAll returns the blocks before the table that points to them.
 */
#include "imaging/TiledBitmap.h"

#include <algorithm>
#include <cstring>

#include "framework/core/Memory.h"
#include "imaging/StatusCodes.h"

namespace {

// 39.37 pixels per metre for each dot per inch.
constexpr double kInchesPerMetre = 39.37007874015748;

void PutU16(uint8_t* at, uint16_t value) { std::memcpy(at, &value, sizeof value); }
void PutU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

// Blue sits in the lowest byte, so opaque red is 0xFFFF0000.
constexpr uint32_t Bgra(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t{b} | (uint32_t{g} << 8) | (uint32_t{r} << 16) | (uint32_t{a} << 24);
}

constexpr uint32_t kSixteenColors[16] = {
    Bgra(0, 0, 0),       Bgra(255, 0, 0),   Bgra(0, 255, 0),     Bgra(0, 0, 255),
    Bgra(255, 255, 0),   Bgra(0, 255, 255), Bgra(255, 0, 255),   Bgra(255, 255, 255),
    Bgra(128, 0, 0),     Bgra(0, 128, 0),   Bgra(0, 0, 128),     Bgra(128, 128, 0),
    Bgra(0, 128, 128),   Bgra(128, 0, 128), Bgra(128, 128, 128), Bgra(192, 192, 192),
};

// Sizes other than 32, 128 and 256 fall back to tiles of 64, so the shift and the size always
// agree.
int32_t ShiftOfTileSize(int32_t tileSize) {
  switch (tileSize) {
    case 32: return 5;
    case 128: return 7;
    case 256: return 8;
    default: return 6;
  }
}

}  // namespace

TiledBitmap::~TiledBitmap() { FreeAll(); }

int32_t TiledBitmap::Create(int32_t format, int32_t width, int32_t height, int32_t tileSize, uint32_t zeroFill,
                            uint32_t xDpi, uint32_t yDpi, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                            uint32_t alphaMask) {
  if (format < 0 || format >= kFormatCount || width < 0 || height < 0) {
    return kStatusFailed;
  }
  const int32_t shift = ShiftOfTileSize(tileSize);
  const int32_t size = 1 << shift;
  // Rounds up to whole tiles: a width of 100 with tiles of 64 gives 163 / 64 = 2. The 64-bit sum
  // cannot overflow for widths near INT32_MAX.
  const int64_t across = (int64_t{width} + size - 1) / size;
  const int64_t down = (int64_t{height} + size - 1) / size;
  // The tile count is a 32-bit field of the swap file.
  if (across * down > INT32_MAX) {
    return kStatusFailed;
  }
  // Comes after the argument checks, so a rejected call leaves the old bitmap untouched.
  FreeAll();
  m_tileShift = shift;
  m_tileSize = size;
  m_format = format;
  m_width = width;
  m_height = height;
  m_tilesAcross = static_cast<int32_t>(across);
  m_tilesDown = static_cast<int32_t>(down);
  m_tileCount = m_tilesAcross * m_tilesDown;
  // A 32-bit format with tiles of 64 has 256 bytes per row and 16384 per tile; 1 bit with tiles of
  // 32 has 4 and 128.
  m_tileRowBytes = BitsPerPixel(format) * m_tileSize / 8;
  m_tileBytes = m_tileRowBytes * m_tileSize;
  m_bounds = {0, 0, width, height};
  m_zeroFill = zeroFill;
  m_xDpi = xDpi;
  m_yDpi = yDpi;
  m_redMask = redMask;
  m_greenMask = greenMask;
  m_blueMask = blueMask;
  m_alphaMask = alphaMask;

  // A bitmap without tiles still asks for one byte, so the null check below does not depend on
  // what a request for zero bytes returns.
  const size_t tableBytes = std::max<size_t>(size_t(m_tileCount) * sizeof(TileRecord), 1);
  m_tiles = static_cast<TileRecord*>(MemAlloc(tableBytes));
  m_paletteCount = PaletteSize(format);
  // The palette follows the header directly, four bytes per entry, which is where Palette() looks
  // for it.
  m_bitmapInfoSize = kInfoHeaderSize + 4 * m_paletteCount;
  m_bitmapInfo = static_cast<uint8_t*>(MemAlloc(m_bitmapInfoSize));
  if (!m_tiles || !m_bitmapInfo) {
    FreeAll();
    return kStatusFailed;
  }
  std::memset(m_tiles, 0, tableBytes);
  if (zeroFill) {
    std::memset(m_bitmapInfo, 0, m_bitmapInfoSize);
  }
  WriteDefaultPalette();
  WriteInfoHeader();
  return kStatusOk;
}

void TiledBitmap::WriteDefaultPalette() {
  uint32_t* palette = Palette();
  // With a count of 0 Palette() is null, and the default case leaves it alone.
  switch (m_paletteCount) {
    case 2:
      palette[0] = Bgra(0, 0, 0);
      palette[1] = Bgra(255, 255, 255);
      break;
    case 16:
      std::copy(std::begin(kSixteenColors), std::end(kSixteenColors), palette);
      break;
    case 256:
      // A 6 by 6 by 6 colour cube in steps of 51 with red changing fastest: entry 37 has red 1,
      // green 0 and blue 1, giving (51, 0, 51).
      for (uint32_t i = 0; i < 216; ++i) {
        palette[i] = Bgra(uint8_t(i % 6 * 51), uint8_t(i / 6 % 6 * 51), uint8_t(i / 36 % 6 * 51));
      }
      for (uint32_t i = 216; i < 255; ++i) {
        // The grey ramp runs from 0 at entry 216 to 255 * 38 / 39 = 248 at entry 254; pure white
        // is entry 215 of the cube.
        const uint8_t grey = uint8_t(255 * (i - 216) / 39);
        palette[i] = Bgra(grey, grey, grey);
      }
      // The one default entry with alpha 0.
      palette[255] = 0;
      break;
    default:
      break;
  }
}

void TiledBitmap::WriteInfoHeader() {
  uint8_t* header = m_bitmapInfo;
  PutU32(header + 0, kInfoHeaderSize);
  PutU32(header + 4, uint32_t(m_width));
  // A negative height marks the rows as stored from top to bottom.
  PutU32(header + 8, uint32_t(-m_height));
  PutU16(header + 12, 1);
  PutU32(header + 16, 0);
  // The fraction is cut off: 96 dots per inch become 3779 pixels per metre.
  PutU32(header + 24, uint32_t(int64_t(m_xDpi * kInchesPerMetre)));
  PutU32(header + 28, uint32_t(int64_t(m_yDpi * kInchesPerMetre)));
  PutU32(header + 32, 0);
  PutU32(header + 36, 0);
}

// m_tileCount keeps its value, so after this call a null m_tiles is what tells Tile and
// AllocateAllTiles that there is nothing to index.
void TiledBitmap::FreeAll() {
  if (m_tiles) {
    for (int32_t i = 0; i < m_tileCount; ++i) {
      FreeTile(&m_tiles[i]);
    }
    MemFree(m_tiles);
    m_tiles = nullptr;
  }
  MemFree(m_bitmapInfo);
  m_bitmapInfo = nullptr;
  FreeInversePalette();
  m_width = m_height = 0;
  m_tilesAcross = m_tilesDown = 0;
  m_tileSize = 0;
  m_bitmapInfoSize = 0;
  m_paletteCount = 0;
  m_bounds = {0, 0, 0, 0};
  m_redMask = m_greenMask = m_blueMask = m_alphaMask = 0;
}

void TiledBitmap::FreeInversePalette() {
  MemFree(m_inversePalette);
  m_inversePalette = nullptr;
}

// Tiles are moved as raw bytes, so size and format must match; the bitmaps' widths and heights may
// differ.
bool TiledBitmap::SameLayout(const TiledBitmap* other) const {
  return other && other->m_tileSize == m_tileSize && other->m_format == m_format;
}

TileRecord* TiledBitmap::Tile(int32_t index) const {
  if (!m_tiles || index < 0 || index >= m_tileCount) {
    return nullptr;
  }
  return &m_tiles[index];
}

TileRecord* TiledBitmap::TileAt(int32_t column, int32_t row) const {
  // Checking the final index alone would not do: a column equal to m_tilesAcross would land on the
  // first tile of the next row.
  if (column < 0 || column >= m_tilesAcross || row < 0 || row >= m_tilesDown) {
    return nullptr;
  }
  return Tile(row * m_tilesAcross + column);
}

uint32_t* TiledBitmap::Palette() const {
  if (!m_bitmapInfo || m_paletteCount == 0) {
    return nullptr;
  }
  return reinterpret_cast<uint32_t*>(m_bitmapInfo + kInfoHeaderSize);
}

bool TiledBitmap::HasContent(int32_t index) const {
  const TileRecord* tile = Tile(index);
  return tile && !tile->IsEmpty();
}

int32_t TiledBitmap::AllocateTile(TileRecord* tile, bool zero) {
  if (!tile) {
    return kStatusInvalidArgument;
  }
  // An existing block is kept with its contents, even when zero is set.
  if (tile->pixels) {
    return kStatusOk;
  }
  tile->pixels = static_cast<uint8_t*>(MemAlloc(size_t(m_tileBytes)));
  if (!tile->pixels) {
    return kStatusOutOfMemory;
  }
  if (zero) {
    std::memset(tile->pixels, 0, size_t(m_tileBytes));
  }
  return kStatusOk;
}

void TiledBitmap::FreeTile(TileRecord* tile) {
  MemFree(tile->pixels);
  tile->pixels = nullptr;
}

void TiledBitmap::ExpandSolid(TileRecord* tile) {
  if (!tile->IsSolid() || AllocateTile(tile, false) != kStatusOk) {
    return;
  }
  // Every tile size here is a multiple of 8 bytes, the smallest being 128, so the pattern fills
  // the block exactly.
  for (int32_t offset = 0; offset + 8 <= m_tileBytes; offset += 8) {
    std::memcpy(tile->pixels + offset, tile->pattern, 8);
  }
  // Dropped only once the pixels are written; if the allocation fails, the tile stays solid.
  tile->flags &= ~kTileSolid;
}

int32_t TiledBitmap::AllocateAllTiles(bool zero) {
  for (int32_t i = 0; i < m_tileCount && m_tiles; ++i) {
    if (m_tiles[i].IsEmpty()) {
      AllocateTile(&m_tiles[i], zero);
    }
  }
  return kStatusOk;
}

int32_t TiledBitmap::TransferTiles(TiledBitmap* destination, const RECT* clip, int32_t mode) {
  if (!destination) {
    return kStatusInvalidArgument;
  }
  if (!SameLayout(destination)) {
    return kStatusFailed;
  }
  RECT r = clip ? *clip : m_bounds;
  // Limits the area to what both bitmaps contain; if nothing is left, that counts as success.
  r.left = std::max({r.left, m_bounds.left, destination->m_bounds.left});
  r.top = std::max({r.top, m_bounds.top, destination->m_bounds.top});
  r.right = std::min({r.right, m_bounds.right, destination->m_bounds.right});
  r.bottom = std::min({r.bottom, m_bounds.bottom, destination->m_bounds.bottom});
  if (r.left >= r.right || r.top >= r.bottom) {
    return kStatusOk;
  }
  // Right and bottom are exclusive, hence the - 1: with tiles of 64, a right edge of 128 ends at
  // column 127 >> 6 = 1. Whole tiles are transferred, so a clip from 10 to 20 still takes all of
  // column 0.
  for (int32_t row = r.top >> m_tileShift; row <= (r.bottom - 1) >> m_tileShift; ++row) {
    for (int32_t column = r.left >> m_tileShift; column <= (r.right - 1) >> m_tileShift; ++column) {
      TransferTile(destination->TileAt(column, row), TileAt(column, row), mode);
    }
  }
  return kStatusOk;
}

int32_t TiledBitmap::TransferTile(TileRecord* destination, TileRecord* source, int32_t mode) {
  if (!destination || !source) {
    return kStatusInvalidArgument;
  }
  // An empty source changes nothing in any mode, so existing destination content is not erased by
  // it.
  if (source->IsEmpty()) {
    return kStatusOk;
  }
  const bool destinationEmpty = destination->IsEmpty();
  if ((mode == kTransferIfEmpty && !destinationEmpty) || (mode == kTransferIfPresent && destinationEmpty)) {
    return kStatusOk;
  }
  if (mode == kTransferExchange) {
    if (!destinationEmpty) {
      // Swaps the whole records, so the blocks change owner without any pixel being copied.
      std::swap(*destination, *source);
    }
    return kStatusOk;
  }
  if (source->IsSpecial()) {
    // The destination becomes the same solid tile, without a block of its own.
    FreeTile(destination);
    *destination = *source;
    // The record copy brought the source's pointer along; keeping it could leave two tiles freeing
    // one block.
    destination->pixels = nullptr;
    return kStatusOk;
  }
  // A copy whose block cannot be allocated is skipped and leaves the tile as it was.
  if (AllocateTile(destination, false) != kStatusOk) {
    return kStatusOk;
  }
  // The tile now holds real pixels, so a former solid mark must go or the old pattern would still
  // describe it.
  destination->flags &= ~kTileSpecialMask;
  std::memcpy(destination->pixels, source->pixels, size_t(m_tileBytes));
  return kStatusOk;
}

int32_t TiledBitmap::BitsPerPixel(int32_t format) {
  // Formats 2 and 4 both have 8 bits, but only format 2 has a palette in PaletteSize.
  static constexpr int32_t kBits[kFormatCount] = {1, 4, 8, 16, 8, 16, 16, 24, 32, 64, 16, 32};
  return format >= 0 && format < kFormatCount ? kBits[format] : 0;
}

uint32_t TiledBitmap::PaletteSize(int32_t format) {
  switch (format) {
    case 0: return 2;
    case 1: return 16;
    case 2: return 256;
    // At four bytes per entry this palette alone takes 262144 bytes of the info block.
    case 3: return 65536;
    default: return 0;
  }
}
