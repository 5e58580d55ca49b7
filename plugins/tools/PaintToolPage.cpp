/*
 * Shows the paint tool's tolerance as a percentage slider with a text beside it, and Adaptive as a
 * check box. SaveToParams builds the tool's four values from the controls, and LoadFromParams sets
 * the controls from such values. User changes pass through Changed, which refreshes the text and
 * notifies the site. The filling flag holds Changed back while the page sets its own controls.
 */
#include "plugins/tools/PaintToolPage.h"

#include <memory>
#include <new>

#include "framework/controls/fields/SliderField.h"
#include "framework/controls/format/FormatNumber.h"
#include "platform/controls.h"
#include "platform/notify.h"
#include "platform/window.h"
#include "plugins/tools/ToolParams.h"

namespace {

constexpr UINT kMsgSliderChanged = 2116;
constexpr int kTolerance = 1101;
constexpr int kToleranceText = 1102;
constexpr int kAdaptive = 1100;
constexpr uint32_t kFormatWithUnit = 0x2000000;

class PaintToolPage final : public ToolPage {
 public:
  explicit PaintToolPage(IHostUI* site) : ToolPage(site) {}

  HRESULT SaveToParams(ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    // The start point has no control on the page, so it is written as 0 and later set by the
    // tool's release.
    for (int n = 0; n < 2; ++n) FillInt(values[n], 0, -4000, 4000, 0);
    const int32_t percent = tolerance_ ? static_cast<int32_t>(tolerance_->GetValue()) : 0;
    values[2].SetType(kParamInt);
    // Scales 0..100 to 0..65535, rounding down: 10 gives 6553 and 100 gives 65535.
    values[2].i = {percent * 65535 / 100, 0, 65535};
    values[2].animatable = 1;
    // The slider's enabled state travels with the value, and LoadFromParams puts it back on the
    // window.
    values[2].enabled = tolerance_ && IsWindowEnabled(tolerance_->GetHandle()) ? 1 : 0;
    values[3].SetType(kParamInt);
    values[3].i = {IsDlgButtonChecked(GetHandle(), kAdaptive) == BST_CHECKED ? 1 : 0, 0, 1};
    values[3].animatable = 0;
    values[3].enabled = 1;
    return S_OK;
  }

  HRESULT LoadFromParams(const ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    if (tolerance_) {
      // The earlier state is put back afterwards, so a load inside another fill does not end that
      // fill too soon.
      const bool was = filling();
      SetFilling(true);
      tolerance_->SetValue(static_cast<int32_t>(static_cast<int64_t>(IntOf(values[2])) * 100 / 65535), TRUE, TRUE);
      EnableWindow(tolerance_->GetHandle(), values[2].enabled & 1);
      CheckDlgButton(GetHandle(), kAdaptive, IntOf(values[3]) != 0 ? BST_CHECKED : BST_UNCHECKED);
      SetFilling(was);
    }
    UpdateText();
    NotifySite();
    return S_OK;
  }

 private:
  void UpdateText() {
    if (!tolerance_) return;
    String text;
    FormatNumber(text, tolerance_->GetValue(), kFormatWithUnit, 0);
    HWND label = GetDlgItem(GetHandle(), kToleranceText);
    char shown[64] = {};
    GetWindowTextA(label, shown, sizeof shown);
    // The label is written just when its text differs, which spares it needless repaints.
    if (text != shown) SetWindowTextA(label, text.c_str());
  }

  void Changed() {
    if (filling()) return;
    UpdateText();
    NotifySite();
  }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_INITDIALOG:
        Dialog::DialogProc(window, message, wParam, lParam);
        SetFilling(true);
        tolerance_.reset(new (std::nothrow) SliderField(0, 0, 100, 10, 1, 1));
        // Without a working slider the pointer goes back to null, and the other methods test for
        // that; the tolerance is then saved as 0.
        if (tolerance_ && tolerance_->CreateInPlace(window, kTolerance, WS_CHILD | WS_VISIBLE | WS_TABSTOP) != 0) {
          tolerance_.reset();
        }
        CheckDlgButton(window, kAdaptive, BST_UNCHECKED);
        SetFilling(false);
        UpdateText();
        NotifySite();
        return TRUE;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The code field is unsigned, so it is cast before the comparison with -1.
        if (header && header->idFrom == kTolerance && static_cast<int>(header->code) == -1) {
          Changed();
          return TRUE;
        }
        break;
      }
      case kMsgSliderChanged:
        if (static_cast<int>(wParam) == kTolerance) Changed();
        return TRUE;
      case WM_COMMAND:
        // Commands that arrive while the page fills its controls count as handled and go no
        // further.
        if (filling()) return TRUE;
        if (LOWORD(wParam) == kAdaptive && HIWORD(wParam) == BN_CLICKED) {
          Changed();
          return TRUE;
        }
        break;
      default:
        break;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  // Null until WM_INITDIALOG has created the slider.
  std::unique_ptr<SliderField> tolerance_;
};

}  // namespace

ToolPage* MakePaintToolPage(IHostUI* site) { return new (std::nothrow) PaintToolPage(site); }
