/*
 * Maps one integer parameter to a pair of radio buttons. The buttons themselves hold the choice
 * while the page is open: LoadFromParams sets them and SaveToParams reads them. Clicks and loads
 * both end in NotifySite, and setting_ separates a user's click from the page's own selection.
 */
#include "plugins/server/objects/RadioChoicePage.h"

#include <new>

#include "platform/controls.h"
#include "plugins/server/objects/DialogPage.h"

namespace {

class RadioChoicePage final : public DialogPage {
 public:
  RadioChoicePage(IHostUI* site, const RadioChoice& choice) : site_(site), choice_(choice) {}

  HRESULT SaveToParams(ParamValue* values) override;
  HRESULT LoadFromParams(const ParamValue* values) override;

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Select(bool on);
  void NotifySite();

  IHostUI* site_;
  RadioChoice choice_;
  // True only while Select runs; DialogProc ignores button clicks during that time.
  bool setting_ = false;
};

HRESULT RadioChoicePage::SaveToParams(ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  ParamValue& value = values[choice_.paramIndex];
  // An integer slot keeps its other fields; a slot of another type is converted and given fresh
  // ones before the value is stored.
  if (value.type != kParamInt) {
    value.SetType(kParamInt);
    value.i = {0, 0, 1};
  }
  value.i.value = IsDlgButtonChecked(GetHandle(), choice_.onButton) == BST_CHECKED ? 1 : 0;
  value.animatable = 0;
  value.enabled = 1;
  return S_OK;
}

HRESULT RadioChoicePage::LoadFromParams(const ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  // Nonzero values all select the second button, so a loaded 5 is saved back as 1.
  Select(values[choice_.paramIndex].i.value != 0);
  NotifySite();
  return S_OK;
}

void RadioChoicePage::Select(bool on) {
  setting_ = true;
  // CheckRadioButton clears the whole id range from the first button to the last, so offButton
  // must be the lower id and no unrelated button may lie between them.
  CheckRadioButton(GetHandle(), choice_.offButton, choice_.onButton, on ? choice_.onButton : choice_.offButton);
  setting_ = false;
}

void RadioChoicePage::NotifySite() {
  if (site_) site_->OnChange();
}

INT_PTR RadioChoicePage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Dialog::DialogProc(window, message, wParam, lParam);
    // The page opens on the first button; stored values appear only once LoadFromParams is called.
    Select(false);
    NotifySite();
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && !setting_) {
    const int id = LOWORD(wParam);
    // Clicks on other controls go on to the framework's dialog.
    if (id == choice_.offButton || id == choice_.onButton) {
      NotifySite();
      return TRUE;
    }
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

}  // namespace

PluginPage* MakeRadioChoicePage(IHostUI* site, const RadioChoice& choice) {
  return new (std::nothrow) RadioChoicePage(site, choice);
}
