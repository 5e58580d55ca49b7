// How every colour filter reads the image under a rectangle. A rectangle that
// misses the image leaves nothing to change, whether the filter sees that
// from the canvas size or the surface answers so; a filter never commits a
// block computed from a buffer the surface did not fill.
#pragma once

#include <cstdint>

#include "platform/errors.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "plugins/colorfilters/PixelBuffer.h"

// The surface's answer for a read whose area misses the cell.
constexpr HRESULT kReadMissesCell = 0x40002;

// Allocates buffer for rect and reads the image into it in the given sample
// format. S_OK when filled; S_FALSE when there is nothing to change;
// E_OUTOFMEMORY; or the surface's failure.
HRESULT ReadSource(IDrawSurface* surface, const RECT& rect, int32_t kind, PixelBuffer& buffer);
// The same read into pixels the caller holds.
HRESULT ReadInto(IDrawSurface* surface, const RECT& rect, int32_t kind, void* pixels);
// Whether rect lies wholly outside an image of that size.
bool MissesImage(const RECT& rect, int64_t width, int64_t height);
// The image's size; false when the surface does not tell.
bool CanvasSize(IDrawSurface* surface, int32_t* width, int32_t* height);

// The result of an Apply that stops after ReadSource without committing.
constexpr HRESULT ResultWithoutCommit(HRESULT read) { return read == S_FALSE ? S_OK : read; }

// Apply's arguments as a filter can use them: a surface and a block of
// 16-bit pixels with a buffer behind its area.
inline bool UsableArguments(const IDrawSurface* surface, const FilterBlock* block) {
  if (surface == nullptr || block == nullptr || block->kind != kBlockPixels64) return false;
  return block->pixels != nullptr || RectWidth(block->area) <= 0 || RectHeight(block->area) <= 0;
}

// The block's pixels as four u16 channels a pixel.
inline uint16_t* BlockPixels(const FilterBlock* block) { return static_cast<uint16_t*>(block->pixels); }
inline int64_t BlockPixelCount(const FilterBlock* block) {
  const int64_t w = RectWidth(block->area);
  const int64_t h = RectHeight(block->area);
  return w > 0 && h > 0 ? w * h : 0;
}

// The common run of a filter that reads: the image under rect into a
// buffer, work(buffer) fills the block, the block is committed with
// mergeCode. Anything but a filled buffer ends it without a commit.
template <typename Work>
HRESULT FilterFromSource(IDrawSurface* surface, FilterBlock* block, const RECT& rect, uint32_t mergeCode, Work work) {
  PixelBuffer source;
  const HRESULT read = ReadSource(surface, rect, kBlockPixels64, source);
  if (read != S_OK) return ResultWithoutCommit(read);
  work(source.data());
  block->mergeCode = mergeCode;
  surface->CommitBlock(block, mergeCode);
  return S_OK;
}
