/*
 * Runs a settings page from a table of fields, moving values between dialog controls and a
 * ParamValue array. MakeTransitionPage creates the page and its control objects, WM_INITDIALOG
 * gives those objects their windows, and LoadFromParams and SaveToParams then copy values in and
 * out by each field's paramIndex. A user's edit arrives as a notification, a command or a slider
 * message, is matched to a field by id, and ends in UserChanged after the slider texts are
 * refreshed.
 */
#include "plugins/tools/transitions/TransitionPage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/fields/SliderField.h"
#include "framework/controls/format/FormatNumber.h"
#include "platform/notify.h"
#include "plugins/tools/selection/FamilyPage.h"
#include "plugins/tools/selection/StoredValue.h"

namespace {

constexpr DWORD kFieldStyle = 0x50000080;
constexpr DWORD kSliderStyle = 0x50010000;
constexpr UINT kFieldChanged = static_cast<UINT>(-1);
constexpr int kNoSettingsText = 1215;
constexpr int kTextLength = 64;

// The text beside a slider for its value.
String ValueTextOf(ValueText form, int32_t value) {
  String text;
  switch (form) {
    case ValueText::kPercent:
      FormatNumber(text, value, 0, 0);
      text += " %";
      break;
    case ValueText::kHundredth: FormatNumber(text, value / 100.0, 0x2020001, 1); break;
    case ValueText::kUnit: FormatNumber(text, value, 0x2000000, 0); break;
    case ValueText::kNone: break;
  }
  return text;
}

// numbers_ and sliders_ run parallel to the field table: entry n is set in the array that fits the
// field's control and stays null in the other. A radio pair has no object, so its state lives in
// the dialog buttons.
class TransitionPage final : public FamilyPage {
 public:
  static constexpr int kMaxFields = 4;

  TransitionPage(IHostUI* site, const PageSpec& spec) : FamilyPage(site), spec_(spec) {}
  // Deleting null is harmless, so this also cleans up after a Construct that stopped halfway.
  ~TransitionPage() override {
    for (int n = 0; n < spec_.count; ++n) {
      delete numbers_[n];
      delete sliders_[n];
    }
  }
  TransitionPage(const TransitionPage&) = delete;
  TransitionPage& operator=(const TransitionPage&) = delete;

  // Must succeed before the page is used, because Read and Show dereference these objects without
  // a check.
  bool Construct() {
    for (int n = 0; n < spec_.count; ++n) {
      const PageField& field = spec_.fields[n];
      if (field.control == PageControl::kNumber) {
        numbers_[n] = new (std::nothrow) NumEdit(field.minimum, field.maximum, field.start, field.formatCode,
                                                 field.decimals, field.smallStep, field.largeStep, 0);
        if (numbers_[n] == nullptr) return false;
      } else if (field.control == PageControl::kSlider) {
        sliders_[n] = new (std::nothrow) SliderField(static_cast<int32_t>(field.start), static_cast<int32_t>(field.minimum),
                                                     static_cast<int32_t>(field.maximum), field.pageSize, 1, 1);
        if (sliders_[n] == nullptr) return false;
      }
    }
    return true;
  }

  HRESULT SaveToParams(ParamValue* values) override {
    // Null is accepted when the table is empty, since no value is then touched.
    if (values == nullptr && spec_.count > 0) return E_INVALIDARG;
    for (int n = 0; n < spec_.count; ++n) {
      const PageField& field = spec_.fields[n];
      ParamValue& value = values[field.paramIndex];
      // Both flags are kept from before the store call and put back after it, unless the field
      // writes its own.
      const uint16_t animatable = value.animatable;
      const uint16_t enabled = value.enabled;
      const double number = Read(n);
      if (field.isDouble) {
        // A hundredths field shows 150 for a stored 1.5; loading multiplies by 100 again.
        StoreDouble(value, field.hundredths ? number / 100.0 : number, field.storedMinimum, field.storedMaximum, false,
                    true);
      } else {
        StoreInt(value, static_cast<int32_t>(number), static_cast<int32_t>(field.storedMinimum),
                 static_cast<int32_t>(field.storedMaximum), false, true);
      }
      value.animatable = field.writesFlags ? (field.animatable ? 1 : 0) : animatable;
      // Only the field's own id is asked; Enable sets both buttons of a radio pair alike, so the
      // first one speaks for the pair.
      value.enabled = field.writesFlags ? (ItemEnabled(field.id) ? 1 : 0) : enabled;
    }
    return S_OK;
  }

  HRESULT LoadFromParams(const ParamValue* values) override {
    if (values == nullptr && spec_.count > 0) return E_INVALIDARG;
    {
      // The guard covers just the filling of the controls; its block ends before the texts are
      // refreshed and the site is notified.
      Updating updating(*this);
      for (int n = 0; n < spec_.count; ++n) {
        const PageField& field = spec_.fields[n];
        const ParamValue& value = values[field.paramIndex];
        const double number = StoredDouble(value);
        Show(n, field.hundredths ? std::trunc(number * 100.0) : number);
        if (field.writesFlags) Enable(n, (value.enabled & 1) != 0);
      }
    }
    RefreshTexts();
    NotifySite();
    return S_OK;
  }

 private:
  double Read(int n) const {
    const PageField& field = spec_.fields[n];
    switch (field.control) {
      case PageControl::kNumber: return numbers_[n]->GetValue();
      // With neither button checked this reads as 0.
      case PageControl::kRadioPair: return Checked(field.otherId) ? 1 : 0;
      case PageControl::kSlider: return sliders_[n]->GetValue();
    }
    return field.start;
  }

  void Show(int n, double number) {
    const PageField& field = spec_.fields[n];
    switch (field.control) {
      case PageControl::kNumber:
        numbers_[n]->SetValue(std::isfinite(number) ? number : field.minimum, FALSE);
        break;
      case PageControl::kRadioPair:
        // CheckRadioButton clears the whole id range between its bounds, so no other radio button
        // may have an id between the two. Taking min and max lets the table list the pair in
        // either order.
        CheckRadioButton(GetHandle(), std::min(field.id, field.otherId), std::max(field.id, field.otherId),
                         number != 0 ? field.otherId : field.id);
        break;
      case PageControl::kSlider:
        // Clamped before the cast, because converting a double outside the int32_t range is
        // undefined. A NaN or infinity becomes the minimum.
        sliders_[n]->SetValue(static_cast<int32_t>(std::clamp(std::isfinite(number) ? number : field.minimum,
                                                              field.minimum, field.maximum)),
                              TRUE, FALSE);
        break;
    }
  }

  void Enable(int n, bool on) {
    const PageField& field = spec_.fields[n];
    EnableItem(field.id, on);
    if (field.control == PageControl::kRadioPair) EnableItem(field.otherId, on);
  }

  // Each slider's text, written only when it changed.
  void RefreshTexts() {
    for (int n = 0; n < spec_.count; ++n) {
      const PageField& field = spec_.fields[n];
      if (field.control != PageControl::kSlider || field.text == ValueText::kNone) continue;
      const String text = ValueTextOf(field.text, sliders_[n]->GetValue());
      char shown[kTextLength] = {};
      GetDlgItemTextA(GetHandle(), field.otherId, shown, kTextLength);
      // Skipping equal text avoids needless repainting while a slider moves.
      if (!(text == shown)) SetDlgItemTextA(GetHandle(), field.otherId, text.c_str());
    }
  }

  // The control kind must match as well as the id. A slider's otherId is its text label, so it is
  // not accepted here.
  bool Owns(int id, PageControl control) const {
    for (int n = 0; n < spec_.count; ++n) {
      const PageField& field = spec_.fields[n];
      if (field.control != control) continue;
      if (field.id == id || (control == PageControl::kRadioPair && field.otherId == id)) return true;
    }
    return false;
  }

  void Changed() {
    RefreshTexts();
    UserChanged();
  }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_INITDIALOG: {
        Dialog::DialogProc(window, message, wParam, lParam);
        {
          Updating updating(*this);
          for (int n = 0; n < spec_.count; ++n) {
            const PageField& field = spec_.fields[n];
            if (field.control == PageControl::kNumber) numbers_[n]->CreateInPlace(field.id, window, kFieldStyle);
            if (field.control == PageControl::kSlider) sliders_[n]->CreateInPlace(window, field.id, kSliderStyle);
            // Number fields and sliders got their start value in Construct; a radio pair has to be
            // given it once the buttons exist.
            if (field.control == PageControl::kRadioPair) Show(n, field.start);
          }
        }
        RefreshTexts();
        NotifySite();
        return TRUE;
      }
      case WM_SIZE:
        // Other pages fall through to the base handler, as does a page whose dialog lacks the note
        // control.
        if (spec_.stretchesNote) {
          if (HWND note = GetDlgItem(window, kNoSettingsText)) {
            RECT client{};
            GetClientRect(window, &client);
            MoveWindow(note, 0, 0, client.right, client.bottom, TRUE);
            return TRUE;
          }
        }
        break;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == kFieldChanged && Owns(static_cast<int>(header->idFrom), PageControl::kNumber)) {
          Changed();
          return TRUE;
        }
        break;
      }
      case WM_COMMAND:
        // The click still goes on to the base handler, unlike a number field's change, which is
        // consumed.
        if (HIWORD(wParam) == BN_CLICKED && Owns(LOWORD(wParam), PageControl::kRadioPair)) Changed();
        break;
      case MsgSliderValue:
        if (Owns(static_cast<int>(wParam), PageControl::kSlider)) Changed();
        return FALSE;
      default: break;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  // The spec is copied but its fields pointer is not, so the table must outlive the page; static
  // tables do.
  PageSpec spec_;
  NumEdit* numbers_[kMaxFields] = {};
  SliderField* sliders_[kMaxFields] = {};
};

}  // namespace

PluginPage* MakeTransitionPage(IHostUI* site, const PageSpec& spec) {
  // Checked before construction because the control arrays hold kMaxFields entries and the loops
  // run to count.
  if (spec.count > TransitionPage::kMaxFields) return nullptr;
  auto* page = new (std::nothrow) TransitionPage(site, spec);
  if (page != nullptr && !page->Construct()) {
    delete page;
    return nullptr;
  }
  return page;
}
