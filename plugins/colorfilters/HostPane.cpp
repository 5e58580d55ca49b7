/*
 * Manages one pane that the host creates on a settings page and moves its state to and from the
 * parameter values. The description's kind decides which of the two pane pointers can be set; with
 * neither kind, Save and Load succeed without doing anything. Create has to succeed before Save or
 * Load can, as both answer E_FAIL while the pane is absent.
 */
#include "plugins/colorfilters/HostPane.h"

#include "platform/window.h"

namespace {

// Values red, green, blue, alpha against the pane's words blue, green, red, alpha.
constexpr int kWordOfValue[4] = {2, 1, 0, 3};

// Keeps the low 16 bits rather than clamping, so 65536 reads as 0. A value of another type also
// reads as 0.
uint16_t Channel(const ParamValue& value) {
  return value.type == kParamInt ? static_cast<uint16_t>(value.i.value & 0xFFFF) : 0;
}

}  // namespace

void ColorToValues(const uint16_t colour[4], ParamValue* values) {
  for (int n = 0; n < 4; ++n) {
    values[n].SetType(kParamInt);
    values[n].i = {colour[kWordOfValue[n]], 0, 65535};
    values[n].animatable = 1;
  }
}

void ValuesToColor(const ParamValue* values, uint16_t colour[4]) {
  // Swapping red and blue is its own inverse, so the one table serves both directions.
  for (int n = 0; n < 4; ++n) colour[kWordOfValue[n]] = Channel(values[n]);
}

HRESULT HostPane::Create(HWND page) {
  if (site_ == nullptr) return E_FAIL;
  if (spec_.kind == PaneKind::kColor) {
    const HRESULT made = site_->CreateColorPane(page, spec_.placeholderId, 0, &colour_);
    if (FAILED(made)) {
      // Cleared so that Exists and Destroy see no pane after a failure.
      colour_ = nullptr;
      return made;
    }
    return site_->SetColor(colour_, spec_.start);
  }
  if (spec_.kind == PaneKind::kFillMode) {
    const HRESULT made = site_->CreateFillModePane(page, spec_.placeholderId, spec_.flags, &fillMode_);
    if (FAILED(made)) fillMode_ = nullptr;
    return made;
  }
  return S_OK;
}

void HostPane::Destroy() {
  if (site_ && colour_) site_->DestroyPane(colour_);
  if (site_ && fillMode_) site_->DestroyPane(fillMode_);
  // Clearing both pointers makes a second call harmless, such as the destructor's after an
  // explicit Destroy.
  colour_ = nullptr;
  fillMode_ = nullptr;
}

bool HostPane::IsFrom(UINT_PTR controlId) const {
  return spec_.kind != PaneKind::kNone && controlId == static_cast<UINT_PTR>(spec_.placeholderId);
}

HRESULT HostPane::Save(ParamValue* values) const {
  ParamValue* own = values + spec_.paramIndex;
  if (spec_.kind == PaneKind::kFillMode) return fillMode_ ? site_->GetFillModeParams(fillMode_, own) : E_FAIL;
  if (spec_.kind != PaneKind::kColor) return S_OK;
  uint16_t colour[4] = {};
  if (colour_) site_->GetColor(colour_, colour);
  // Runs even without a pane: the values then become zeros before E_FAIL is returned.
  ColorToValues(colour, own);
  HWND window{};
  const HRESULT found = colour_ ? site_->GetPaneWindow(colour_, &window) : E_FAIL;
  if (FAILED(found)) return found;
  // All four values carry the window's enabled state, though Load looks only at the first.
  for (int n = 0; n < 4; ++n) own[n].enabled = IsWindowEnabled(window) ? 1 : 0;
  return S_OK;
}

HRESULT HostPane::Load(const ParamValue* values) {
  const ParamValue* own = values + spec_.paramIndex;
  if (spec_.kind == PaneKind::kFillMode) return fillMode_ ? site_->SetFillModeParams(fillMode_, own) : E_FAIL;
  if (spec_.kind != PaneKind::kColor) return S_OK;
  if (colour_ == nullptr) return E_FAIL;
  uint16_t colour[4] = {};
  ValuesToColor(own, colour);
  site_->SetColor(colour_, colour);
  HWND window{};
  const HRESULT found = site_->GetPaneWindow(colour_, &window);
  if (FAILED(found)) return found;
  EnableWindow(window, (own[0].enabled & 1) != 0);
  return S_OK;
}
