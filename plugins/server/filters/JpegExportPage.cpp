/*
 * Runs the dialog page on which the user picks the JPEG quality and sequential or progressive
 * encoding. The controls themselves hold the settings: LoadFromParams pushes parameter values into
 * them and SaveToParams reads them back, so both need the dialog window to exist. WM_INITDIALOG
 * gives the controls their range and defaults, and later changes reach the host through
 * NotifySite.
 */
#include "plugins/server/filters/JpegExportPage.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/commctrl_bars.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "plugins/server/filters/JpgExport.h"
#include "plugins/server/objects/DialogPage.h"

namespace {

constexpr int32_t kMinQuality = 1;
constexpr int32_t kMaxQuality = 100;
constexpr int32_t kDefaultQuality = 75;

class JpegExportPage final : public DialogPage {
 public:
  explicit JpegExportPage(IHostUI* site) : site_(site) {}

  HRESULT SaveToParams(ParamValue* values) override;
  HRESULT LoadFromParams(const ParamValue* values) override;

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  HWND Slider() const { return GetDlgItem(GetHandle(), kJpegQualitySlider); }
  int32_t Quality() const { return static_cast<int32_t>(SendMessageA(Slider(), TBM_GETPOS, 0, 0)); }
  void ShowQuality();
  void NotifySite() const {
    if (site_) site_->OnChange();
  }

  IHostUI* site_;
  // Lies outside the slider's range of 1 to 100, so the first ShowQuality writes the text.
  int32_t shown_ = -1;
};

// The text changes only with the value, so dragging does not flicker it.
void JpegExportPage::ShowQuality() {
  const int32_t quality = Quality();
  if (quality == shown_) return;
  shown_ = quality;
  char text[16];
  std::snprintf(text, sizeof(text), "%d%%", quality);
  SetDlgItemTextA(GetHandle(), kJpegQualityText, text);
}

HRESULT JpegExportPage::SaveToParams(ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  const int32_t chosen[] = {Quality(), IsDlgButtonChecked(GetHandle(), kJpegProgressiveButton) == BST_CHECKED};
  const int32_t ranges[][2] = {{kMinQuality, kMaxQuality}, {0, 1}};
  for (int32_t n = 0; n < 2; ++n) {
    // The two parameters are neighbours, 8 for quality and 9 for progressive, so the caller's
    // array needs at least ten entries and both tables above must keep this order.
    ParamValue& value = values[JPGExport::kParamJpegQuality + n];
    value.SetType(kParamInt);
    value.i = {chosen[n], ranges[n][0], ranges[n][1]};
    value.animatable = 0;
    value.enabled = 1;
  }
  return S_OK;
}

HRESULT JpegExportPage::LoadFromParams(const ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  // A value outside the range is pulled to the nearer end: 0 shows as 1% and 250 as 100%.
  SendMessageA(Slider(), TBM_SETPOS, TRUE,
               std::clamp(values[JPGExport::kParamJpegQuality].i.value, kMinQuality, kMaxQuality));
  CheckRadioButton(GetHandle(), kJpegSequentialButton, kJpegProgressiveButton,
                   values[JPGExport::kParamProgressive].i.value != 0 ? kJpegProgressiveButton : kJpegSequentialButton);
  // Moving the slider by message sends no WM_HSCROLL, so the text has to be refreshed here.
  ShowQuality();
  NotifySite();
  return S_OK;
}

INT_PTR JpegExportPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Dialog::DialogProc(window, message, wParam, lParam);
    // The range goes first because the trackbar confines a position to its current range.
    SendMessageA(Slider(), TBM_SETRANGE, FALSE, MAKELONG(kMinQuality, kMaxQuality));
    SendMessageA(Slider(), TBM_SETPOS, TRUE, kDefaultQuality);
    CheckRadioButton(window, kJpegSequentialButton, kJpegProgressiveButton, kJpegSequentialButton);
    ShowQuality();
    return TRUE;
  }
  if (message == WM_HSCROLL && HWND(static_cast<uint32_t>(lParam)) == Slider()) {
    ShowQuality();
    // The text follows each movement, while the host hears of the change once, when the movement
    // ends.
    if (LOWORD(wParam) == TB_ENDTRACK) NotifySite();
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
      (LOWORD(wParam) == kJpegSequentialButton || LOWORD(wParam) == kJpegProgressiveButton)) {
    NotifySite();
    return TRUE;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

}  // namespace

PluginPage* MakeJpegExportPage(IHostUI* site) {
  return new (std::nothrow) JpegExportPage(site);
}
