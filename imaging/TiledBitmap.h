// The pixels of one layer cell (or of a selection image or mask) in square
// tiles that are allocated one by one. The tile is the unit of memory, of
// undo and of paging.
#pragma once

#include <cstdint>

#include "framework/core/RefObject.h"
#include "imaging/TileRecord.h"
#include "platform/types.h"

enum TileTransferMode : int32_t {
  kTransferAlways = 0,
  kTransferIfEmpty = 1,
  kTransferIfPresent = 2,
  // Swaps the records (and their blocks) where the destination has content.
  kTransferExchange = 3,
  kTransferOverwrite = 4,
};

class TiledBitmap : public RefObject {
 public:
  static constexpr int32_t kFormatCount = 12;
  static constexpr uint32_t kInfoHeaderSize = 40;

  TiledBitmap() = default;
  ~TiledBitmap() override;

  int32_t Create(int32_t format, int32_t width, int32_t height, int32_t tileSize, uint32_t zeroFill,
                 uint32_t xDpi, uint32_t yDpi, uint32_t redMask = 0, uint32_t greenMask = 0,
                 uint32_t blueMask = 0, uint32_t alphaMask = 0);
  void FreeAll();
  void FreeInversePalette();
  bool SameLayout(const TiledBitmap* other) const;

  bool HasContent(int32_t index) const;
  int32_t AllocateTile(TileRecord* tile, bool zero);
  void FreeTile(TileRecord* tile);
  void ExpandSolid(TileRecord* tile);
  int32_t AllocateAllTiles(bool zero);

  int32_t TransferTiles(TiledBitmap* destination, const RECT* clip, int32_t mode);
  int32_t TransferTile(TileRecord* destination, TileRecord* source, int32_t mode);

  static int32_t BitsPerPixel(int32_t format);
  static uint32_t PaletteSize(int32_t format);

  int32_t Format() const { return m_format; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  int32_t TilesAcross() const { return m_tilesAcross; }
  int32_t TilesDown() const { return m_tilesDown; }
  int32_t TileCount() const { return m_tileCount; }
  int32_t TileSize() const { return m_tileSize; }
  int32_t TileRowBytes() const { return m_tileRowBytes; }
  int32_t TileBytes() const { return m_tileBytes; }
  int32_t TileShift() const { return m_tileShift; }
  uint32_t XDpi() const { return m_xDpi; }
  uint32_t YDpi() const { return m_yDpi; }
  uint32_t ZeroFill() const { return m_zeroFill; }
  const RECT& Bounds() const { return m_bounds; }
  uint32_t RedMask() const { return m_redMask; }
  uint32_t GreenMask() const { return m_greenMask; }
  uint32_t BlueMask() const { return m_blueMask; }
  uint32_t AlphaMask() const { return m_alphaMask; }

  // The record of tile (column, row) or of a table index; null outside the table.
  TileRecord* Tile(int32_t index) const;
  TileRecord* TileAt(int32_t column, int32_t row) const;
  // The BITMAPINFO block: the 40-byte header, then the palette.
  uint8_t* BitmapInfo() const { return m_bitmapInfo; }
  uint32_t BitmapInfoSize() const { return m_bitmapInfoSize; }
  uint32_t* Palette() const;
  uint32_t PaletteCount() const { return m_paletteCount; }

 private:
  void WriteDefaultPalette();
  void WriteInfoHeader();

  int32_t m_format = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_tilesAcross = 0;
  int32_t m_tilesDown = 0;
  int32_t m_tileCount = 0;
  int32_t m_tileSize = 0;
  int32_t m_tileRowBytes = 0;
  int32_t m_tileBytes = 0;
  int32_t m_tileShift = 0;
  uint32_t m_xDpi = 0;
  uint32_t m_yDpi = 0;
  TileRecord* m_tiles = nullptr;
  uint32_t m_zeroFill = 0;
  uint8_t* m_bitmapInfo = nullptr;
  uint32_t m_bitmapInfoSize = 0;
  uint32_t m_paletteCount = 0;
  RECT m_bounds = {0, 0, 0, 0};
  uint32_t m_redMask = 0;
  uint32_t m_greenMask = 0;
  uint32_t m_blueMask = 0;
  uint32_t m_alphaMask = 0;
  void* m_inversePalette = nullptr;
};
