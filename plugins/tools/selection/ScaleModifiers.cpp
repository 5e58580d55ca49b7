/*
 * Scales the coverage in the selection mask, either pixel by pixel from the image or by one
 * percentage for the whole selection. SELMap takes its mode from MapPage's two radio buttons and
 * works row by row in Remap, reading the mask and the image side by side. SELOpacity uses the
 * shared amount page and handles the bounds as one block in Scale, so its mask is written in a
 * single call.
 */
#include "plugins/tools/selection/ScaleModifiers.h"

#include <algorithm>
#include <new>

#include "plugins/tools/selection/FamilyPage.h"
#include "plugins/tools/selection/MaskAccess.h"
#include "plugins/tools/selection/SelectionAmountPage.h"
#include "plugins/tools/selection/SelectionModifierIds.h"

namespace {

using namespace SelectionModifierIds;

constexpr SelectionFilterDescriptor kMap = {kMapName, kMapPage};
constexpr SelectionFilterDescriptor kOpacity = {kOpacityName, kOpacityPage};
// What a slider field sends its page; this page has none to hear.
constexpr UINT kSliderChanged = 2116;
// 1207 is also the id of SELMap's intensity button; the two belong to different dialogs, so they
// do not collide.
constexpr AmountPageSpec kOpacityScaling = {1207, 1208, 1209, 100, &OpacityMaxAmount};

// Shows the mode as a pair of radio buttons and carries it, with its enabled state, to and from
// values[0]. Clicks go through UserChanged; loading and initialising notify the site themselves,
// once the Updating scope has closed.
class MapPage final : public FamilyPage {
 public:
  using FamilyPage::FamilyPage;

  HRESULT SaveToParams(ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    StoreInt(values[0], Checked(SELMap::kIntensityButton) ? SELMap::kIntensity : SELMap::kTransparency, 0, 1, false,
             ItemEnabled(SELMap::kIntensityButton));
    return S_OK;
  }

  HRESULT LoadFromParams(const ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    {
      Updating updating(*this);
      Select(StoredInt(values[0]) != 0);
      // Bit 0 holds the enabled state. SaveToParams reads it back from the intensity button, so
      // the button has to be switched here along with the others.
      const bool enabled = (values[0].enabled & 1) != 0;
      for (int id : {SELMap::kGroupBox, SELMap::kTransparencyButton, SELMap::kIntensityButton}) EnableItem(id, enabled);
    }
    NotifySite();
    return S_OK;
  }

 private:
  void Select(bool intensity) {
    // CheckRadioButton clears every button in the id range and checks one, so the two ids must
    // stay adjacent and in ascending order.
    CheckRadioButton(GetHandle(), SELMap::kTransparencyButton, SELMap::kIntensityButton,
                     intensity ? SELMap::kIntensityButton : SELMap::kTransparencyButton);
  }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITDIALOG) {
      Dialog::DialogProc(window, message, wParam, lParam);
      {
        Updating updating(*this);
        Select(false);
      }
      NotifySite();
      return TRUE;
    }
    if (message == kSliderChanged) return FALSE;
    if (message == WM_COMMAND) {
      const int id = LOWORD(wParam);
      // Commands from other controls end here and do not reach the base dialog.
      if (id != SELMap::kTransparencyButton && id != SELMap::kIntensityButton) return FALSE;
      if (HIWORD(wParam) == BN_CLICKED) UserChanged();
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }
};

// The mean of the three colour bytes, truncated.
uint32_t Brightness(const uint8_t* pixel) { return (uint32_t{pixel[0]} + pixel[1] + pixel[2]) / 3; }

}  // namespace

SELMap::SELMap(IUnknown* outer) : SelectionFilterBase(outer, kMap) {}
PluginPage* SELMap::MakePage(IHostUI* site) { return new (std::nothrow) MapPage(site); }

// Rows already written stay written when the user cancels; a row whose mask
// or image cannot be read ends the run before it is written.
HRESULT SELMap::Apply(IDrawSurface* surface) {
  return OnSelection(surface, [&](const SelectionTarget& target) { return Remap(surface, target); });
}

HRESULT SELMap::Remap(IDrawSurface* surface, const SelectionTarget& target) const {
  const RECT& bounds = target.bounds;
  const int32_t mode = Value();
  const int64_t width = int64_t{bounds.right} - bounds.left;
  const int64_t height = int64_t{bounds.bottom} - bounds.top;
  if (width <= 0 || height <= 0) return S_OK;
  MaskBuffer mask(width, 1, 4);
  MaskBuffer image(width, 1, 4);
  if (!mask || !image) return E_FAIL;
  for (int64_t i = 0; i < height; ++i) {
    const LONG y = static_cast<LONG>(bounds.top + i);
    const RECT row = {bounds.left, y, bounds.right, y + 1};
    FilterBlock imageRequest = MaskRequest(row, image.get());
    HRESULT read = target.Read(row, mask.get());
    if (SUCCEEDED(read)) read = surface->ReadBlock(&imageRequest);
    if (FAILED(read)) return read;
    for (int64_t p = 0; p < width; ++p) {
      uint8_t& coverage = mask.get()[4 * p + 3];
      const uint8_t* pixel = image.get() + 4 * p;
      if (mode == kTransparency) {
        // The product is truncated: alpha 128 with coverage 200 gives 25600 / 255 = 100. Either
        // factor is at most 255, so coverage can only fall or stay. A mode other than these two
        // leaves it as read.
        coverage = static_cast<uint8_t>(uint32_t{pixel[3]} * coverage / 255);
      } else if (mode == kIntensity) {
        coverage = static_cast<uint8_t>(Brightness(pixel) * coverage / 255);
      }
    }
    target.Write(row, mask.get());
    const HRESULT progress =
        target.selection->Progress(static_cast<float>(static_cast<double>(i) / static_cast<double>(height)));
    if (progress < 0) return progress;
  }
  return S_OK;
}

SELOpacity::SELOpacity(IUnknown* outer) : SelectionFilterBase(outer, kOpacity) {}
PluginPage* SELOpacity::MakePage(IHostUI* site) { return MakeSelectionAmountPage(site, kOpacityScaling); }

HRESULT SELOpacity::Apply(IDrawSurface* surface) {
  return OnSelection(surface, [this](const SelectionTarget& target) { return Scale(target); });
}

HRESULT SELOpacity::Scale(const SelectionTarget& target) const {
  const RECT& bounds = target.bounds;
  const int64_t scaling = StoredAmount(Value());
  const int64_t width = int64_t{bounds.right} - bounds.left;
  const int64_t height = int64_t{bounds.bottom} - bounds.top;
  if (width <= 0 || height <= 0) return S_OK;
  MaskBuffer mask(width, height, 4);
  if (!mask) return E_FAIL;
  // Any read error is answered as E_FAIL, where Remap passes on the code it got.
  if (FAILED(target.Read(bounds, mask.get()))) return E_FAIL;
  // MaskBuffer has already refused sizes whose product overflows, so width * height fits here.
  for (int64_t p = 0; p < width * height; ++p) {
    uint8_t& coverage = mask.get()[4 * p + 3];
    // Amounts above 100 can raise the coverage, hence the cap: 150 with coverage 200 gives 300,
    // stored as 255. Amount 50 with coverage 201 truncates to 100.
    coverage = static_cast<uint8_t>(std::min<int64_t>(scaling * coverage / 100, 255));
  }
  target.Write(bounds, mask.get());
  return S_OK;
}
