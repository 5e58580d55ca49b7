// Plug-in pixel blocks, single pixels and whole-bitmap passes.
#include <algorithm>
#include <cstring>

#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/MaskedMix.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TileGeometry.h"
#include "imaging/tiles/TiledBitmap.h"
#include "platform/errors.h"
#include "pluginhost/contract/FilterBlock.h"

namespace {

// Moves pixels between flat plug-in blocks and the tiles of the bitmap, and also reads or changes
// single pixels and runs whole-bitmap passes. ViewBlock checks a block and clips its area, and the
// resulting BlockView turns bitmap coordinates into block addresses. Reads fetch runs straight
// into the block, while composites fetch the bitmap's pixels, blend the block's pixels into them
// and store the result. In every path a SpanCompositor must be set up successfully before it
// fetches, blends or stores, because it fixes the span's pixel width.
struct BlockView {
  RECT r;             // the block's area inside the bitmap
  int64_t width;      // pixels per block row
  int64_t height;
  size_t pixelBytes;  // 4 or 8
  uint8_t* first;     // the block pixel at (r.left, r.top)
  uint8_t* At(int32_t x, int32_t y) const {
    // Block rows follow each other without padding, and width is that of the whole block even when
    // r was clipped. With a 20 pixel wide block of 4-byte pixels and r starting at (10, 5), At(12,
    // 6) is first + (1 * 20 + 2) * 4, or 88 bytes on.
    return first + (int64_t(y - r.top) * width + (x - r.left)) * int64_t(pixelBytes);
  }
};

// The block's geometry, or a failure status for a block the host cannot use.
int32_t ViewBlock(const FilterBlock* block, const RECT& bounds, BlockView& view) {
  if (!block || !block->pixels) {
    return Status(E_FAIL);
  }
  // The other functions here assume 4 or 8 bytes per pixel, so a further kind would need its own
  // pixelBytes and BlockFlags handling as well.
  if (block->kind != kBlockPixels32 && block->kind != kBlockPixels64) {
    return kStatusFailed;
  }
  const RECT& area = block->area;
  // Widened before subtracting, so extreme coordinates cannot overflow, and an inverted area
  // counts as width 0.
  view.width = std::max<int64_t>(0, int64_t(area.right) - area.left);
  view.height = std::max<int64_t>(0, int64_t(area.bottom) - area.top);
  view.pixelBytes = block->kind == kBlockPixels64 ? 8 : 4;
  view.r = IntersectRects(area, bounds);
  view.first = static_cast<uint8_t*>(block->pixels);
  // With an empty intersection, first stays at the block's start and At must not be used.
  // Otherwise it skips the clipped part: a 10 pixel wide block of 4-byte pixels at (-3, -2),
  // clipped to bounds starting at (0, 0), moves first by (2 * 10 + 3) * 4 = 92 bytes.
  if (!IsEmptyRect(view.r)) {
    view.first += (int64_t(view.r.top - area.top) * view.width + (view.r.left - area.left)) * int64_t(view.pixelBytes);
  }
  return kStatusOk;
}

// The block's kind overrides the caller's kSpan64 bit, so spans have the same pixel width as the
// block memory they are read from or written to.
uint32_t BlockFlags(const FilterBlock& block, uint32_t flags) {
  return block.kind == kBlockPixels64 ? (flags | kSpan64) : (flags & ~kSpan64);
}

}  // namespace

// Expects a block that already passed ViewBlock and a non-empty r inside both its area and the
// bitmap, as both callers here ensure, since the status of its own ViewBlock call is not looked
// at. Viewing the block against r makes r's top left corner the base for At.
Status TiledBitmap::FetchBlockPixels(const FilterBlock& block, const RECT& r) const {
  BlockView view;
  ViewBlock(&block, r, view);
  SpanCompositor from;
  if (const Status status = SetupFetch(from, BlockFlags(block, kSpanFlags32)); status != kStatusOk) {
    return status;
  }
  ForEachRun(r, nullptr, [&](int32_t x, int32_t y, int32_t n) { FetchRun(x, y, n, from, view.At(x, y)); });
  return kStatusOk;
}

// Reads the part of the block that lies on the bitmap and gives the rest zeros.
Status TiledBitmap::ReadBlock(FilterBlock* block) const {
  BlockView view;
  if (const Status status = ViewBlock(block, m_bounds, view); status != kStatusOk) {
    return status;
  }
  // The whole block is cleared, so this has to come before the fetch, which then overwrites the
  // inside part. A block completely inside the bitmap skips the clearing because the fetch covers
  // each of its pixels.
  if (!SameRect(view.r, block->area)) {
    std::memset(block->pixels, 0, size_t(view.width * view.height) * view.pixelBytes);
  }
  // Tested after the clearing, so a block that misses the bitmap is reported as failed but still
  // holds zeros.
  if (IsEmptyRect(view.r)) {
    return kStatusFailed;
  }
  return FetchBlockPixels(*block, view.r);
}

// Like ReadBlock, but pixels outside the bitmap repeat the nearest edge pixel. The sides of the
// fetched rows are filled first, then the rows above and below are copied from the finished edge
// rows.
Status TiledBitmap::ReadBlockClamped(FilterBlock* block) const {
  BlockView view;
  if (const Status status = ViewBlock(block, m_bounds, view); status != kStatusOk) {
    return status;
  }
  // Without any overlap there is no edge pixel to repeat, and the block's memory is left as it
  // was.
  if (IsEmptyRect(view.r)) {
    return kStatusFailed;
  }
  if (const Status status = FetchBlockPixels(*block, view.r); status != kStatusOk) {
    return status;
  }
  const RECT& area = block->area;
  const size_t bytes = view.pixelBytes;
  auto* base = static_cast<uint8_t*>(block->pixels);
  const size_t rowBytes = size_t(view.width) * bytes;
  for (int32_t y = view.r.top; y < view.r.bottom; ++y) {
    uint8_t* row = base + size_t(y - area.top) * rowBytes;
    const uint8_t* firstPixel = view.At(view.r.left, y);
    const uint8_t* lastPixel = view.At(view.r.right - 1, y);
    // For a block covering columns -2 to 5 of a bitmap 4 pixels wide, this loop gives columns -2
    // and -1 the pixel of column 0, and the next one gives columns 4 and 5 that of column 3.
    for (int32_t x = area.left; x < view.r.left; ++x) std::memcpy(row + size_t(x - area.left) * bytes, firstPixel, bytes);
    for (int32_t x = view.r.right; x < area.right; ++x) std::memcpy(row + size_t(x - area.left) * bytes, lastPixel, bytes);
  }
  // Both rows must have their side pixels by now, because they are copied at full block width.
  // That is how the corner areas get the bitmap's corner pixels.
  const uint8_t* firstRow = base + size_t(view.r.top - area.top) * rowBytes;
  const uint8_t* lastRow = base + size_t(view.r.bottom - 1 - area.top) * rowBytes;
  for (int32_t y = area.top; y < view.r.top; ++y) std::memcpy(base + size_t(y - area.top) * rowBytes, firstRow, rowBytes);
  for (int32_t y = view.r.bottom; y < area.bottom; ++y) {
    std::memcpy(base + size_t(y - area.top) * rowBytes, lastRow, rowBytes);
  }
  return kStatusOk;
}

Status TiledBitmap::CompositeBlock(const FilterBlock* block, const BlendDesc& blend, uint32_t flags) {
  return CompositeBlockThrough(block, nullptr, blend, flags, false);
}

// Uses the mask as a switch: wherever its alpha is not zero the block is blended in full, so alpha
// 1 counts as much as full alpha.
Status TiledBitmap::CompositeBlockGated(const FilterBlock* block, const TiledBitmap* mask, const BlendDesc& blend,
                                         uint32_t flags) {
  // CompositeBlockThrough takes a null mask to mean no mask and would blend everywhere, so null
  // has to be refused here.
  if (!mask) {
    return kStatusInvalidArgument;
  }
  return CompositeBlockThrough(block, mask, blend, flags, false);
}

// Uses the mask as a weight: the blended result is mixed with the old pixel according to the
// mask's coverage.
Status TiledBitmap::CompositeBlockMasked(const FilterBlock* block, const TiledBitmap* mask, const BlendDesc& blend,
                                          uint32_t flags) {
  if (!mask) {
    return kStatusInvalidArgument;
  }
  return CompositeBlockThrough(block, mask, blend, flags, true);
}

// Composites the block into this bitmap, using the pixels of under wherever this bitmap's tile is
// still empty. Tiles that already have content are blended on their own pixels. Running out of
// memory ends the loop with the earlier tiles already changed.
Status TiledBitmap::CompositeBlockOver(const FilterBlock* block, const TiledBitmap& under, const BlendDesc& blend,
                                       uint32_t flags) {
  BlockView view;
  if (const Status status = ViewBlock(block, m_bounds, view); status != kStatusOk) {
    return status;
  }
  // Tiles of both bitmaps are looked up with the same column and row below, which only works for
  // equal layouts and bounds.
  if (!SameLayout(&under) || !SameRect(under.m_bounds, m_bounds)) {
    return kStatusInvalidArgument;
  }
  if (IsEmptyRect(view.r)) {
    return kStatusFailed;
  }
  SpanCompositor to, from;
  // Both compositors get the same block flags, so a span fetched through either one can be blended
  // and stored through to.
  Status status = SetupStore(to, BlockFlags(*block, flags), &blend);
  if (status == kStatusOk) {
    status = under.SetupFetch(from, BlockFlags(*block, flags));
  }
  if (status != kStatusOk) {
    return status;
  }
  const bool allChannels = (flags & kSpanWriteAll) == kSpanWriteAll;
  RunSpan target;
  // The bottom edge is exclusive, hence the - 1. With a shift of 6 and a bottom of 128, the last
  // row is 127 >> 6 = 1, while 128 >> 6 would visit a row too many.
  for (int32_t row = view.r.top >> m_tileShift; row <= (view.r.bottom - 1) >> m_tileShift; ++row) {
    for (int32_t column = view.r.left >> m_tileShift; column <= (view.r.right - 1) >> m_tileShift; ++column) {
      const RECT whole = {column << m_tileShift, row << m_tileShift, (column + 1) << m_tileShift,
                          (row + 1) << m_tileShift};
      const RECT part = IntersectRects(whole, view.r);
      TileRecord* mine = TileAt(column, row);
      TileRecord* theirs = under.TileAt(column, row);
      bool readUnder = false;
      if (mine->IsEmpty()) {
        // When the block covers the whole tile and all write bits are set, every pixel of the tile
        // gets rewritten. The old pixels can then be read from under directly, without first
        // bringing them into this bitmap's tile.
        readUnder = allChannels && SameRect(part, whole) && theirs->pixels && !theirs->IsSpecial();
        if (readUnder) {
          if (!BlockToOverwrite(*mine)) return kStatusOutOfMemory;
        } else {
          // A partly covered tile also needs the pixels of under outside the block, so these are
          // transferred before blending.
          TransferTile(mine, theirs, kTransferIfEmpty);
          // Still being empty is fine only if the other tile is empty too; otherwise the transfer
          // did not get its memory.
          if (mine->IsEmpty() && !theirs->IsEmpty()) return kStatusOutOfMemory;
        }
      }
      const TiledBitmap& source = readUnder ? under : *this;
      SpanCompositor& fetch = readUnder ? from : to;
      const int32_t n = part.right - part.left;
      for (int32_t y = part.top; y < part.bottom; ++y) {
        source.FetchRun(part.left, y, n, fetch, target.bytes);
        // The fetch may have gone through from, which leaves to.n unset for this run, so the
        // blend's pixel count is set here.
        to.n = uint32_t(n);
        to.blend(to, target.bytes, view.At(part.left, y));
        StoreRun(part.left, y, n, to, target.bytes);
      }
    }
  }
  return kStatusOk;
}

// Common body of the three block composites: no mask blends every pixel, a mask without mix gates,
// and a mask with mix weights.
Status TiledBitmap::CompositeBlockThrough(const FilterBlock* block, const TiledBitmap* mask, const BlendDesc& blend,
                                           uint32_t flags, bool mix) {
  BlockView view;
  if (const Status status = ViewBlock(block, m_bounds, view); status != kStatusOk) {
    return status;
  }
  // Pixels beyond the mask's bounds count as not covered and keep their value.
  if (mask) {
    view.r = IntersectRects(view.r, mask->m_bounds);
  }
  if (IsEmptyRect(view.r)) {
    return kStatusFailed;
  }
  const bool wide = block->kind == kBlockPixels64;
  SpanCompositor to, gate;
  Status status = SetupStore(to, BlockFlags(*block, flags), &blend);
  if (status == kStatusOk && mask) {
    // The mask is fetched at the block's pixel width, because the alpha readers and the mixing
    // functions below are chosen by that same width.
    status = mask->SetupFetch(gate, wide ? kSpanFlags64 : kSpanFlags32);
  }
  if (status != kStatusOk) {
    return status;
  }
  RunSpan target, coverage, mixed;
  const size_t bytes = view.pixelBytes;
  ForEachRun(view.r, mask, [&](int32_t x, int32_t y, int32_t n) {
    if (!mask) {
      FetchRun(x, y, n, to, target.bytes);
      to.blend(to, target.bytes, view.At(x, y));
      StoreRun(x, y, n, to, target.bytes);
      return;
    }
    mask->FetchRun(x, y, n, gate, coverage.bytes);
    auto covered = [&](int32_t i) { return (wide ? Alpha64(coverage.bytes, i) : Alpha32(coverage.bytes, i)) != 0; };
    // Splits the run into stretches of non-zero coverage, and only these are fetched and stored.
    // Alphas 0, 40, 255, 0, 9 give two stretches, pixels 1 to 2 and pixel 4.
    for (int32_t i = 0; i < n;) {
      if (!covered(i)) {
        ++i;
        continue;
      }
      int32_t end = i + 1;
      while (end < n && covered(end)) ++end;
      const int32_t count = end - i;
      FetchRun(x + i, y, count, to, target.bytes);
      if (mix) {
        // The blend works on a copy, because the mix afterwards needs the old pixels in target
        // next to the blended ones.
        std::memcpy(mixed.bytes, target.bytes, size_t(count) * bytes);
        to.n = uint32_t(count);
        to.blend(to, mixed.bytes, view.At(x + i, y));
        if (wide) {
          // Coverage is indexed from the start of the run, whereas target and mixed start at the
          // stretch, so only coverage is advanced by i, at four 16-bit channels per pixel.
          MaskedMix64(reinterpret_cast<uint16_t*>(target.bytes), reinterpret_cast<const uint16_t*>(mixed.bytes),
                      reinterpret_cast<const uint16_t*>(coverage.bytes) + 4 * i, count);
        } else {
          MaskedMix32(reinterpret_cast<uint32_t*>(target.bytes), reinterpret_cast<const uint32_t*>(mixed.bytes),
                      reinterpret_cast<const uint32_t*>(coverage.bytes) + i, count);
        }
      } else {
        to.blend(to, target.bytes, view.At(x + i, y));
      }
      StoreRun(x + i, y, count, to, target.bytes);
      i = end;
    }
  });
  return kStatusOk;
}

// Returns the pixel as four 16-bit channels whatever the bitmap's format. A point outside the
// bitmap fails and leaves out untouched.
Status TiledBitmap::GetPixel(const POINT& point, uint16_t out[4]) const {
  if (point.x < 0 || point.x >= m_width || point.y < 0 || point.y >= m_height) {
    return kStatusFailed;
  }
  SpanCompositor from;
  if (const Status status = SetupFetch(from, kSpanFlags64); status != kStatusOk) {
    return status;
  }
  FetchRun(point.x, point.y, 1, from, out);
  return kStatusOk;
}

// Clears kSpan64 because the blend has to read the caller's pixel as one 32-bit value;
// BlendPixel64 sets it for four 16-bit channels.
Status TiledBitmap::BlendPixel(const POINT& point, uint32_t pixel, uint32_t blendOp, uint32_t flags) {
  return BlendOnePixel(point, &pixel, blendOp, flags & ~kSpan64);
}

Status TiledBitmap::BlendPixel64(const POINT& point, const uint16_t pixel[4], uint32_t blendOp, uint32_t flags) {
  return BlendOnePixel(point, pixel, blendOp, flags | kSpan64);
}

Status TiledBitmap::BlendOnePixel(const POINT& point, const void* pixel, uint32_t blendOp, uint32_t flags) {
  if (point.x < 0 || point.x >= m_width || point.y < 0 || point.y >= m_height) {
    return kStatusFailed;
  }
  // The callers name only the operation: blend at full opacity, and colour
  // K (read by the colour operations) is transparent black, so the eraser's
  // operation takes coverage away.
  BlendDesc blend;
  blend.mode = blendOp;
  blend.opacity16 = 0xFFFF;
  blend.opacity8 = 0xFF;
  SpanCompositor to;
  Status status = to.Setup(uint32_t(m_format), flags, &blend, m_redMask, m_greenMask, m_blueMask, m_alphaMask);
  if (status == kStatusOk) {
    status = SetupStorePalette(to);
  }
  if (status != kStatusOk) {
    return status;
  }
  // Eight bytes hold a pixel of either span width.
  uint64_t target = 0;
  FetchRun(point.x, point.y, 1, to, &target);
  to.blend(to, &target, pixel);
  StoreRun(point.x, point.y, 1, to, &target);
  return kStatusOk;
}

// Paints a checkerboard with one colour per tile, which becomes a plain fill when both colours are
// equal. A failed setup leaves the bitmap unchanged and is not reported.
void TiledBitmap::Fill(const uint32_t colors[2], uint32_t) {
  SpanCompositor to;
  if (SetupStore(to, kSpanFlags32, nullptr) != kStatusOk || m_tileCount == 0) {
    return;
  }
  // Each StoreRun takes m_tileSize pixels from these spans, so the tile size must not exceed
  // kMaxRun.
  uint32_t spans[2][kMaxRun];
  std::fill_n(spans[0], kMaxRun, colors[0]);
  std::fill_n(spans[1], kMaxRun, colors[1]);
  ForEachTileRow([&](int32_t x, int32_t y, int32_t column, int32_t row) {
    // Tiles whose row and column add up to an even number get colors[1], so the top left tile has
    // the second colour and its neighbours the first.
    StoreRun(x, y, m_tileSize, to, spans[(row + column) % 2 == 0 ? 1 : 0]);
  });
}

// Works in place: each tile row is fetched, flattened and stored back to the same position.
void TiledBitmap::FlattenOnColor(uint32_t color, uint32_t threshold) {
  SpanCompositor from, to;
  if (SetupTransfer(from, *this, to, nullptr) != kStatusOk) {
    return;
  }
  const uint32_t cA = color >> 24;
  uint32_t span[kMaxRun];
  ForEachTileRow([&](int32_t x, int32_t y, int32_t, int32_t) {
    FetchRun(x, y, m_tileSize, from, span);
    for (int32_t i = 0; i < m_tileSize; ++i) span[i] = FlattenPixel(span[i], color, cA, threshold);
    StoreRun(x, y, m_tileSize, to, span);
  });
}

// Turns pixels below the threshold into 0 and makes all others opaque by laying them over the
// colour. Alpha 128 over an opaque colour gives a = 255 and w = 128, so a channel of 0 over 255
// becomes 255 * 127 / 255 = 127.
uint32_t TiledBitmap::FlattenPixel(uint32_t pixel, uint32_t color, uint32_t cA, uint32_t threshold) {
  const uint32_t alpha = pixel >> 24;
  if (alpha < threshold) {
    return 0;
  }
  const uint32_t a = (alpha - cA * alpha / 255 + cA) & 0xFF;
  // Reached only with a threshold of 0 and both alphas 0; it keeps the division below from
  // dividing by zero.
  if (a == 0) {
    return pixel;
  }
  const uint32_t w = (alpha * 255 / a) & 0xFF;
  uint32_t result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (color >> shift) & 0xFF;
    const uint32_t p = (pixel >> shift) & 0xFF;
    // Multiplying by 32897 and shifting by 23 divides by 255. The sum is at most 255 * 255 =
    // 65025, so the product still fits in 32 bits.
    result |= (((c * (255 - w) + p * w) * 32897) >> 23) << shift;
  }
  return result;
}

Status TiledBitmap::InvertAlpha(const RECT* clip) {
  const RECT r = clip ? IntersectRects(*clip, m_bounds) : m_bounds;
  if (IsEmptyRect(r)) {
    return kStatusFailed;
  }
  SpanCompositor from, to;
  if (const Status status = SetupTransfer(from, *this, to, nullptr); status != kStatusOk) {
    return status;
  }
  uint32_t span[kMaxRun];
  ForEachRun(r, nullptr, [&](int32_t x, int32_t y, int32_t n) {
    FetchRun(x, y, n, from, span);
    // Flipping all eight alpha bits equals 255 - alpha, so 0x40 becomes 0xBF, and the colour bits
    // stay as they are.
    for (int32_t i = 0; i < n; ++i) span[i] ^= 0xFF000000u;
    StoreRun(x, y, n, to, span);
  });
  return kStatusOk;
}

// Finds the smallest rectangle around all pixels with non-zero alpha, so faint pixels count too.
// Right and bottom are exclusive. A fully transparent bitmap succeeds with -1 in all four fields,
// so callers have to check for that.
Status TiledBitmap::GetOpaqueBounds(RECT* out) const {
  RECT found = {-1, -1, -1, -1};
  if (IsEmptyRect(m_bounds)) {
    *out = found;
    return kStatusFailed;
  }
  SpanCompositor from;
  if (const Status status = SetupFetch(from, kSpanFlags32); status != kStatusOk) {
    *out = found;
    return status;
  }
  uint32_t span[kMaxRun];
  for (int32_t y = 0; y < m_height; ++y) {
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < m_width;) {
      const int32_t n = std::min(m_width - x, ToTileEdge(x, m_tileSize));
      FetchRun(x, y, n, from, span);
      for (int32_t i = 0; i < n; ++i) {
        if (span[i] >> 24) {
          if (first < 0) first = x + i;
          last = x + i;
        }
      }
      x += n;
    }
    if (first < 0) continue;
    // -1 stands for nothing found yet. Rows are visited downwards, so top is set once and bottom
    // moves with each hit. Hits in columns 3 to 7 of row 2 alone give left 3, top 2, right 8,
    // bottom 3.
    if (found.left == -1 || first < found.left) found.left = first;
    if (last + 1 > found.right) found.right = last + 1;
    if (found.top == -1) found.top = y;
    found.bottom = y + 1;
  }
  *out = found;
  return kStatusOk;
}

Status TiledBitmap::OffsetCopyTo(int32_t, int32_t, const RECT*, const RECT*) {
  // The offset copy has no defined effect on the pixels; answering success
  // would tell the transition it got a copy it did not get.
  return kStatusUnsupported;
}
