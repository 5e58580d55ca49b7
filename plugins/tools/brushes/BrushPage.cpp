/*
 * Runs the brush settings page, a dialog that hosts a second dialog for size, opacity, density and
 * step beside its own rotation and hardness controls. Loading copies parameter values into the
 * controls, saving reads them back, and a control's enabled state carries the parameter's enabled
 * flag both ways. A change in the inner page travels as a WM_NOTIFY to the outer page, which
 * passes it on to the site. Each page has its own updating_ flag that holds back its reactions
 * while controls are being created or filled.
 */
#include "plugins/tools/brushes/BrushPage.h"

#include <memory>
#include <new>

#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/controls/fields/SliderField.h"
#include "framework/controls/format/FormatNumber.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/notify.h"
#include "platform/window.h"
#include "plugins/server/objects/DialogPage.h"
#include "plugins/tools/ToolParams.h"
#include "plugins/tools/brushes/BrushTip.h"

namespace {

constexpr UINT kMsgSliderChanged = 2116;
constexpr DWORD kFieldStyle = 0x50000080;
constexpr DWORD kSliderStyle = 0x50010000;
constexpr uint32_t kFormatFixed = 0x20001;
constexpr uint32_t kFormatWithUnit = 0x2000000;
constexpr UINT kSizePageId = 111;
constexpr int kSizePlaceholder = 1045;

enum SizeControl : int {
  kWidthField = 1029,
  kHeightField = 1038,
  kOpacitySlider = 1030,
  kDensitySlider = 1031,
  kStepSlider = 1033,
  kLockBox = 1047,
  kOpacityText = 1037,
  kDensityText = 1035,
  kStepText = 1036,
};

enum BrushControl : int {
  kRotationField = 1043,
  kHardnessSlider = 1039,
  kHardnessText = 1040,
};

using Field = std::unique_ptr<NumEdit>;

Field MakeField(double minimum, double maximum, double value, uint32_t format, int decimals, double small,
                double large, int id, HWND dialog) {
  // Null comes back both when allocation fails and when the control cannot be created in the
  // dialog; the helpers below accept a null field.
  Field field(new (std::nothrow) NumEdit(minimum, maximum, value, format, decimals, small, large, 0));
  if (field && field->CreateInPlace(id, dialog, kFieldStyle) != 0) field.reset();
  return field;
}

using Slider = std::unique_ptr<SliderField>;

Slider MakeSlider(int32_t value, int32_t minimum, int32_t maximum, int id, HWND dialog) {
  Slider slider(new (std::nothrow) SliderField(value, minimum, maximum, 10, 1, 1));
  if (slider && slider->CreateInPlace(dialog, id, kSliderStyle) != 0) slider.reset();
  return slider;
}

// A missing control counts as disabled, and ValueOf reads it as 0.
uint16_t EnabledOf(const Slider& slider) { return slider && IsWindowEnabled(slider->GetHandle()) ? 1 : 0; }
double ValueOf(const Slider& slider) { return slider ? slider->GetValue() : 0.0; }

void Show(const Slider& slider, int32_t value, uint16_t enabled) {
  if (!slider) return;
  slider->SetValue(value, TRUE, TRUE);
  // Only bit 0 of the stored flag decides whether the control can be used.
  EnableWindow(slider->GetHandle(), enabled & 1);
}

uint16_t EnabledOf(const Field& field) { return field && IsWindowEnabled(field->GetHandle()) ? 1 : 0; }
double ValueOf(const Field& field) { return field ? field->GetValue() : 0.0; }

void Show(const Field& field, double value, uint16_t enabled) {
  if (!field) return;
  field->SetValue(value, FALSE);
  EnableWindow(field->GetHandle(), enabled & 1);
}

void SetText(HWND dialog, int id, double value, uint32_t format) {
  String text;
  FormatNumber(text, value, format, 0);
  HWND label = GetDlgItem(dialog, id);
  // The label is rewritten only when its text differs, which avoids needless repainting since this
  // runs on every change. The zeroed buffer makes a missing label read as empty.
  char shown[64] = {};
  GetWindowTextA(label, shown, sizeof shown);
  if (text != shown) SetWindowTextA(label, text.c_str());
}

void StoreValue(ParamValue& value, int32_t number, int32_t minimum, int32_t maximum, uint16_t animatable,
                uint16_t enabled) {
  // Type, limits and flags are all overwritten, unlike StoreInt, which keeps the limits of a value
  // that is already an int.
  value.SetType(kParamInt);
  value.i = {number, minimum, maximum};
  value.animatable = animatable;
  value.enabled = enabled;
}

void StoreFraction(ParamValue& value, double number, double maximum, uint16_t enabled) {
  // The minimum is always 0; the maximum is 1 for the percent sliders and 360 for the rotation.
  SetDouble(value, number, 0.0, maximum);
  value.animatable = 1;
  value.enabled = enabled;
}

// Dialog 111: the tip's size, opacity, density and step.
class BrushSizePage final : public Dialog {
 public:
  void Save(ParamValue* values) const {
    // The fields hold doubles, so the cast drops any fraction of a pixel.
    StoreValue(values[kBrushWidth], static_cast<int32_t>(ValueOf(width_)), 1, kBrushMaxSize, 1, EnabledOf(width_));
    StoreValue(values[kBrushHeight], static_cast<int32_t>(ValueOf(height_)), 1, kBrushMaxSize, 1, EnabledOf(height_));
    // The slider works in whole percent and the parameter in fractions: 75 is stored as 0.75, and
    // Load turns it back into 75.
    StoreFraction(values[kBrushOpacity], ValueOf(opacity_) * 0.01, 1.0, EnabledOf(opacity_));
    StoreFraction(values[kBrushDensity], ValueOf(density_) * 0.01, 1.0, EnabledOf(density_));
    StoreValue(values[kBrushStep], static_cast<int32_t>(ValueOf(step_)), 1, kBrushMaxSize, 1, EnabledOf(step_));
    const bool locked = IsDlgButtonChecked(GetHandle(), kLockBox) == BST_CHECKED;
    // The lock is kept as an int of 0 or 1 and, unlike the other values, is marked as not
    // animatable.
    StoreValue(values[kBrushLockSizes], locked ? 1 : 0, 0, 1, 0,
               IsWindowEnabled(GetDlgItem(GetHandle(), kLockBox)) ? 1 : 0);
  }

  void Load(const ParamValue* values) {
    // Holds LockRule back while the controls change one by one. Otherwise a notice from the width
    // field could apply the old lock state and overwrite the height being loaded.
    updating_ = true;
    Show(width_, IntOf(values[kBrushWidth]), values[kBrushWidth].enabled);
    Show(height_, IntOf(values[kBrushHeight]), values[kBrushHeight].enabled);
    Show(opacity_, static_cast<int32_t>(DoubleOf(values[kBrushOpacity]) * 100), values[kBrushOpacity].enabled);
    Show(density_, static_cast<int32_t>(DoubleOf(values[kBrushDensity]) * 100), values[kBrushDensity].enabled);
    Show(step_, IntOf(values[kBrushStep]), values[kBrushStep].enabled);
    CheckDlgButton(GetHandle(), kLockBox, IntOf(values[kBrushLockSizes]) != 0 ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(GetHandle(), kLockBox), values[kBrushLockSizes].enabled & 1);
    updating_ = false;
    // Calls RefreshTexts and not LockRule, so the height and its enabled state stay as the values
    // gave them.
    RefreshTexts();
  }

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_INITDIALOG:
        Dialog::DialogProc(window, message, wParam, lParam);
        // Notices raised during creation would find some of the controls still null, so the rule
        // waits until all five exist.
        updating_ = true;
        width_ = MakeField(1, kBrushMaxSize, 1, 0, 0, 1, 5, kWidthField, window);
        height_ = MakeField(1, kBrushMaxSize, 1, 0, 0, 1, 5, kHeightField, window);
        opacity_ = MakeSlider(100, 0, 100, kOpacitySlider, window);
        density_ = MakeSlider(100, 0, 100, kDensitySlider, window);
        step_ = MakeSlider(1, 1, 100, kStepSlider, window);
        CheckDlgButton(window, kLockBox, BST_CHECKED);
        updating_ = false;
        // The box starts checked, so this first pass copies the width into the height and disables
        // the height field.
        LockRule();
        return TRUE;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // A null header gives id 0, which matches none of the controls.
        const int from = header ? static_cast<int>(header->idFrom) : 0;
        if (from == kWidthField || from == kHeightField || from == kOpacitySlider || from == kDensitySlider ||
            from == kStepSlider) {
          LockRule();
          return TRUE;
        }
        break;
      }
      case WM_COMMAND:
        // Other commands are consumed without effect.
        if (LOWORD(wParam) == kLockBox) LockRule();
        return TRUE;
      case kMsgSliderChanged:
        LockRule();
        return TRUE;
      default:
        break;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  // With the lock, the height follows the width and cannot be edited.
  void LockRule() {
    if (updating_) return;
    const bool locked = IsDlgButtonChecked(GetHandle(), kLockBox) == BST_CHECKED;
    if (height_) {
      // The width is the master: with the lock on, typing 20 there puts 20 in the height as well.
      if (locked) height_->SetValue(ValueOf(width_), FALSE);
      // Save reads this enabled state through EnabledOf, so a locked height is stored with enabled
      // 0.
      EnableWindow(height_->GetHandle(), !locked);
    }
    RefreshTexts();
  }

  void RefreshTexts() {
    HWND page = GetHandle();
    SetText(page, kOpacityText, ValueOf(opacity_), kFormatWithUnit);
    SetText(page, kDensityText, ValueOf(density_), kFormatWithUnit);
    SetText(page, kStepText, ValueOf(step_), 0);
    // Tells the outer page that something changed. The id is the one PlaceSizePage gives this
    // window, and BrushPage::DialogProc recognises the notice by it alone.
    NMHDR notice{};
    notice.hwndFrom = page;
    notice.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(page));
    notice.code = static_cast<UINT>(-1);
    // SendMessageA returns only after the parent has handled the notice, so one sent during the
    // parent's own load still meets its raised updating_ flag.
    SendMessageA(GetParent(page), WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
  }

  // These stay null until WM_INITDIALOG creates them.
  Field width_, height_;
  Slider opacity_, density_, step_;
  bool updating_ = false;
};

// Dialog 112: the size page, the rotation and the hardness.
class BrushPage final : public DialogPage {
 public:
  explicit BrushPage(IHostUI* site) : site_(site) {}


  HRESULT SaveToParams(ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    size_.Save(values);
    StoreFraction(values[kBrushRotation], ValueOf(rotation_), 360.0, EnabledOf(rotation_));
    StoreFraction(values[kBrushHardness], ValueOf(hardness_) * 0.01, 1.0, EnabledOf(hardness_));
    return S_OK;
  }

  HRESULT LoadFromParams(const ParamValue* values) override {
    if (values == nullptr) return E_INVALIDARG;
    // Stays raised across size_.Load, which ends by sending a notice of its own. The single
    // Refresh below then reports the whole load to the site as one change.
    updating_ = true;
    Show(rotation_, DoubleOf(values[kBrushRotation]), values[kBrushRotation].enabled);
    Show(hardness_, static_cast<int32_t>(DoubleOf(values[kBrushHardness]) * 100), values[kBrushHardness].enabled);
    size_.Load(values);
    updating_ = false;
    Refresh();
    return S_OK;
  }

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_INITDIALOG:
        Dialog::DialogProc(window, message, wParam, lParam);
        updating_ = true;
        // Placed while updating_ is set, because the size page sends its first notice as it is
        // being created.
        PlaceSizePage(window);
        rotation_ = MakeField(0, 360, 0, kFormatFixed, 1, 1, 10, kRotationField, window);
        hardness_ = MakeSlider(0, 0, 100, kHardnessSlider, window);
        updating_ = false;
        Refresh();
        return TRUE;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const int from = header ? static_cast<int>(header->idFrom) : 0;
        if (from == kRotationField || from == kHardnessSlider) {
          Refresh();
          return TRUE;
        }
        if (from == kSizePlaceholder) {
          // The size page has already updated its own labels, so the notice goes straight to the
          // site without Refresh.
          if (!updating_ && site_) site_->OnChange();
          return TRUE;
        }
        break;
      }
      case WM_COMMAND:
        return TRUE;
      case kMsgSliderChanged:
        Refresh();
        return TRUE;
      default:
        break;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  // Puts the size dialog where the template holds a placeholder control. The rectangle is taken
  // before the placeholder is replaced, and the window is shown only once it is in position.
  void PlaceSizePage(HWND window) {
    RECT rect{};
    HWND placeholder = FindPlaceholder(window, kSizePlaceholder, &rect);
    if (!placeholder) return;
    // A nonzero result means the dialog was not created; the placeholder then stays where it is.
    if (size_.CreateModeless(kSizePageId, window, kSizePlaceholder) != 0) return;
    MoveWindow(size_.GetHandle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    ReplacePlaceholder(placeholder, size_.GetHandle());
    // RefreshTexts reads this id back with GetDlgCtrlID. With another id, DialogProc would not
    // recognise the size page's notices and the site would miss its changes.
    SetWindowLongA(size_.GetHandle(), GWL_ID, kSizePlaceholder);
    ShowWindow(size_.GetHandle(), SW_SHOW);
  }

  void Refresh() {
    // Keeps a load or the setup from reporting each control separately.
    if (updating_) return;
    SetText(GetHandle(), kHardnessText, ValueOf(hardness_), kFormatWithUnit);
    if (site_) site_->OnChange();
  }

  // May be null, in which case changes are reported to nobody.
  IHostUI* site_;
  BrushSizePage size_;
  Field rotation_;
  Slider hardness_;
  bool updating_ = false;
};

}  // namespace

// Returns null when the page cannot be allocated.
PluginPage* MakeBrushPage(IHostUI* site) { return new (std::nothrow) BrushPage(site); }
