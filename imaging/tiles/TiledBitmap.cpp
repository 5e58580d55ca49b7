/*
 * Builds and maintains a bitmap cut into square tiles, each of which owns a pixel block only when
 * it needs one. Create fixes the geometry, then sets up a table of absent tiles and the info block
 * holding header and palette. Pixel access goes through runs: a SpanCompositor is first set up for
 * the format, then FetchRun, GatherRun or StoreRun points it at one tile row and lets it convert
 * to or from a span. Stores turn absent or solid tiles into stored ones on demand. Whole tiles can
 * also move between bitmaps of the same layout without any pixel conversion.
 */
#include "imaging/tiles/TiledBitmap.h"

#include <algorithm>
#include <cstring>

#include "framework/core/base/Memory.h"
#include "imaging/pixels/InversePalette.h"
#include "imaging/pixels/PixelFormat.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"

namespace {

// What an absent tile reads as: one tile row of zero bytes at the widest
// format (256 pixels of 64 bits).
alignas(8) constexpr uint8_t kZeroRow[256 * 8] = {};

// 39.37 pixels per metre for each dot per inch.
constexpr double kInchesPerMetre = 39.37007874015748;

// Copying bytes lets fields be written at any offset of the byte block, whatever its alignment.
void PutU16(uint8_t* at, uint16_t value) { std::memcpy(at, &value, sizeof value); }
void PutU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

// Blue ends up in the lowest byte and alpha in the highest, so Bgra(255, 0, 0) is 0xFFFF0000.
constexpr uint32_t Bgra(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t{b} | (uint32_t{g} << 8) | (uint32_t{r} << 16) | (uint32_t{a} << 24);
}

constexpr uint32_t kSixteenColors[16] = {
    Bgra(0, 0, 0),       Bgra(255, 0, 0),   Bgra(0, 255, 0),     Bgra(0, 0, 255),
    Bgra(255, 255, 0),   Bgra(0, 255, 255), Bgra(255, 0, 255),   Bgra(255, 255, 255),
    Bgra(128, 0, 0),     Bgra(0, 128, 0),   Bgra(0, 0, 128),     Bgra(128, 128, 0),
    Bgra(0, 128, 128),   Bgra(128, 0, 128), Bgra(128, 128, 128), Bgra(192, 192, 192),
};

// Sizes other than 32, 128 and 256 become 64, so a request for 100 gives 64-pixel tiles. The size
// must be a power of two because positions inside a tile are taken with the mask size - 1.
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

// The arguments are checked before anything is released, so a call refused for its format or
// dimensions leaves the old content in place.
Status TiledBitmap::Create(int32_t format, int32_t width, int32_t height, int32_t tileSize, uint32_t zeroFill,
                            uint32_t xDpi, uint32_t yDpi, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                            uint32_t alphaMask) {
  if (format < 0 || format >= kFormatCount || width < 0 || height < 0) {
    return kStatusFailed;
  }
  const int32_t shift = ShiftOfTileSize(tileSize);
  const int32_t size = 1 << shift;
  // Rounds up so that a partly used edge tile counts: width 100 with 64-pixel tiles gives 163 / 64
  // = 2. The 64-bit sum cannot overflow for widths near INT32_MAX.
  const int64_t across = (int64_t{width} + size - 1) / size;
  const int64_t down = (int64_t{height} + size - 1) / size;
  // The tile count is a 32-bit field of the swap file.
  if (across * down > INT32_MAX) {
    return kStatusFailed;
  }
  // Must run before the new geometry is set: it walks the old table by the old m_tileCount and
  // then zeroes several of the fields assigned below.
  FreeAll();
  m_tileShift = shift;
  m_tileSize = size;
  m_format = format;
  m_width = width;
  m_height = height;
  m_tilesAcross = static_cast<int32_t>(across);
  m_tilesDown = static_cast<int32_t>(down);
  m_tileCount = m_tilesAcross * m_tilesDown;
  // At 32 bits per pixel and 64-pixel tiles a row takes 256 bytes and a tile 16384. Edge tiles get
  // full-size blocks too.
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

  // A bitmap of zero width or height has no tiles; asking for at least one byte keeps the request
  // from being empty.
  const size_t tableBytes = std::max<size_t>(size_t(m_tileCount) * sizeof(TileRecord), 1);
  m_tiles = static_cast<TileRecord*>(MemAlloc(tableBytes));
  m_paletteCount = PaletteSize(format);
  m_bitmapInfoSize = kInfoHeaderSize + 4 * m_paletteCount;
  m_bitmapInfo = static_cast<uint8_t*>(MemAlloc(m_bitmapInfoSize));
  if (!m_tiles || !m_bitmapInfo) {
    FreeAll();
    return kStatusFailed;
  }
  // A zeroed record has no flags and no block, which is exactly an absent tile.
  std::memset(m_tiles, 0, tableBytes);
  // Here zeroFill affects only the info block, and the clearing has to precede the palette and
  // header writes that follow.
  if (zeroFill) {
    std::memset(m_bitmapInfo, 0, m_bitmapInfoSize);
  }
  WriteDefaultPalette();
  WriteInfoHeader();
  return kStatusOk;
}

// Formats without a palette have a count of 0 and reach the default case, so the null pointer from
// Palette is not dereferenced.
void TiledBitmap::WriteDefaultPalette() {
  uint32_t* palette = Palette();
  switch (m_paletteCount) {
    case 2:
      palette[0] = Bgra(0, 0, 0);
      palette[1] = Bgra(255, 255, 255);
      break;
    case 16:
      std::copy(std::begin(kSixteenColors), std::end(kSixteenColors), palette);
      break;
    case 256:
      // A 6 x 6 x 6 colour cube in steps of 51, red changing fastest: entry 100 gives 4, 4 and 2,
      // which is red 204, green 204, blue 102.
      for (uint32_t i = 0; i < 216; ++i) {
        palette[i] = Bgra(uint8_t(i % 6 * 51), uint8_t(i / 6 % 6 * 51), uint8_t(i / 36 % 6 * 51));
      }
      // A grey ramp from 0 at entry 216 to 248 at entry 254. White is already entry 215 of the
      // cube.
      for (uint32_t i = 216; i < 255; ++i) {
        const uint8_t grey = uint8_t(255 * (i - 216) / 39);
        palette[i] = Bgra(grey, grey, grey);
      }
      // The last entry is the only one with alpha 0.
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
  // A negative height marks the rows as running from top to bottom.
  PutU32(header + 8, uint32_t(-m_height));
  PutU16(header + 12, 1);
  PutU32(header + 16, 0);
  // The fraction is cut off: 96 dots per inch become 3779 pixels per metre.
  PutU32(header + 24, uint32_t(int64_t(m_xDpi * kInchesPerMetre)));
  PutU32(header + 28, uint32_t(int64_t(m_yDpi * kInchesPerMetre)));
  // Zero colours used means, for an indexed DIB, that the full palette of its bit depth applies.
  PutU32(header + 32, 0);
  PutU32(header + 36, 0);
}

// Pointers are nulled so that a later call, such as the destructor's, does not free the same
// memory twice. The tile count keeps its old value, so a test of m_tiles is what tells that the
// table is gone.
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

// SetupStorePalette builds this cache only when it is null, so it must be dropped whenever the
// palette changes or stores go on matching the old colours.
void TiledBitmap::FreeInversePalette() {
  ::FreeInversePalette(m_inversePalette);
  m_inversePalette = nullptr;
}

// Equal format and tile size mean equal tile bytes, which makes raw block copies possible. Width,
// height and channel masks are not compared.
bool TiledBitmap::SameLayout(const TiledBitmap* other) const {
  return other && other->m_tileSize == m_tileSize && other->m_format == m_format;
}

// The table pointer is tested as well because the count outlives FreeAll.
TileRecord* TiledBitmap::Tile(int32_t index) const {
  if (!m_tiles || index < 0 || index >= m_tileCount) {
    return nullptr;
  }
  return &m_tiles[index];
}

// The column needs its own check: with 2 tiles across, column 2 of row 0 would otherwise give
// index 2, the first tile of the next row.
TileRecord* TiledBitmap::TileAt(int32_t column, int32_t row) const {
  if (column < 0 || column >= m_tilesAcross || row < 0 || row >= m_tilesDown) {
    return nullptr;
  }
  return Tile(row * m_tilesAcross + column);
}

// Points into the info block, so it is no longer valid after FreeAll or another Create.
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

// A tile that already has a block keeps its pixels, even when zero is set. Without zero a new
// block has undefined content, so the caller must overwrite all of it.
Status TiledBitmap::AllocateTile(TileRecord* tile, bool zero) {
  if (!tile) {
    return kStatusInvalidArgument;
  }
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

// The flags stay as they are, so a solid tile remains solid.
void TiledBitmap::FreeTile(TileRecord* tile) {
  MemFree(tile->pixels);
  tile->pixels = nullptr;
}

// The solid bit is cleared only after the block is filled; if no block can be had, the tile keeps
// its solid colour.
void TiledBitmap::ExpandSolid(TileRecord* tile) {
  if (!tile->IsSolid() || AllocateTile(tile, false) != kStatusOk) {
    return;
  }
  for (int32_t offset = 0; offset + 8 <= m_tileBytes; offset += 8) {
    std::memcpy(tile->pixels + offset, tile->pattern, 8);
  }
  tile->flags &= ~kTileSolid;
}

// Solid tiles are passed over, as they do not count as empty. A tile that gets no block stays
// absent and the status is still kStatusOk.
Status TiledBitmap::AllocateAllTiles(bool zero) {
  for (int32_t i = 0; i < m_tileCount && m_tiles; ++i) {
    if (m_tiles[i].IsEmpty()) {
      AllocateTile(&m_tiles[i], zero);
    }
  }
  return kStatusOk;
}

// The mask turns an image row into a tile row: y 130 with 64-pixel tiles is row 2. For a tile
// without a block the result is the shared constant row, which must not be written.
const uint8_t* TiledBitmap::RowOf(const TileRecord& tile, int32_t y) const {
  if (!tile.pixels) {
    return kZeroRow;
  }
  return tile.pixels + size_t(y & (m_tileSize - 1)) * size_t(m_tileRowBytes);
}

void TiledBitmap::PointAt(SpanCompositor& compositor, const TileRecord& tile, int32_t x, int32_t y,
                          int32_t n) const {
  // The compositor has one row pointer for reading and writing, hence the cast. A store may follow
  // only when the tile has a block.
  compositor.row = const_cast<uint8_t*>(RowOf(tile, y));
  compositor.x = uint32_t(x & (m_tileSize - 1));
  compositor.n = uint32_t(n);
}

// Returns 1 when the whole span was filled with one solid colour, otherwise 0. The tile index is
// not checked, so (x, y) must lie inside the bitmap.
int32_t TiledBitmap::FetchRun(int32_t x, int32_t y, int32_t n, SpanCompositor& compositor, void* span) const {
  const TileRecord& tile = m_tiles[(y >> m_tileShift) * m_tilesAcross + (x >> m_tileShift)];
  if (!tile.IsSpecial()) {
    PointAt(compositor, tile, x, y, n);
    compositor.fetch(compositor, span);
    return 0;
  }
  // A blend that follows reads the count from the record.
  compositor.n = uint32_t(n);
  // A special tile that is not solid leaves the span untouched.
  if (!tile.IsSolid()) {
    return 0;
  }
  if (compositor.flags & kSpan64) {
    auto* out = static_cast<uint16_t*>(span);
    for (int32_t i = 0; i < n; ++i) std::memcpy(out + 4 * i, tile.color, 8);
  } else {
    // Keeps the high byte of each channel: blue 0xFFFF, green 0, red 0x8000 and alpha 0xFFFF give
    // 0xFF8000FF.
    const uint32_t pixel = uint32_t(tile.color[0] >> 8) | (uint32_t(tile.color[1] >> 8) << 8) |
                           (uint32_t(tile.color[2] >> 8) << 16) | (uint32_t(tile.color[3] >> 8) << 24);
    std::fill_n(static_cast<uint32_t*>(span), n, pixel);
  }
  return 1;
}

int32_t TiledBitmap::GatherRun(int32_t x, int32_t y, int32_t n, SpanCompositor& compositor, void* span,
                               const uint32_t* indices) const {
  const TileRecord& tile = m_tiles[(y >> m_tileShift) * m_tilesAcross + (x >> m_tileShift)];
  // A solid tile has the same colour at every index, so the indices are not needed.
  if (tile.IsSpecial()) {
    return FetchRun(x, y, n, compositor, span);
  }
  PointAt(compositor, tile, x, y, n);
  compositor.gatheredFetch(compositor, span, indices);
  return 0;
}

// Solid tiles are expanded and absent ones zeroed so that pixels outside the coming run keep the
// value they read as before.
TileRecord* TiledBitmap::TileForStore(int32_t x, int32_t y) {
  TileRecord& tile = m_tiles[(y >> m_tileShift) * m_tilesAcross + (x >> m_tileShift)];
  if (tile.IsSpecial()) {
    ExpandSolid(&tile);
  } else if (!tile.pixels) {
    AllocateTile(&tile, true);
  }
  return tile.pixels ? &tile : nullptr;
}

int32_t TiledBitmap::StoreRun(int32_t x, int32_t y, int32_t n, SpanCompositor& compositor, const void* span) {
  TileRecord& tile = m_tiles[(y >> m_tileShift) * m_tilesAcross + (x >> m_tileShift)];
  if (tile.IsEmpty()) {
    // An absent tile reads as zero bytes: a store that leaves the row zero
    // changes nothing, so transparent work on an empty cell costs no memory.
    alignas(8) uint8_t row[sizeof kZeroRow] = {};
    compositor.row = row;
    compositor.x = uint32_t(x & (m_tileSize - 1));
    compositor.n = uint32_t(n);
    compositor.store(compositor, span);
    if (std::memcmp(row, kZeroRow, size_t(m_tileRowBytes)) == 0) {
      return 1;
    }
    if (AllocateTile(&tile, true) != kStatusOk) {
      return 0;
    }
    // The whole row can be copied, not just the run, because the rest is zero in both the scratch
    // row and the new block.
    std::memcpy(const_cast<uint8_t*>(RowOf(tile, y)), row, size_t(m_tileRowBytes));
    return 1;
  }
  const TileRecord* stored = TileForStore(x, y);
  if (!stored) {
    return 0;
  }
  PointAt(compositor, *stored, x, y, n);
  compositor.store(compositor, span);
  return 1;
}

Status TiledBitmap::SetupStorePalette(SpanCompositor& compositor) {
  compositor.palette = Palette();
  compositor.paletteCount = compositor.palette ? m_paletteCount : 0;
  // Only formats 0 to 2 are stored as palette indices and need a colour-to-index lookup.
  if (m_format > 2) {
    compositor.inversePalette = nullptr;
    return kStatusOk;
  }
  // Built at the first indexed store and then shared by later ones until FreeInversePalette.
  if (!m_inversePalette) {
    InversePaletteNode* nodes = nullptr;
    const Status status = BuildInversePalette(compositor.palette, compositor.paletteCount, &nodes);
    if (status != kStatusOk) {
      return status;
    }
    m_inversePalette = nodes;
  }
  compositor.inversePalette = m_inversePalette;
  return kStatusOk;
}

Status TiledBitmap::SetupFetch(SpanCompositor& compositor, uint32_t flags) const {
  const Status status = compositor.Setup(uint32_t(m_format), flags, nullptr, m_redMask, m_greenMask, m_blueMask, m_alphaMask);
  compositor.palette = Palette();
  compositor.paletteCount = compositor.palette ? m_paletteCount : 0;
  return status;
}

Status TiledBitmap::SetupStore(SpanCompositor& compositor, uint32_t flags, const BlendDesc* blend) {
  const Status status = compositor.Setup(uint32_t(m_format), flags, blend, m_redMask, m_greenMask, m_blueMask, m_alphaMask);
  if (status != kStatusOk) {
    return status;
  }
  // Without an inverse palette an indexed store has nothing to walk, but the
  // operation goes on as the callers expect.
  SetupStorePalette(compositor);
  return kStatusOk;
}

Status TiledBitmap::SetupTransfer(SpanCompositor& from, TiledBitmap& destination, SpanCompositor& to,
                                  const BlendDesc* blend) const {
  const Status status = SetupFetch(from, kSpanFlags32);
  // The destination is set up only once the source succeeded, so a failure there does not build
  // its inverse palette.
  return status == kStatusOk ? destination.SetupStore(to, kSpanFlags32, blend) : status;
}

bool TiledBitmap::SharedRect(const TiledBitmap& destination, const RECT* clip, RECT& r) const {
  // The rectangle is written even when the answer is false. Bitmaps of 100 x 50 and 80 x 80 share
  // (0, 0, 80, 50).
  r = IntersectRects(m_bounds, destination.m_bounds);
  if (clip) {
    r = IntersectRects(r, *clip);
  }
  return !IsEmptyRect(r);
}

// The clip selects tiles, not pixels: with 64-pixel tiles, a clip of the single pixel (70, 10)
// transfers all of tile (1, 0). Results of single tiles are not reported.
Status TiledBitmap::TransferTiles(TiledBitmap* destination, const RECT* clip, int32_t mode) {
  if (!destination) {
    return kStatusInvalidArgument;
  }
  if (!SameLayout(destination)) {
    return kStatusFailed;
  }
  RECT r;
  if (!SharedRect(*destination, clip, r)) {
    return kStatusOk;
  }
  // Right and bottom are exclusive, so 1 is taken off before the shift: bottom 128 ends at tile
  // row 1, not 2.
  for (int32_t row = r.top >> m_tileShift; row <= (r.bottom - 1) >> m_tileShift; ++row) {
    for (int32_t column = r.left >> m_tileShift; column <= (r.right - 1) >> m_tileShift; ++column) {
      TransferTile(destination->TileAt(column, row), TileAt(column, row), mode);
    }
  }
  return kStatusOk;
}

Status TiledBitmap::TransferTile(TileRecord* destination, TileRecord* source, int32_t mode) {
  if (!destination || !source) {
    return kStatusInvalidArgument;
  }
  // An absent source changes nothing in any mode, so a transfer does not clear destination tiles.
  if (source->IsEmpty()) {
    return kStatusOk;
  }
  const bool destinationEmpty = destination->IsEmpty();
  // The two conditional modes are settled here; kTransferAlways and kTransferOverwrite both go on
  // to the plain copy.
  if ((mode == kTransferIfEmpty && !destinationEmpty) || (mode == kTransferIfPresent && destinationEmpty)) {
    return kStatusOk;
  }
  if (mode == kTransferExchange) {
    if (!destinationEmpty) {
      // Swapping the records moves the block pointers without copying pixels, and each block still
      // has one owner.
      std::swap(*destination, *source);
    }
    return kStatusOk;
  }
  if (source->IsSpecial()) {
    // The destination becomes the same solid tile, without a block of its own.
    FreeTile(destination);
    *destination = *source;
    // The record copy also took the source's block pointer; clearing it keeps two records from
    // freeing the same block.
    destination->pixels = nullptr;
    return kStatusOk;
  }
  // A copy whose block cannot be allocated is skipped and leaves the tile as it was.
  if (AllocateTile(destination, false) != kStatusOk) {
    return kStatusOk;
  }
  // Done only after the block is secured, so a skipped copy leaves a solid destination solid.
  destination->flags &= ~kTileSpecialMask;
  // Uses this bitmap's tile size for both blocks, so direct callers must make sure that the
  // layouts match.
  std::memcpy(destination->pixels, source->pixels, size_t(m_tileBytes));
  return kStatusOk;
}

// The cast does not check the range; Create tests the format against kFormatCount before it calls
// this.
int32_t TiledBitmap::BitsPerPixel(int32_t format) {
  return static_cast<int32_t>(PixelFormatBits(static_cast<PixelFormat>(format)));
}

// Counts entries, not bytes; Create reserves 4 bytes for each behind the header.
uint32_t TiledBitmap::PaletteSize(int32_t format) {
  return PixelFormatPaletteEntries(static_cast<PixelFormat>(format));
}
