/*
 * Draws a blurred, tinted copy of the selection's mask, moved by an offset and left out where the
 * selection itself is full. Apply reads one mask large enough for both the unmoved and the moved
 * area, BlurMask blurs it in place using the spare bytes of each mask pixel, and the last loop
 * combines the blurred mask at the unmoved position with the selection at the moved one. The
 * result is committed as a separate block over the moved area.
 */
#include "plugins/colorfilters/DropShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SliderPage.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kDropShadowDescriptor = ColorFilterRow(kCategoryRender, 63, 116, 164, 7);

namespace {

// Offsets and blur from stored values are held to this before truncation;
// anything near it asks for more memory than any machine has.
constexpr int32_t kLongestReach = 1 << 28;

// Byte 3 of a mask pixel holds the selection, byte 2 the row-blurred mask,
// byte 1 the blurred mask.
constexpr int kMaskByte = 3;
constexpr int kRowBlurByte = 2;
constexpr int kBlurByte = 1;

struct MaskGrid {
  uint8_t* bytes;
  int64_t width;
  uint8_t& At(int64_t x, int64_t y, int byte) const { return bytes[(y * width + x) * 4 + byte]; }
};

// Blurs rows and then columns, which costs 2 * taps per pixel instead of taps squared. Each pass
// reads one byte and writes another, so no tap sees a value already blurred in that pass. Results
// are written l pixels in from the edges, and the caller must read the blurred byte only there.
// Dividing by the sum of the weights keeps a full mask at 255.
void BlurMask(const MaskGrid& mask, int64_t height, int64_t l, const std::vector<uint8_t>& k, uint32_t total) {
  const int64_t taps = 2 * l + 1;
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x + 2 * l < mask.width; ++x) {
      uint64_t sum = 0;
      for (int64_t i = 0; i < taps; ++i) sum += uint32_t{k[size_t(i)]} * mask.At(x + i, y, kMaskByte);
      mask.At(x + l, y, kRowBlurByte) = static_cast<uint8_t>(sum / total);
    }
  }
  for (int64_t y = 0; y + 2 * l < height; ++y) {
    for (int64_t x = 0; x < mask.width; ++x) {
      uint64_t sum = 0;
      for (int64_t i = 0; i < taps; ++i) sum += uint32_t{k[size_t(i)]} * mask.At(x, y + i, kRowBlurByte);
      mask.At(x, y + l, kBlurByte) = static_cast<uint8_t>(sum / total);
    }
  }
}

}  // namespace

// A bell curve centred on tap halfWidth + 0.5, reaching z = -1.3 at tap 0. A halfWidth of 1 gives
// 47, 211, 211; a halfWidth of 0 gives the single weight 47, so the total is never zero and an
// unblurred mask passes through unchanged.
uint8_t ShadowWeight(int64_t tap, int64_t halfWidth) {
  const double d = double(2 * halfWidth + 1) * 0.5;
  const double z = ((double(tap) - d) * 1.3) / d;
  return static_cast<uint8_t>(255.0 * std::exp(-(z * z)));
}

BMPShadowCF::BMPShadowCF(IUnknown* outer) : ColorFilter(outer, kDropShadowDescriptor) {}

namespace {

const SliderSpec kShadowSliders[] = {
    {1163, 1164, 5, 0, 100, 5, 1, 1.0, 0.0, 0, 0, 2, true, 1.0, 1.0, 0.0, 100.0},
};
const FieldSpec kShadowFields[] = {
    {1160, -4000, 4000, 10, 0x1000000, 0, 1, 10, 1, false, -1000, 1000},
    {1161, -4000, 4000, 10, 0x1000000, 0, 1, 10, 0, false, -1000, 1000},
};
// A dark grey at half opacity.
const SliderPageSpec kShadowPage = {kShadowSliders, 1, nullptr, 0, true, {}, kShadowFields, 2,
                                    {PaneKind::kColor, 1165, 0, 3, {0x4000, 0x4000, 0x4000, 0x8000}}};

}  // namespace

PluginPage* BMPShadowCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kShadowPage); }

HRESULT BMPShadowCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  ISelection* selection = nullptr;
  if (FAILED(surface->GetSelection(&selection)) || selection == nullptr) return E_FAIL;
  const double s = block->scale;
  // A positive vertical value moves the shadow toward smaller rows.
  const int64_t dx = TruncClamped(ParamDouble(values_[0]) * s, -kLongestReach, kLongestReach);
  const int64_t dy = TruncClamped(-(ParamDouble(values_[1]) * s), -kLongestReach, kLongestReach);
  // A negative blur acts as its absolute value, so l can serve as a padding and a kernel half
  // width.
  const int64_t l = std::llabs(TruncClamped(ParamDouble(values_[2]) * s, -kLongestReach, kLongestReach));

  // At the bounds' edges the shadow may reach l beyond the block; on every
  // side, so a soft shadow is never cut hard by the last block's edge.
  const RECT& area = block->area;
  const RECT& bounds = block->bounds;
  int64_t left = area.left, top = area.top, right = area.right, bottom = area.bottom;
  if (l > 0) {
    if (left == bounds.left) left -= l;
    if (top == bounds.top) top -= l;
    if (right >= bounds.right) right = std::max<int64_t>(right, int64_t{bounds.right} + l);
    if (bottom >= bounds.bottom) bottom = std::max<int64_t>(bottom, int64_t{bounds.bottom} + l);
  }
  const int64_t width = std::max<int64_t>(right - left, 0);
  const int64_t height = std::max<int64_t>(bottom - top, 0);
  // A grown area no longer fits the block's own pixels and needs its own buffer; otherwise the
  // shadow is built over the block's pixels.
  const bool grown = left != area.left || top != area.top || right != area.right || bottom != area.bottom;
  const int64_t maskWidth = std::llabs(dx) + 2 * l + width;
  const int64_t maskHeight = std::llabs(dy) + 2 * l + height;
  PixelBuffer mask;
  PixelBuffer grownOutput;
  // Both allocations come before the clearing, so running out of memory leaves the block's pixels
  // untouched.
  if (!mask.Allocate(maskWidth, maskHeight, 4)) return E_OUTOFMEMORY;
  if (grown && !grownOutput.Allocate(width, height)) return E_OUTOFMEMORY;
  uint16_t* output = grown ? grownOutput.data() : BlockPixels(block);
  std::memset(mask.bytes(), 0, static_cast<size_t>(maskWidth * maskHeight * 4));
  // The drawing loop skips pixels without shadow, so they must already be transparent.
  std::memset(output, 0, static_cast<size_t>(width * height * 8));

  const RECT r2 = {int32_t(left + dx), int32_t(top + dy), int32_t(right + dx), int32_t(bottom + dy)};
  FilterBlock request;
  // Spans the unmoved and the moved area plus l on each side, matching the mask's size: left 100,
  // right 200, dx 10 and l 5 give 95 to 215, which is 120 = 10 + 2 * 5 + 100.
  request.area = {int32_t(std::min(left, left + dx) - l), int32_t(std::min(top, top + dy) - l),
                  int32_t(std::max(right, right + dx) + l), int32_t(std::max(bottom, bottom + dy) + l)};
  request.kind = kBlockPixels32;
  request.pixels = mask.bytes();
  const HRESULT read = selection->ReadMask(&request);
  if (FAILED(read)) return read;

  std::vector<uint8_t> kernel(size_t(2 * l + 1));
  uint32_t total = 0;
  for (int64_t i = 0; i <= 2 * l; ++i) total += kernel[size_t(i)] = ShadowWeight(i, l);
  const MaskGrid grid = {mask.bytes(), maskWidth};
  BlurMask(grid, maskHeight, l, kernel, total);

  // Columns of the mask where the unmoved (rx) and moved (sx) areas begin; the mask starts l
  // before the smaller of the two. With dx 10 and l 5 they are 5 and 15; with dx -10 they swap to
  // 15 and 5. Rows work alike.
  const int64_t rx = dx >= 0 ? l : -dx + l;
  const int64_t sx = dx >= 0 ? dx + l : l;
  const int64_t ry = dy >= 0 ? l : -dy + l;
  const int64_t sy = dy >= 0 ? dy + l : l;
  // Values 3, 4 and 5 fill channels 2, 1 and 0, so the order is reversed here; value 6 is the
  // opacity.
  const uint16_t colour[4] = {ParamChannel(values_[5]), ParamChannel(values_[4]), ParamChannel(values_[3]),
                              ParamChannel(values_[6])};
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x < width; ++x) {
      const uint32_t blurred = grid.At(rx + x, ry + y, kBlurByte);
      const uint32_t selected = grid.At(sx + x, sy + y, kMaskByte);
      if (blurred == 0 || selected == 255) continue;
      uint16_t* pixel = output + (y * width + x) * 4;
      pixel[0] = colour[0];
      pixel[1] = colour[1];
      pixel[2] = colour[2];
      // The product peaks at 255 * 255 * 65535 = 4261413375, which still fits 32 unsigned bits.
      // Partly selected pixels get proportionally less shadow, and the colour is stored without
      // being multiplied by alpha.
      pixel[3] = static_cast<uint16_t>(((255 - selected) * blurred * colour[3]) >> 16);
    }
  }
  // The copy keeps the block's other fields while the area moves by the offset; output's first
  // pixel belongs at r2's top left corner. The merge ignores the selection because the shadow lies
  // mostly outside it, and the loop above has already held it back inside.
  FilterBlock shadow = *block;
  shadow.area = r2;
  shadow.kind = kBlockPixels64;
  shadow.pixels = output;
  shadow.mergeCode = kMergeOverIgnoringSelection;
  surface->CommitBlock(&shadow, kMergeOverIgnoringSelection);
  return S_OK;
}
