/*
 * Turns the block's area upside down or left to right by fetching, for each row or column, the
 * line at the mirrored position. Apply first saves the coverage from the block's alpha, then reads
 * the unturned picture into the block, and finally blends the mirrored lines over it by that
 * coverage. One template serves both directions, with the axis fixed at compile time.
 */
#include "plugins/colorfilters/FlipMirror.h"

#include <algorithm>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/server/objects/NoSettingsPage.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kFlipDescriptor = ColorFilterRow(kCategoryDeformation, 85, kNoSettingsDialog, 154, 0);
const ColorFilterDescriptor kMirrorDescriptor = ColorFilterRow(kCategoryDeformation, 91, kNoSettingsDialog, 157, 0);

namespace {

// Flip in the Deformation menu turns about the selection's middle.
RECT TurnBounds(IDrawSurface* surface, const FilterBlock* block, uint32_t category) {
  // The block's own bounds remain the answer unless the category matches, a selection exists and
  // its bounds can be read.
  RECT bounds = block->bounds;
  ISelection* selection = nullptr;
  if (category == kCategoryDeformation && SUCCEEDED(surface->GetSelection(&selection)) && selection != nullptr &&
      selection->HasSelection() != 0) {
    RECT selected{};
    if (SUCCEEDED(selection->GetBounds(&selected))) bounds = selected;
  }
  return bounds;
}

}  // namespace

template <TurnAxis Axis>
PluginPage* TurnFilter<Axis>::MakePage(IHostUI*) {
  // Flip and Mirror's pages report nothing to the site.
  return MakeNoSettingsPage(nullptr);
}

template <TurnAxis Axis>
HRESULT TurnFilter<Axis>::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  constexpr bool kRows = Axis == TurnAxis::kRows;
  const RECT& area = block->area;
  const int64_t w = RectWidth(area);
  const int64_t h = RectHeight(area);
  const RECT bounds = kRows ? TurnBounds(surface, block, hostInfo().category) : block->bounds;
  PixelBuffer coverage;
  PixelBuffer line;
  if (!coverage.Allocate(w, h, sizeof(uint16_t)) || !line.Allocate(kRows ? w : h, 1)) return E_OUTOFMEMORY;
  uint16_t* pixels = BlockPixels(block);
  const int64_t n = BlockPixelCount(block);
  // The read below overwrites the block, alpha included, so the coverage has to be copied out
  // first.
  for (int64_t p = 0; p < n; ++p) coverage.data()[p] = pixels[p * 4 + 3];
  const HRESULT read = ReadInto(surface, area, kBlockPixels64, pixels);
  if (read != S_OK) return ResultWithoutCommit(read);
  // A turned line outside the image is the image's nearest line.
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  const bool knowsSize = CanvasSize(surface, &imageWidth, &imageHeight);
  const int64_t lines = kRows ? h : w;
  for (int64_t l = 0; l < lines; ++l) {
    // Bottom and right are exclusive, hence the - 1: with bounds 10 to 20, row 10 pairs with 19
    // and row 12 with 17. The sum is taken in 64 bits so that large coordinates cannot overflow.
    int64_t turned = kRows ? int64_t{bounds.top} + bounds.bottom - 1 - (area.top + l)
                           : int64_t{bounds.left} + bounds.right - 1 - (area.left + l);
    if (knowsSize) turned = std::clamp<int64_t>(turned, 0, (kRows ? imageHeight : imageWidth) - 1);
    const auto at = static_cast<int32_t>(turned);
    const RECT source = kRows ? RECT{area.left, at, area.right, at + 1} : RECT{at, area.top, at + 1, area.bottom};
    const HRESULT lineRead = ReadInto(surface, source, kBlockPixels64, line.bytes());
    if (FAILED(lineRead)) return lineRead;
    // A line that succeeds without S_OK keeps its unturned pixels.
    if (lineRead != S_OK) continue;
    const int64_t count = kRows ? w : h;
    for (int64_t i = 0; i < count; ++i) {
      const int64_t p = kRows ? l * w + i : i * w + l;
      const uint16_t k = coverage.data()[p];
      if (k == 0) continue;
      // Coverage 65535 takes the turned channel exactly, and smaller values move part of the way
      // from the unturned one.
      for (int c = 0; c < 4; ++c) pixels[p * 4 + c] = BlendByCoverage(pixels[p * 4 + c], line.data()[i * 4 + c], k);
    }
  }
  block->mergeCode = kMergeReplace;
  surface->CommitBlock(block, kMergeReplace);
  return S_OK;
}

// The members are defined in this source file, so both axes are instantiated here for the classes
// that derive from them elsewhere.
template class TurnFilter<TurnAxis::kRows>;
template class TurnFilter<TurnAxis::kColumns>;
