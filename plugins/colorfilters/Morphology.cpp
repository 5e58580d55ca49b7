/*
 * Gives each covered pixel, channel by channel, the largest or smallest value among itself and its
 * four direct neighbours; diagonal ones don't count. The source is read one pixel larger on every
 * side than the block, so border pixels need no special case. Apply passes that enlarged copy to
 * MorphologyPixels, which walks the rows and lets MorphologyRow do four pixels at a time with AVX2
 * before a scalar remainder. The fourth word is only read as coverage and stays in place for the
 * colour-only merge.
 */
#include "plugins/colorfilters/Morphology.h"

#include <algorithm>

#include <immintrin.h>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/NeighbourRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/server/objects/NoSettingsPage.h"

// No settings dialog and a value count of 0 go together with MakeNoSettingsPage below.
const ColorFilterDescriptor kDilateDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryEffect, 82, kNoSettingsDialog, 147, 0);
const ColorFilterDescriptor kErodeDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryEffect, 83, kNoSettingsDialog, 148, 0);

namespace {

// Unaligned loads are needed, since the left and right neighbours start 4 words off the centre.
__attribute__((target("avx2"))) inline __m256i Load16(const uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Pixels four a step with AVX2, as MorphologyRow takes them; answers how
// many it took.
template <MorphologyOp Op>
__attribute__((target("avx2"))) int64_t MorphologyQuads(uint16_t* pixel, const uint16_t* centre, int64_t stride,
                                                       int64_t width) {
  // Ones in every fourth lane, so that the final blend always keeps the old coverage word.
  const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  int64_t x = 0;
  // The last group reads its right neighbour from the margin pixel just past the row, so the
  // source must have that margin.
  for (; x + 4 <= width; x += 4, pixel += 16, centre += 16) {
    const __m256i c = Load16(centre), up = Load16(centre - stride), down = Load16(centre + stride);
    const __m256i left = Load16(centre - 4), right = Load16(centre + 4);
    // The comparison is unsigned and per lane, so channels don't influence one another: the result
    // can combine the blue of one neighbour with the red of another.
    const __m256i extreme =
        Op == MorphologyOp::kDilate
            ? _mm256_max_epu16(_mm256_max_epu16(_mm256_max_epu16(c, up), _mm256_max_epu16(left, right)), down)
            : _mm256_min_epu16(_mm256_min_epu16(_mm256_min_epu16(c, up), _mm256_min_epu16(left, right)), down);
    const __m256i old = Load16(pixel);
    // Each pixel's coverage in all four of its lanes.
    const __m256i coverage = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(old, 0xFF), 0xFF);
    // A lane keeps its old content when its pixel has coverage 0 or when it is the coverage word
    // itself.
    const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi16(coverage, _mm256_setzero_si256()), alphaLanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), _mm256_blendv_epi8(extreme, old, keep));
  }
  return x;
}

// One block row by the fast path: each colour channel of a covered pixel
// takes the extreme of its cross; the alpha and uncovered pixels stay.
template <MorphologyOp Op>
__attribute__((target_clones("avx2", "default"))) void MorphologyRow(uint16_t* __restrict pixel,
                                                                      const uint16_t* __restrict centre,
                                                                      int64_t stride, int64_t width) {
  // The quads answer in pixels, while the loop below counts words. For a width of 10 they take 8
  // pixels and the loop starts at word 32.
  const int64_t first = HasAvx2() ? MorphologyQuads<Op>(pixel, centre, stride, width) * 4 : 0;
  const uint16_t* __restrict above = centre - stride;
  const uint16_t* __restrict below = centre + stride;
  auto pick = [](uint16_t a, uint16_t b) { return Op == MorphologyOp::kDilate ? (a > b ? a : b) : (a < b ? a : b); };
  for (int64_t i = first; i < width * 4; i += 4) {
    const bool covered = pixel[i + 3] != 0;
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
      const uint16_t v =
          pick(pick(pick(centre[i + k], above[i + k]), pick(centre[i + k - 4], centre[i + k + 4])), below[i + k]);
      // The old value is stored back for uncovered pixels, which amounts to skipping them.
      pixel[i + k] = covered ? v : pixel[i + k];
    }
  }
}

}  // namespace

void MorphologyPixels(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, MorphologyOp op) {
  // Source rows hold two margin pixels more than block rows, four words each. For a width of 5 the
  // stride is 28 words.
  const int64_t stride = (width + 2) * 4;
  for (int64_t y = 0; y < height; ++y) {
    uint16_t* row = block + y * width * 4;
    // Skips the margin row above and the margin pixel at the left: with that stride, row 0 starts
    // at word 32.
    const uint16_t* centre = source + (y + 1) * stride + 4;
    if (op == MorphologyOp::kDilate) {
      MorphologyRow<MorphologyOp::kDilate>(row, centre, stride, width);
    } else {
      MorphologyRow<MorphologyOp::kErode>(row, centre, stride, width);
    }
  }
}

void MorphologyPixelsPlain(uint16_t* block, int64_t width, int64_t height, const uint16_t* source,
                           MorphologyOp op) {
  // Expects the same one-pixel margin as MorphologyPixels, and hands over only covered pixels with
  // their source centre.
  ForEachCoveredWithMargin(block, width, height, source,
                           [&](uint16_t* pixel, const uint16_t* centre, int64_t stride) {
                             const uint16_t* above = centre - stride;
                             const uint16_t* below = centre + stride;
                             for (int k = 2; k >= 0; --k) {
                               const auto values = {centre[k], above[k], centre[k - 4], centre[k + 4], below[k]};
                               pixel[k] = op == MorphologyOp::kDilate ? std::max(values) : std::min(values);
                             }
                           });
}

template <MorphologyOp Op>
PluginPage* MorphologyFilter<Op>::MakePage(IHostUI* site) {
  return MakeNoSettingsPage(site);
}

template <MorphologyOp Op>
HRESULT MorphologyFilter<Op>::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  // The growth by 1 is what the stride in MorphologyPixels assumes; any other amount would shift
  // every row. The sizes passed on remain those of the block's own area.
  return FilterFromSource(surface, block, GrownRect(block->area, 1), kMergeColorOnly, [&](const uint16_t* source) {
    MorphologyPixels(BlockPixels(block), RectWidth(block->area), RectHeight(block->area), source, Op);
  });
}

// The member bodies live in this source file, so the two operations are instantiated here for
// other files to link against. A further operation would need its own line.
template class MorphologyFilter<MorphologyOp::kDilate>;
template class MorphologyFilter<MorphologyOp::kErode>;
