/*
 * Blurs the selection mask with a bell-shaped kernel in two passes, first along rows and then
 * along columns. Apply opens the surface's selection through OnSelection and hands it to
 * ApplyFeather, which reads a grown area of the mask, filters it in private buffers and writes the
 * result back in one call. The amount is edited on the shared amount page, set up by
 * kFeatherAmount.
 */
#include "plugins/tools/selection/Feather.h"

#include <cmath>

#include "plugins/tools/selection/MaskAccess.h"
#include "plugins/tools/selection/SelectionAmountPage.h"
#include "plugins/tools/selection/SelectionModifierIds.h"

namespace {

constexpr SelectionFilterDescriptor kFeather = {SelectionModifierIds::kFeatherName, SelectionModifierIds::kFeatherPage};
// The ids are those of the caption, the field and the unit; 15 is the starting amount. The limit
// is a function, so it is looked up when a page is made.
constexpr AmountPageSpec kFeatherAmount = {1141, 1142, 1143, 15, &FeatherMaxAmount};

}  // namespace

SELFeather::SELFeather(IUnknown* outer) : SelectionFilterBase(outer, kFeather) {}
PluginPage* SELFeather::MakePage(IHostUI* site) { return MakeSelectionAmountPage(site, kFeatherAmount); }
HRESULT SELFeather::Apply(IDrawSurface* surface) {
  return OnSelection(surface, [this](const SelectionTarget& target) { return ApplyFeather(target, Value()); });
}

uint32_t FeatherKernel(int64_t amount, uint8_t* weights) {
  const int64_t taps = 2 * amount + 1;
  const double half = static_cast<double>(taps) * 0.5;
  uint32_t sum = 0;
  for (int64_t i = 0; i < taps; ++i) {
    // The first tap sits at t = -1.3 for every amount and weighs 47, so the sum is never 0 and can
    // be divided by. Amount 0 has that one tap only and leaves values unchanged.
    const double t = (static_cast<double>(i) - half) * 1.3 / half;
    weights[i] = static_cast<uint8_t>(255.0 * std::exp(-t * t));
    sum += weights[i];
  }
  return sum;
}

// The row pass keeps its result in byte 2 of the input pixels; the output is
// written once at the end, so a cancel or a failed read leaves the mask alone.
HRESULT ApplyFeather(const SelectionTarget& target, int32_t storedAmount) {
  const RECT& bounds = target.bounds;
  ISelection* selection = target.selection;
  const int64_t amount = StoredAmount(storedAmount);
  RECT inputArea{};
  RECT outputArea{};
  // The output reaches one amount beyond the bounds, and its outermost pixels need another amount
  // of input around them. Bounds 10 wide with amount 3 give 22 input and 16 output columns.
  if (!GrowBounds(bounds, 2 * amount, &inputArea) || !GrowBounds(bounds, amount, &outputArea)) return E_FAIL;
  const int64_t inWidth = int64_t{inputArea.right} - inputArea.left;
  const int64_t inHeight = int64_t{inputArea.bottom} - inputArea.top;
  const int64_t outWidth = int64_t{outputArea.right} - outputArea.left;
  const int64_t outHeight = int64_t{outputArea.bottom} - outputArea.top;
  if (outWidth <= 0 || outHeight <= 0) return S_OK;
  MaskBuffer input(inWidth, inHeight, 4);
  MaskBuffer output(outWidth, outHeight, 4, true);
  MaskBuffer kernel(2 * amount + 1, 1, 1);
  if (!input || !output || !kernel) return E_FAIL;
  const HRESULT read = target.Read(inputArea, input.get());
  if (FAILED(read)) return read;
  const uint8_t* m = kernel.get();
  const uint32_t sum = FeatherKernel(amount, kernel.get());
  const int64_t taps = 2 * amount + 1;
  HRESULT progress = S_OK;
  uint8_t* in = input.get();
  for (int64_t r = 0; r < inHeight; ++r) {
    uint8_t* rowPixels = in + r * inWidth * 4;
    for (int64_t c = 0; c < outWidth; ++c) {
      uint32_t total = 0;
      for (int64_t j = 0; j < taps; ++j) total += m[j] * rowPixels[(c + j) * 4 + 3];
      // Byte 3 must stay as read, because later sums in this row still use it; c + amount is the
      // input column of output column c.
      rowPixels[(c + amount) * 4 + 2] = static_cast<uint8_t>(total / sum);
    }
    progress = selection->Progress(static_cast<float>(static_cast<double>(r) / static_cast<double>(inHeight) * 0.5));
    if (progress < 0) return progress;
  }
  uint8_t* out = output.get();
  for (int64_t i = 0; i < outHeight; ++i) {
    for (int64_t c = 0; c < outWidth; ++c) {
      uint32_t total = 0;
      // Starts amount rows above the output row's own place and takes byte 2, the row pass's
      // result.
      const uint8_t* column = in + ((i * inWidth) + c + amount) * 4 + 2;
      for (int64_t j = 0; j < taps; ++j) total += m[j] * column[j * inWidth * 4];
      out[(i * outWidth + c) * 4 + 3] = static_cast<uint8_t>(total / sum);
    }
    progress = selection->Progress(
        static_cast<float>((static_cast<double>(i) / static_cast<double>(outHeight) + 1.0) * 0.5));
    if (progress < 0) return progress;
  }
  target.Write(outputArea, out);
  return progress;
}
