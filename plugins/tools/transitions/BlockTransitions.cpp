/*
 * Renders three transitions that copy the start frame to the output and then bring in the end
 * frame. Fade blends it over the whole cell with weight t; Dissolve and Mosaic walk a grid row by
 * row, take one random number per cell and copy the cells that Switched accepts through a block
 * buffer. Dissolve's parameters give the size of a block, Mosaic's the number of tiles each way.
 */
#include "plugins/tools/transitions/BlockTransitions.h"

#include <algorithm>
#include <cmath>

#include "plugins/tools/selection/MaskAccess.h"
#include "plugins/tools/selection/StoredValue.h"
#include "plugins/tools/transitions/RuntimeRandom.h"
#include "plugins/tools/transitions/TransitionIds.h"
#include "plugins/tools/transitions/TransitionPage.h"

namespace {

using namespace TransitionIds;

constexpr uint32_t kReplace = 1000;
// A constant seed gives the n-th block of a grid the same draw in each frame; with a varying one
// the pattern would jump between frames.
constexpr uint32_t kSeed = 1;

constexpr TransitionDescriptor kFade = {kFadeName, kNoSettingsPage, 0};
constexpr TransitionDescriptor kDissolve = {kDissolveName, kDissolvePage, TRNDissolve::kParamCount};
constexpr TransitionDescriptor kMosaic = {kMosaicName, kMosaicPage, TRNMosaic::kParamCount};

constexpr PageSpec kFadePage = {nullptr, 0, true};

// A count field of the block pages: a whole number shown as in edit fields.
constexpr PageField CountField(int id, int32_t param, double minimum, double start) {
  return {PageControl::kNumber, id, 0, param, false, minimum, 4000, start, 1, 4000, 0x1000000, 0, 1, 10,
          0, false, ValueText::kNone, false, false};
}

constexpr PageField kDissolveFields[] = {CountField(1175, 0, 1, 1), CountField(1176, 1, 1, 1)};
constexpr PageField kMosaicFields[] = {CountField(1177, 0, 2, 10), CountField(1178, 1, 2, 10)};

// A block size in frame pixels: at least 1 and at most the frame's side, so a
// block larger than the frame is the one block covering it.
int64_t BlockSide(int32_t stored, float scale, int32_t frameSide) {
  // The size is scaled and cut to whole pixels: 10 at scale 0.25 gives 2.5 and so 2.
  const double scaled = std::trunc(static_cast<double>(stored) * scale);
  // Written as a negation so that a NaN is caught too, along with sizes that truncate to 0.
  if (!(scaled >= 1)) return 1;
  return std::max<int64_t>(1, std::min<double>(scaled, frameSide));
}

}  // namespace

TRNFade::TRNFade(IUnknown* outer) : TransitionBase(outer, kFade, nullptr) {}
PluginPage* TRNFade::MakePage(IHostUI* site) { return MakeTransitionPage(site, kFadePage); }

HRESULT TRNFade::Render(ITransitionHost* host, float t, float, int32_t, int32_t, int32_t, int32_t, CellHandle start,
                        CellHandle end, CellHandle out) {
  const HRESULT copied = host->Copy(start, out);
  if (FAILED(copied)) return copied;
  return host->Blend(end, out, t);
}

TRNDissolve::TRNDissolve(IUnknown* outer) : TransitionBase(outer, kDissolve, params_) {}
PluginPage* TRNDissolve::MakePage(IHostUI* site) { return MakeTransitionPage(site, {kDissolveFields, 2, false}); }

HRESULT TRNDissolve::Render(ITransitionHost* host, float t, float scale, int32_t, int32_t, int32_t width,
                            int32_t height, CellHandle start, CellHandle end, CellHandle out) {
  const int64_t blockWidth = BlockSide(StoredInt(params_[0]), scale, width);
  const int64_t blockHeight = BlockSide(StoredInt(params_[1]), scale, height);
  RuntimeRandom random(kSeed);
  const HRESULT copied = host->Copy(start, out);
  if (FAILED(copied)) return copied;
  MaskBuffer block(blockWidth, blockHeight, 4);
  if (!block) return E_OUTOFMEMORY;
  // Rounded up so that a remainder gets a block of its own: width 100 with blocks of 30 gives 129
  // / 30 = 4 columns, the last starting at 90.
  const int64_t columns = (width + blockWidth - 1) / blockWidth;
  const int64_t rows = (height + blockHeight - 1) / blockHeight;
  HRESULT written = S_OK;
  for (int64_t y = 0; y < rows; ++y) {
    for (int64_t x = 0; x < columns; ++x) {
      // The draw is taken for each block, switched or not; leaving one out would shift the draws
      // of the blocks after it.
      if (!Switched(t, random.Next())) continue;
      const auto left = static_cast<int32_t>(x * blockWidth);
      const auto top = static_cast<int32_t>(y * blockHeight);
      const auto right = static_cast<int32_t>(left + blockWidth);
      const auto bottom = static_cast<int32_t>(top + blockHeight);
      const HRESULT read = host->ReadBlock(end, left, top, right, bottom, block.get());
      if (FAILED(read)) return read;
      written = host->WriteBlock(out, left, top, right, bottom, block.get(), kReplace);
      if (FAILED(written)) return written;
    }
  }
  return written;
}

TRNMosaic::TRNMosaic(IUnknown* outer) : TransitionBase(outer, kMosaic, params_) {}
PluginPage* TRNMosaic::MakePage(IHostUI* site) { return MakeTransitionPage(site, {kMosaicFields, 2, false}); }

// Counts beyond the frame give empty tiles; they take their draw and are
// left out, so the order of the others stays as it was.
HRESULT TRNMosaic::Render(ITransitionHost* host, float t, float, int32_t, int32_t, int32_t width, int32_t height,
                          CellHandle start, CellHandle end, CellHandle out) {
  // The lower limit of 1 keeps the divisions below from dividing by zero, and the 64-bit counts
  // let x * width be computed without overflow.
  const int64_t across = std::clamp(StoredInt(params_[0]), 1, kMaxTiles);
  const int64_t down = std::clamp(StoredInt(params_[1]), 1, kMaxTiles);
  RuntimeRandom random(kSeed);
  const HRESULT copied = host->Copy(start, out);
  if (FAILED(copied)) return copied;
  // Rounding makes tile sizes differ by one pixel at most: 25 pixels over 10 tiles give widths of
  // 2 and 3, and 25 / 10 + 1 = 3 holds either.
  MaskBuffer tile(width / across + 1, height / down + 1, 4);
  if (!tile) return E_OUTOFMEMORY;
  HRESULT written = S_OK;
  for (int64_t y = 0; y < down; ++y) {
    for (int64_t x = 0; x < across; ++x) {
      if (!Switched(t, random.Next())) continue;
      // Neighbours share an edge, so there are no gaps or overlaps: with 10 tiles over 25 pixels,
      // tile 1 spans 2..5 and tile 2 spans 5..7.
      const auto left = static_cast<int32_t>(x * width / across);
      const auto top = static_cast<int32_t>(y * height / down);
      const auto right = static_cast<int32_t>((x * width + width) / across);
      const auto bottom = static_cast<int32_t>((y + 1) * height / down);
      // With 4000 tiles over 1000 pixels, tile 0 spans 0..0 and is skipped, while tile 3 spans
      // 0..1 and is written.
      if (left >= right || top >= bottom) continue;
      const HRESULT read = host->ReadBlock(end, left, top, right, bottom, tile.get());
      if (FAILED(read)) return read;
      written = host->WriteBlock(out, left, top, right, bottom, tile.get(), kReplace);
      if (FAILED(written)) return written;
    }
  }
  return written;
}
