/*
 * Shows a shape tool's settings in a dialog page and moves them to and from the tool's parameter
 * array. The controls are created when the dialog is initialised, and only those with a nonzero
 * id. From then on a change by the user refreshes the label and notifies the site, while
 * SaveToParams and LoadFromParams carry the values. The filling flag silences notifications while
 * the page sets its own controls, and a null rotation_ means that the controls do not exist yet.
 */
#include "plugins/tools/ShapeToolPage.h"

#include <cmath>
#include <memory>
#include <new>

#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/fields/SliderField.h"
#include "framework/controls/format/FormatNumber.h"
#include "platform/notify.h"
#include "platform/window.h"
#include "plugins/tools/ShapeTool.h"
#include "plugins/tools/ToolParams.h"

namespace {

constexpr UINT kMsgSliderChanged = 2116;
constexpr DWORD kFieldStyle = 0x50000080;
constexpr DWORD kSliderStyle = 0x50010000;
constexpr uint32_t kFormatFixed = 0x20001;

class ShapeToolPage final : public ToolPage {
 public:
  ShapeToolPage(IHostUI* site, const ShapePageControls& controls) : ToolPage(site), controls_(controls) {}

  HRESULT SaveToParams(ParamValue* values) override;
  HRESULT LoadFromParams(const ParamValue* values) override;

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  bool Place();
  void UpdateLabel();
  // Absent controls have id 0, so without the first test a message with id 0 would match them.
  bool Ours(int id) const {
    return id != 0 && (id == controls_.rotation || id == controls_.roundness || id == controls_.sides ||
                       id == controls_.deviation);
  }
  static uint16_t Enabled(const std::unique_ptr<NumEdit>& field) {
    return IsWindowEnabled(field->GetHandle()) ? 1 : 0;
  }
  static uint16_t Enabled(const std::unique_ptr<SliderField>& slider) {
    return IsWindowEnabled(slider->GetHandle()) ? 1 : 0;
  }
  static void Show(const std::unique_ptr<NumEdit>& field, double value, uint16_t enabled) {
    field->SetValue(value, FALSE);
    // Only the lowest bit of the stored flag decides whether the control is enabled.
    EnableWindow(field->GetHandle(), enabled & 1);
  }
  static void Show(const std::unique_ptr<SliderField>& slider, int32_t value, uint16_t enabled) {
    slider->SetValue(value, TRUE, TRUE);
    EnableWindow(slider->GetHandle(), enabled & 1);
  }

  // The optional controls below stay null where their id is 0, and the other methods test the
  // pointers, not the ids.
  ShapePageControls controls_;
  std::unique_ptr<NumEdit> rotation_;
  std::unique_ptr<SliderField> roundness_;
  std::unique_ptr<NumEdit> sides_;
  std::unique_ptr<SliderField> deviation_;
};

// Creates the rotation field first, as every tool has one, and stops with false at the first
// control that cannot be made.
bool ShapeToolPage::Place() {
  HWND page = GetHandle();
  rotation_.reset(new (std::nothrow) NumEdit(0, 360, 0, kFormatFixed, 1, 1, 10, 0));
  if (!rotation_ || rotation_->CreateInPlace(controls_.rotation, page, kFieldStyle) != 0) return false;
  if (controls_.roundness) {
    roundness_.reset(new (std::nothrow) SliderField(0, 0, kMaxRoundness, 10, 1, 1));
    if (!roundness_ || roundness_->CreateInPlace(page, controls_.roundness, kSliderStyle) != 0) return false;
  }
  if (controls_.sides) {
    sides_.reset(new (std::nothrow) NumEdit(3, kMaxPolygonSides, 5, 0, 0, 1, 5, 0));
    if (!sides_ || sides_->CreateInPlace(controls_.sides, page, kFieldStyle) != 0) return false;
  }
  if (controls_.deviation) {
    // The slider works in whole hundredths, 0 to 99, since its values are integers.
    deviation_.reset(new (std::nothrow) SliderField(0, 0, 99, 10, 1, 1));
    if (!deviation_ || deviation_->CreateInPlace(page, controls_.deviation, kSliderStyle) != 0) return false;
  }
  return true;
}

void ShapeToolPage::UpdateLabel() {
  if (controls_.label == 0) return;
  String text;
  if (roundness_) {
    FormatNumber(text, roundness_->GetValue(), 0, 0);
  } else if (deviation_) {
    // A slider at 25 is shown as 0.25, without the minus sign the parameter carries.
    FormatNumber(text, deviation_->GetValue() / 100.0, kFormatFixed, 2);
  }
  HWND label = GetDlgItem(GetHandle(), controls_.label);
  // Cleared first, so a label that cannot be read compares as empty text.
  char shown[64] = {};
  GetWindowTextA(label, shown, sizeof shown);
  // Writing only a changed text avoids needless repainting while a slider is dragged.
  if (text != shown) SetWindowTextA(label, text.c_str());
}

HRESULT ShapeToolPage::SaveToParams(ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  // Gives the size and centre their defaults where they are empty, since the page has no controls
  // for them. Before the dialog exists this is all that is saved.
  ShapeTool::InitShapeParams(values);
  if (!rotation_) return S_OK;
  // Entries 5 and 6 are touched only when their control exists; the ellipse's array ends at entry
  // 4.
  if (deviation_) {
    // Stored as a negative fraction, so slider 25 becomes -0.25, which PolygonPath adds to 1 to
    // pull the midpoints inwards.
    SetDouble(values[6], -(deviation_->GetValue() / 100.0), -0.99, 0.0);
    values[6].animatable = 1;
    values[6].enabled = Enabled(deviation_);
  }
  if (sides_) {
    values[5].SetType(kParamInt);
    values[5].i = {static_cast<int32_t>(sides_->GetValue()), 3, kMaxPolygonSides};
    values[5].animatable = 1;
    values[5].enabled = Enabled(sides_);
  }
  // Roundness and sides share entry 5, so a page may have one or the other, not both.
  if (roundness_) {
    values[5].SetType(kParamInt);
    values[5].i = {static_cast<int32_t>(roundness_->GetValue()), 0, kMaxRoundness};
    values[5].animatable = 1;
    values[5].enabled = Enabled(roundness_);
  }
  SetDouble(values[4], rotation_->GetValue(), 0.0, 360.0);
  values[4].animatable = 1;
  values[4].enabled = Enabled(rotation_);
  return S_OK;
}

HRESULT ShapeToolPage::LoadFromParams(const ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  if (!rotation_) return S_OK;
  // The earlier state is put back afterwards, so a load inside another fill does not end that fill
  // too soon.
  const bool was = filling();
  SetFilling(true);
  if (deviation_) Show(deviation_, static_cast<int32_t>(-(DoubleOf(values[6]) * 100)), values[6].enabled);
  if (sides_) Show(sides_, IntOf(values[5]), values[5].enabled);
  if (roundness_) Show(roundness_, IntOf(values[5]), values[5].enabled);
  Show(rotation_, DoubleOf(values[4]), values[4].enabled);
  SetFilling(was);
  UpdateLabel();
  // One notification stands for the whole load, in place of one for each control.
  NotifySite();
  return S_OK;
}

INT_PTR ShapeToolPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      Dialog::DialogProc(window, message, wParam, lParam);
      // Creating the controls may send change messages; the flag holds them back until all are in
      // place.
      SetFilling(true);
      Place();
      SetFilling(false);
      UpdateLabel();
      NotifySite();
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Messages from other controls, or sent while filling, go on to the base dialog.
      if (header && static_cast<int>(header->code) == -1 && Ours(static_cast<int>(header->idFrom)) && !filling()) {
        UpdateLabel();
        NotifySite();
        return TRUE;
      }
      break;
    }
    case kMsgSliderChanged:
      // The sender's control id arrives in wParam. The message counts as handled even when it is
      // ignored.
      if (Ours(static_cast<int>(wParam)) && !filling()) {
        UpdateLabel();
        NotifySite();
      }
      return TRUE;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

}  // namespace

ToolPage* MakeShapeToolPage(IHostUI* site, const ShapePageControls& controls) {
  return new (std::nothrow) ShapeToolPage(site, controls);
}
