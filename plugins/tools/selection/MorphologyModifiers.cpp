/*
 * Shrinks or widens a selection by replacing mask values with the minimum or maximum under a disc.
 * Both classes open the selection through OnSelection and share ApplyDiscMorphology, told apart by
 * its last argument. That function copies the mask bytes into a plane, lets DiscMorphology compute
 * one row at a time and writes each row back.
 */
#include "plugins/tools/selection/MorphologyModifiers.h"

#include "plugins/tools/selection/DiscMorphology.h"
#include "plugins/tools/selection/MaskAccess.h"
#include "plugins/tools/selection/SelectionAmountPage.h"
#include "plugins/tools/selection/SelectionModifierIds.h"

namespace {

using namespace SelectionModifierIds;

constexpr SelectionFilterDescriptor kContract = {kContractName, kContractPage};
constexpr SelectionFilterDescriptor kExpand = {kExpandName, kExpandPage};
constexpr AmountPageSpec kContractAmount = {1147, 1148, 1149, 15, &ContractMaxAmount};
constexpr AmountPageSpec kExpandAmount = {1144, 1145, 1146, 15, &ExpandMaxAmount};

}  // namespace

SELContract::SELContract(IUnknown* outer) : SelectionFilterBase(outer, kContract) {}
PluginPage* SELContract::MakePage(IHostUI* site) { return MakeSelectionAmountPage(site, kContractAmount); }
HRESULT SELContract::Apply(IDrawSurface* surface) {
  return OnSelection(surface, [this](const SelectionTarget& target) { return ApplyDiscMorphology(target, Value(), false); });
}

SELExpand::SELExpand(IUnknown* outer) : SelectionFilterBase(outer, kExpand) {}
PluginPage* SELExpand::MakePage(IHostUI* site) { return MakeSelectionAmountPage(site, kExpandAmount); }
HRESULT SELExpand::Apply(IDrawSurface* surface) {
  return OnSelection(surface, [this](const SelectionTarget& target) { return ApplyDiscMorphology(target, Value(), true); });
}

// The whole band of 2A around the bounds is read into a one-byte plane before
// any row is written, so a written row never feeds the rows after it. A
// failed read ends the run with nothing written.
HRESULT ApplyDiscMorphology(const SelectionTarget& target, int32_t storedAmount, bool expand) {
  const RECT& bounds = target.bounds;
  const int64_t amount = StoredAmount(storedAmount);
  RECT outer{};
  // One amount is room for the selection to grow, the second is what the disc reaches from there.
  // Bounds 10 high with amount 3 give a plane of 22 rows, of which rows 3 to 18 are written.
  if (!GrowBounds(bounds, 2 * amount, &outer)) return E_FAIL;
  const int64_t planeWidth = int64_t{outer.right} - outer.left;
  const int64_t planeHeight = int64_t{outer.bottom} - outer.top;
  if (planeWidth <= 0 || planeHeight <= 0) return S_OK;
  MaskBuffer plane(planeWidth, planeHeight, 1);
  if (!plane) return E_FAIL;
  MaskBuffer row(planeWidth, 1, 4);
  if (!row) return E_FAIL;
  for (int64_t r = 0; r < planeHeight; ++r) {
    const LONG y = static_cast<LONG>(outer.top + r);
    const HRESULT read = target.Read({outer.left, y, outer.right, y + 1}, row.get());
    if (FAILED(read)) return read;
    // From here to the end of the loop body this name hides the selection parameter, so the read
    // has to come before it.
    uint8_t* target = plane.get() + r * planeWidth;
    for (int64_t p = 0; p < planeWidth; ++p) target[p] = row.get()[4 * p + 3];
  }
  DiscMorphology disc(amount, planeWidth);
  MaskBuffer values(planeWidth, 1, 1);
  // Checked before the loop, so a missing buffer fails with the mask still untouched.
  if (!disc.ready() || !values) return E_FAIL;
  for (int64_t c = amount; c < planeHeight - amount; ++c) {
    if (expand) {
      disc.Dilate(plane.get(), c, values.get());
    } else {
      disc.Erode(plane.get(), c, values.get());
    }
    for (int64_t p = 0; p < planeWidth; ++p) {
      // In the outer columns a disc of this radius would reach past the plane's edge, so they are
      // written as 0 instead of a computed value.
      const bool outerBand = p < amount || p >= planeWidth - amount;
      row.get()[4 * p + 3] = outerBand ? 0 : values.get()[p];
    }
    const LONG y = static_cast<LONG>(outer.top + c);
    target.Write({outer.left, y, outer.right, y + 1}, row.get());
  }
  return S_OK;
}
