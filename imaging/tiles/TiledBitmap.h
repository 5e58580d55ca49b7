// The pixels of one layer cell (or of a selection image or mask) in square
// tiles that are allocated one by one. The tile is the unit of memory, of
// undo and of paging.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/RefObject.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TileGeometry.h"
#include "imaging/tiles/TileRecord.h"
#include "platform/types.h"

class ColorHistogram;
class Dib;
class File;
class String;
struct BlendDesc;
struct FilterBlock;
struct InversePaletteNode;
struct SpanCompositor;
struct TransformRecord;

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

  // The swap file (written whole, read back into a bitmap created with the
  // same layout). A failed load leaves the bitmap empty.
  virtual Status Save(File& file);
  virtual Status Load(File& file);

  Status Create(int32_t format, int32_t width, int32_t height, int32_t tileSize, uint32_t zeroFill,
                 uint32_t xDpi, uint32_t yDpi, uint32_t redMask = 0, uint32_t greenMask = 0,
                 uint32_t blueMask = 0, uint32_t alphaMask = 0);
  void FreeAll();
  void FreeInversePalette();
  bool SameLayout(const TiledBitmap* other) const;

  bool HasContent(int32_t index) const;
  Status AllocateTile(TileRecord* tile, bool zero);
  void FreeTile(TileRecord* tile);
  void ExpandSolid(TileRecord* tile);
  Status AllocateAllTiles(bool zero);

  // Runs: n pixels from (x, y) that stay inside one row of one tile. An
  // absent tile reads as zero bytes of the format and gets a zeroed block on
  // the first store that leaves a byte other than zero.
  int32_t FetchRun(int32_t x, int32_t y, int32_t n, SpanCompositor& compositor, void* span) const;
  int32_t GatherRun(int32_t x, int32_t y, int32_t n, SpanCompositor& compositor, void* span,
                    const uint32_t* indices) const;
  // 1 when stored; 0 when the tile could not get a block and nothing was written.
  int32_t StoreRun(int32_t x, int32_t y, int32_t n, SpanCompositor& compositor, const void* span);
  Status SetupStorePalette(SpanCompositor& compositor);
  // A record that reads this bitmap: its format, palette and masks.
  Status SetupFetch(SpanCompositor& compositor, uint32_t flags) const;

  // Copies and blends over rectangles; each run stays inside one tile of
  // every bitmap it touches.
  Status CopyTo(TiledBitmap* destination, const RECT* clip) const;
  Status CopyFromAt(const TiledBitmap* source, const RECT* clip, int32_t x, int32_t y);
  Status CopyMaskedFrom(const TiledBitmap* source, const TiledBitmap* mask, const RECT* clip, int32_t x, int32_t y);
  // destination = blend(destination, this) with the description's operation.
  Status CompositeOnto(TiledBitmap* destination, const RECT* clip, const BlendDesc& blend) const;
  Status CompositeMaskedFrom(const TiledBitmap* source, const TiledBitmap* mask, const BlendDesc* blend,
                              const RECT* clip, int32_t x, int32_t y);
  // The low byte of `settings` is the dither strength (0 to 255).
  Status DitherTo(TiledBitmap* destination, const RECT* clip, uint32_t settings) const;

  // A Dib's pixels converted into this bitmap (format 8 or 9 only) at the
  // same coordinates; with forceOpaque every pixel written is opaque.
  Status CopyFromDib(const Dib* dib, const RECT* clip, bool forceOpaque);
  // Raw rows of whole tiles between a Dib and this bitmap of the same format.
  // From the Dib: tiles without a block are always filled, stored tiles only
  // in mode 4. To the Dib: mode 2 leaves the Dib where a tile has no block,
  // mode 4 zeroes it there; other modes answer 0x30002.
  Status CopyFromDibRows(const Dib* dib, const RECT* clip, int32_t mode);
  Status CopyToDibRows(const Dib* dib, const RECT* clip, int32_t mode);

  // Reduces this bitmap's colours into the other bitmap's palette, whose
  // count becomes the number of colours produced.
  Status MakePaletteFor(TiledBitmap* other) const;
  // The given colours become the palette, at most as many as the format
  // holds; 0x40002 for a format without a palette or no colours.
  Status SetPalette(const uint32_t* entries, uint32_t count);
  // Up to n colours into `palette` (all n entries cleared first); answers the count.
  uint32_t BuildPalette(uint32_t* palette, uint32_t reserved, uint32_t n) const;
  void MarkColors(ColorHistogram& histogram, const RECT* clip) const;
  void AccumulateColors(ColorHistogram& histogram, const RECT* clip) const;

  // Scales the whole bitmap onto the destination rectangle (the destination's
  // bounds when null), writing only inside the clip; quality 0 nearest
  // neighbour, 1 bilinear.
  Status StretchTo(TiledBitmap* destination, const RECT* rect, const RECT* clip, int32_t quality) const;

  // Renders this bitmap into every pixel of the destination through the
  // record's transform, bilinearly; origin is the destination's (0, 0) in
  // transformed coordinates. 0x40002 for a transform that cannot be inverted.
  Status TransformTo(TiledBitmap* destination, const POINT* origin, const TransformRecord& transform) const;

  // Plug-in pixel blocks (kind 0: 32-bit, 1: 64-bit pixels). A null block or
  // pixel pointer answers E_FAIL, an unknown kind 0x40002.
  Status ReadBlock(FilterBlock* block) const;
  // Block pixels outside the bitmap repeat the nearest edge pixel.
  Status ReadBlockClamped(FilterBlock* block) const;
  Status CompositeBlock(const FilterBlock* block, const BlendDesc& blend, uint32_t flags);
  // Only where the mask's alpha is not 0.
  Status CompositeBlockGated(const FilterBlock* block, const TiledBitmap* mask, const BlendDesc& blend,
                              uint32_t flags);
  // The blended result mixed into the old pixels by the mask's alpha.
  Status CompositeBlockMasked(const FilterBlock* block, const TiledBitmap* mask, const BlendDesc& blend,
                               uint32_t flags);
  // CompositeBlock onto a bitmap whose absent tiles stand for those of
  // `under` (same layout), as if they had been copied from it first: an
  // absent tile the block covers wholly, every channel written, takes under's
  // pixels as the blend's destination and gets a block without the copy.
  Status CompositeBlockOver(const FilterBlock* block, const TiledBitmap& under, const BlendDesc& blend,
                            uint32_t flags);

  Status GetPixel(const POINT& point, uint16_t out[4]) const;
  Status BlendPixel(const POINT& point, uint32_t pixel, uint32_t blendOp, uint32_t flags);
  Status BlendPixel64(const POINT& point, const uint16_t pixel[4], uint32_t blendOp, uint32_t flags);

  // Tiles whose column + row is even take colors[1], the others colors[0].
  void Fill(const uint32_t colors[2], uint32_t reserved);
  // Every pixel over a 32-bit colour; alpha below the threshold becomes 0.
  void FlattenOnColor(uint32_t color, uint32_t threshold);
  Status InvertAlpha(const RECT* clip);
  // (-1, -1, -1, -1) when no pixel has alpha.
  Status GetOpaqueBounds(RECT* out) const;
  // Not supported: answers 0x10002 and changes nothing.
  Status OffsetCopyTo(int32_t dx, int32_t dy, const RECT* source, const RECT* clip);

  Status TransferTiles(TiledBitmap* destination, const RECT* clip, int32_t mode);
  Status TransferTile(TileRecord* destination, TileRecord* source, int32_t mode);

  static int32_t BitsPerPixel(int32_t format);
  static uint32_t PaletteSize(int32_t format);
  // The format's name from the program's string table; name is emptied first.
  static Status FormatName(int32_t format, String& name);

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
  // A record that writes this bitmap, with its store palette.
  Status SetupStore(SpanCompositor& compositor, uint32_t flags, const BlendDesc* blend);
  // 32-bit records that read this bitmap and write (or blend into) the destination.
  Status SetupTransfer(SpanCompositor& from, TiledBitmap& destination, SpanCompositor& to,
                       const BlendDesc* blend) const;
  // The shared rectangle and the records of a same-place conversion: 0x30002
  // without a destination, 0x40002 for an empty rectangle.
  Status BeginTransfer(TiledBitmap* destination, const RECT* clip, const BlendDesc* blend, RECT& r,
                       SpanCompositor& from, SpanCompositor& to) const;
  // Fetches the part r of the block's area from this bitmap into the block.
  Status FetchBlockPixels(const FilterBlock& block, const RECT& r) const;
  // The rectangle both bitmaps share inside the clip; false when it is empty.
  bool SharedRect(const TiledBitmap& destination, const RECT* clip, RECT& r) const;
  // Calls fn(x, y, n) for every run of the rectangle, cut at this bitmap's
  // tile edges and at those of `other` when given.
  template <typename Fn>
  void ForEachRun(const RECT& r, const TiledBitmap* other, Fn&& fn) const {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right;) {
        int32_t n = std::min(r.right - x, ToTileEdge(x, m_tileSize));
        if (other) n = std::min(n, ToTileEdge(x, other->m_tileSize));
        fn(x, y, n);
        x += n;
      }
    }
  }
  // Calls fn(tile, Dib bytes of the tile, stride, bytes per row, rows) for
  // every tile the rectangle touches, limited to the Dib's stride and height.
  template <typename Fn>
  Status ForEachDibTile(const Dib* dib, const RECT* clip, Fn&& fn);
  template <typename Fn>
  void VisitColors(const RECT* clip, Fn&& fn) const;
  void StretchNearest(TiledBitmap& destination, const RECT& target, int64_t x0, int64_t y0, int64_t stepX,
                      int64_t stepY, SpanCompositor& from, SpanCompositor& to) const;
  void StretchBilinear(TiledBitmap& destination, const RECT& target, int64_t x0, int64_t y0, int64_t stepX,
                       int64_t stepY, SpanCompositor& from, SpanCompositor& to) const;
  // Calls fn(x, y, column, row) for every full row of every tile, edge tiles
  // included beyond the image.
  template <typename Fn>
  void ForEachTileRow(Fn&& fn) const {
    for (int32_t row = 0; row < m_tilesDown; ++row) {
      for (int32_t column = 0; column < m_tilesAcross; ++column) {
        for (int32_t y = row << m_tileShift; y < (row + 1) << m_tileShift; ++y) fn(column << m_tileShift, y, column, row);
      }
    }
  }
  Status CompositeBlockThrough(const FilterBlock* block, const TiledBitmap* mask, const BlendDesc& blend,
                                uint32_t flags, bool mix);
  Status BlendOnePixel(const POINT& point, const void* pixel, uint32_t blendOp, uint32_t flags);
  static uint32_t FlattenPixel(uint32_t pixel, uint32_t color, uint32_t cA, uint32_t threshold);
  Status ConvertOnto(TiledBitmap* destination, const RECT* clip, const BlendDesc* blend) const;
  // Whole-tile work between bitmaps of the document formats with one tile
  // size; false where the tile must go run by run. Tiles pass through spans
  // of kTileChunk pixels (4 KiB at 32 bits), which stay in the first-level cache.
  static constexpr uint32_t kTileChunk = 1024;
  bool TransfersWholeTiles(const TiledBitmap& destination) const;
  bool TransferWholeTile(TiledBitmap& destination, int32_t column, int32_t row, SpanCompositor& from,
                         SpanCompositor& to, const BlendDesc* blend) const;
  bool TransferStoredTile(TiledBitmap& destination, const TileRecord& source, TileRecord& target,
                          SpanCompositor& from, SpanCompositor& to, const BlendDesc* blend) const;
  bool FillWholeTile(TileRecord& tile, SpanCompositor& to, uint32_t pixel);
  // Calls fn(first pixel, count) for the chunks of kTileChunk pixels that
  // cover a tile's pixels taken as one row.
  template <typename Fn>
  void ForEachTileChunk(Fn&& fn) const {
    const uint32_t pixels = uint32_t(m_tileSize) * uint32_t(m_tileSize);
    for (uint32_t start = 0; start < pixels; start += kTileChunk) fn(start, std::min(kTileChunk, pixels - start));
  }
  uint8_t* BlockToOverwrite(TileRecord& tile);
  // Where source pixels land at (x, y): the part of `requested` inside
  // `readable` whose image falls inside this bitmap; false when none does.
  bool PlaceFrom(const RECT& requested, const RECT& readable, int32_t x, int32_t y, RECT& sourceRect, int32_t& dx,
                 int32_t& dy) const;
  Status MaskedFrom(const TiledBitmap* source, const TiledBitmap* mask, const BlendDesc* blend, const RECT* clip,
                     int32_t x, int32_t y);
  // The tile holding (x, y), expanded or given a zeroed block; null when no block can be had.
  TileRecord* TileForStore(int32_t x, int32_t y);
  const uint8_t* RowOf(const TileRecord& tile, int32_t y) const;
  void PointAt(SpanCompositor& compositor, const TileRecord& tile, int32_t x, int32_t y, int32_t n) const;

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
  InversePaletteNode* m_inversePalette = nullptr;
};
