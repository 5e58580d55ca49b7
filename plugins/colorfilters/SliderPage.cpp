#include "plugins/colorfilters/SliderPage.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/controls/fields/SliderField.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/layout/DlgLayout.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/server/objects/DialogPage.h"

namespace {

constexpr DWORD kSliderStyle = 0x50010000;

class SliderPage final : public DialogPage {
 public:
  SliderPage(IHostUI* site, const SliderPageSpec& spec) : site_(site), spec_(spec) {}

  HRESULT SaveToParams(ParamValue* values) override;
  HRESULT LoadFromParams(const ParamValue* values) override;

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void RefreshTexts();
  void Report();
  bool IsSlider(int32_t id) const;
  bool IsCheck(int32_t id) const;
  bool Locked() const;
  // Every slider but the one at index to that one's value, without reports.
  void FollowSlider(size_t index);

  IHostUI* site_;
  SliderPageSpec spec_;
  DlgLayout layout_;
  std::vector<std::unique_ptr<SliderField>> sliders_;
  bool loading_ = false;
};

void SliderPage::Report() {
  if (site_) site_->OnChange();
}

bool SliderPage::IsSlider(int32_t id) const {
  for (int32_t n = 0; n < spec_.sliderCount; ++n) {
    if (spec_.sliders[n].id == id) return true;
  }
  return false;
}

bool SliderPage::IsCheck(int32_t id) const {
  for (int32_t n = 0; n < spec_.checkCount; ++n) {
    if (spec_.checks[n].id == id) return true;
  }
  return false;
}

bool SliderPage::Locked() const {
  return spec_.lockId != 0 && IsDlgButtonChecked(GetHandle(), spec_.lockId) == BST_CHECKED;
}

void SliderPage::FollowSlider(size_t index) {
  if (index >= sliders_.size()) return;
  loading_ = true;
  const int32_t value = sliders_[index]->GetValue();
  for (size_t n = 0; n < sliders_.size(); ++n) {
    if (n != index) sliders_[n]->SetValue(value, TRUE, TRUE);
  }
  loading_ = false;
}

void SliderPage::RefreshTexts() {
  for (size_t n = 0; n < sliders_.size(); ++n) {
    const SliderSpec& s = spec_.sliders[n];
    String text;
    FormatNumber(text, sliders_[n]->GetValue() * s.textScale + s.textOffset, s.formatCode, s.decimals);
    char current[261] = {};
    GetDlgItemTextA(GetHandle(), s.textId, current, sizeof current);
    if (std::strcmp(current, text.c_str()) != 0) SetDlgItemTextA(GetHandle(), s.textId, text.c_str());
  }
}

HRESULT SliderPage::SaveToParams(ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  for (size_t n = 0; n < sliders_.size(); ++n) {
    const SliderSpec& s = spec_.sliders[n];
    ParamValue& value = values[s.paramIndex];
    const double v = sliders_[n]->GetValue() * s.toParam;
    if (s.asDouble) {
      value.SetType(kParamDouble);
      value.d = {v, s.declaredMinimum, s.declaredMaximum};
    } else {
      value.SetType(kParamInt);
      value.i = {static_cast<int32_t>(v), static_cast<int32_t>(s.declaredMinimum),
                 static_cast<int32_t>(s.declaredMaximum)};
    }
    value.animatable = 1;
    value.enabled = IsWindowEnabled(sliders_[n]->GetHandle()) ? 1 : 0;
  }
  for (int32_t n = 0; n < spec_.checkCount; ++n) {
    ParamValue& value = values[spec_.checks[n].paramIndex];
    value.SetType(kParamInt);
    value.i = {IsDlgButtonChecked(GetHandle(), spec_.checks[n].id) == BST_CHECKED ? 1 : 0, 0, 1};
    value.animatable = 0;
    value.enabled = 1;
  }
  return S_OK;
}

HRESULT SliderPage::LoadFromParams(const ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  loading_ = true;
  for (size_t n = 0; n < sliders_.size(); ++n) {
    const SliderSpec& s = spec_.sliders[n];
    const ParamValue& value = values[s.paramIndex];
    const double stored = value.type == kParamDouble ? value.d.value : value.type == kParamInt ? value.i.value : 0.0;
    // Stored values beyond what a slider holds stay defined.
    const double position = s.roundsBack ? std::round(stored * s.fromParam) : stored * s.fromParam;
    sliders_[n]->SetValue(TruncClamped(position, -(1 << 30), 1 << 30), TRUE, TRUE);
    EnableWindow(sliders_[n]->GetHandle(), (value.enabled & 1) != 0);
  }
  for (int32_t n = 0; n < spec_.checkCount; ++n) {
    const ParamValue& value = values[spec_.checks[n].paramIndex];
    CheckDlgButton(GetHandle(), spec_.checks[n].id, value.i.value != 0 ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(GetHandle(), spec_.checks[n].id), (value.enabled & 1) != 0);
  }
  loading_ = false;
  RefreshTexts();
  if (spec_.loadReports) Report();
  return S_OK;
}

INT_PTR SliderPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT laidOut = 0;
  if (layout_.OnMessage(window, message, wParam, lParam, &laidOut, GetTemplateId())) return TRUE;
  switch (message) {
    case WM_INITDIALOG: {
      Dialog::DialogProc(window, message, wParam, lParam);
      loading_ = true;
      for (int32_t n = 0; n < spec_.sliderCount; ++n) {
        const SliderSpec& s = spec_.sliders[n];
        auto* slider = new (std::nothrow) SliderField(s.value, s.minimum, s.maximum, s.page, s.line, 1);
        if (slider == nullptr) break;
        sliders_.emplace_back(slider);
        slider->CreateInPlace(window, static_cast<UINT>(s.id), kSliderStyle);
      }
      for (int32_t n = 0; n < spec_.checkCount; ++n) {
        if (spec_.checks[n].checkedAtStart) CheckDlgButton(window, spec_.checks[n].id, BST_CHECKED);
      }
      loading_ = false;
      RefreshTexts();
      Report();
      return TRUE;
    }
    case MsgSliderValue:
      if (!loading_ && IsSlider(static_cast<int32_t>(wParam))) {
        if (Locked()) {
          for (int32_t n = 0; n < spec_.sliderCount; ++n) {
            if (spec_.sliders[n].id == static_cast<int32_t>(wParam)) FollowSlider(static_cast<size_t>(n));
          }
        }
        RefreshTexts();
        Report();
      }
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && IsCheck(LOWORD(wParam)) && !loading_) {
        if (LOWORD(wParam) == spec_.lockId && Locked()) FollowSlider(0);
        RefreshTexts();
        Report();
        return 0;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

}  // namespace

PluginPage* MakeSliderPage(IHostUI* site, const SliderPageSpec& spec) {
  return new (std::nothrow) SliderPage(site, spec);
}
