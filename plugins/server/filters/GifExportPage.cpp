/*
 * Implements the GIF settings page as a dialog whose controls mirror five consecutive export
 * parameters. LoadFromParams sets the controls and SaveToParams reads them back. ApplyMode decides
 * which controls can be used, from the document kind, the host's enabled flags and the current
 * looping choice, so it has to run after a change to any of these. The host hears of changes
 * through OnChange, while setting_ mutes the messages that the page's own updates cause.
 */
#include "plugins/server/filters/GifExportPage.h"

#include <algorithm>
#include <new>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "plugins/server/filters/GifExport.h"
#include "plugins/server/objects/DialogPage.h"

namespace {

constexpr uint32_t kAnimation = 2;
constexpr int32_t kMaxPlays = 65535;

class GifExportPage final : public DialogPage {
 public:
  explicit GifExportPage(IHostUI* site) : site_(site) {}

  HRESULT SaveToParams(ParamValue* values) override;
  HRESULT LoadFromParams(const ParamValue* values) override;
  // May come before the window exists; the kind is then only kept, and WM_INITDIALOG applies it.
  void SetOptionMode(uint32_t kind) override {
    kind_ = kind;
    if (GetHandle()) ApplyMode();
  }

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  bool Checked(int id) const { return IsDlgButtonChecked(GetHandle(), id) == BST_CHECKED; }
  void Enable(int id, bool enable) const { EnableWindow(GetDlgItem(GetHandle(), id), enable ? TRUE : FALSE); }
  void Choose(int first, int last, bool second) const {
    CheckRadioButton(GetHandle(), first, last, second ? last : first);
  }
  void ApplyMode();
  void NotifySite() const {
    if (site_) site_->OnChange();
  }

  IHostUI* site_;
  uint32_t kind_ = kAnimation;
  // Parameters the host marked disabled keep their controls disabled.
  bool formatAllowed_ = true;
  bool loopAllowed_ = true;
  bool playsAllowed_ = true;
  bool netscapeAllowed_ = true;
  bool interlaceAllowed_ = true;
  // Set while the code itself changes controls; SetDlgItemInt, for one, sends EN_CHANGE before it
  // returns.
  bool setting_ = false;
};

// Leaves setting_ false on return, so a caller cannot keep it set across this call.
void GifExportPage::ApplyMode() {
  setting_ = true;
  const bool animation = kind_ == kAnimation;
  if (animation) Choose(kGif87aButton, kGif89aButton, true);
  Enable(kGif87aButton, !animation && formatAllowed_);
  Enable(kGif89aButton, formatAllowed_);
  Enable(kGifPlainButton, interlaceAllowed_);
  Enable(kGifInterlacedButton, interlaceAllowed_);
  const bool looping = animation && loopAllowed_;
  for (int id : {kGifLoopingGroup, kGifLoopForeverButton, kGifPlayButton}) Enable(id, looping);
  // The count can be edited only if looping is open to the user, the host allows the count and
  // looping is not endless.
  const bool counted = looping && playsAllowed_ && !Checked(kGifLoopForeverButton);
  Enable(kGifPlaysField, counted);
  Enable(kGifTimesLabel, counted);
  Enable(kGifNetscapeBox, animation && netscapeAllowed_);
  setting_ = false;
}

HRESULT GifExportPage::SaveToParams(ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  BOOL translated = FALSE;
  const auto plays = static_cast<int32_t>(GetDlgItemInt(GetHandle(), kGifPlaysField, &translated, FALSE));
  // The order is that of the parameters from kParamGif89a on. A play count that cannot be read as
  // a number becomes 1, and 70000 becomes 65535.
  const int32_t chosen[] = {Checked(kGif89aButton) ? 1 : 0, Checked(kGifInterlacedButton) ? 1 : 0,
                            Checked(kGifLoopForeverButton) ? 1 : 0, std::clamp(translated ? plays : 1, 1, kMaxPlays),
                            Checked(kGifNetscapeBox) ? 1 : 0};
  for (int32_t n = 0; n < 5; ++n) {
    ParamValue& value = values[GIFExport::kParamGif89a + n];
    value.SetType(kParamInt);
    // Entry 3 is the play count with its range of 1 to 65535; the others are switches from 0 to 1.
    value.i = {chosen[n], n == 3 ? 1 : 0, n == 3 ? kMaxPlays : 1};
    value.animatable = 0;
    value.enabled = 1;
  }
  return S_OK;
}

HRESULT GifExportPage::LoadFromParams(const ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  const ParamValue* own = values + GIFExport::kParamGif89a;
  setting_ = true;
  Choose(kGif87aButton, kGif89aButton, own[0].i.value != 0);
  Choose(kGifPlainButton, kGifInterlacedButton, own[1].i.value != 0);
  // Looping forever is the first button of its pair, so the test is turned round against the two
  // above.
  Choose(kGifLoopForeverButton, kGifPlayButton, own[2].i.value == 0);
  SetDlgItemInt(GetHandle(), kGifPlaysField, static_cast<UINT>(std::clamp(own[3].i.value, 1, kMaxPlays)), FALSE);
  CheckDlgButton(GetHandle(), kGifNetscapeBox, own[4].i.value != 0 ? BST_CHECKED : BST_UNCHECKED);
  setting_ = false;
  formatAllowed_ = own[0].enabled != 0;
  interlaceAllowed_ = own[1].enabled != 0;
  loopAllowed_ = own[2].enabled != 0;
  playsAllowed_ = own[3].enabled != 0;
  netscapeAllowed_ = own[4].enabled != 0;
  // Needs the flags read just above, and for an animation overrides a loaded GIF87a choice.
  ApplyMode();
  NotifySite();
  return S_OK;
}

INT_PTR GifExportPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Dialog::DialogProc(window, message, wParam, lParam);
    setting_ = true;
    Choose(kGif87aButton, kGif89aButton, true);
    Choose(kGifPlainButton, kGifInterlacedButton, false);
    Choose(kGifLoopForeverButton, kGifPlayButton, false);
    SetDlgItemInt(window, kGifPlaysField, 1, FALSE);
    CheckDlgButton(window, kGifNetscapeBox, BST_CHECKED);
    setting_ = false;
    ApplyMode();
    return TRUE;
  }
  if (message == WM_COMMAND && !setting_) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The six radio buttons have consecutive ids, 1002 to 1007. Each click runs ApplyMode, since
    // the looping choice switches the play count field.
    if (code == BN_CLICKED && id >= kGif87aButton && id <= kGifPlayButton) {
      ApplyMode();
      NotifySite();
      return TRUE;
    }
    // These two change no other control's state, so the host is told without ApplyMode.
    if ((code == BN_CLICKED && id == kGifNetscapeBox) || (code == EN_CHANGE && id == kGifPlaysField)) {
      NotifySite();
      return TRUE;
    }
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

}  // namespace

PluginPage* MakeGifExportPage(IHostUI* site) {
  return new (std::nothrow) GifExportPage(site);
}
