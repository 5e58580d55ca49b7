/*
 * Shows one check box and carries its state to and from the export's video-only parameter. The box
 * itself holds the setting: LoadFromParams sets it and SaveToParams reads it, so both work on the
 * dialog's window. The site is told of a change after the dialog starts, after a load and after a
 * click.
 */
#include "plugins/server/filters/AviExportPage.h"

#include <new>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "plugins/server/filters/AviExport.h"
#include "plugins/server/objects/DialogPage.h"

namespace {

class AviExportPage final : public DialogPage {
 public:
  explicit AviExportPage(IHostUI* site) : site_(site) {}

  HRESULT SaveToParams(ParamValue* values) override;
  HRESULT LoadFromParams(const ParamValue* values) override;

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void NotifySite() const {
    if (site_) site_->OnChange();
  }

  IHostUI* site_;
};

HRESULT AviExportPage::SaveToParams(ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  ParamValue& value = values[AVIExport::kParamVideoOnly];
  value.SetType(kParamInt);
  // Only a checked box gives 1; any other state is stored as 0.
  value.i = {IsDlgButtonChecked(GetHandle(), kAviVideoOnlyBox) == BST_CHECKED ? 1 : 0, 0, 1};
  value.animatable = 0;
  value.enabled = 1;
  return S_OK;
}

HRESULT AviExportPage::LoadFromParams(const ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  const ParamValue& value = values[AVIExport::kParamVideoOnly];
  // Any value other than 0 checks the box.
  CheckDlgButton(GetHandle(), kAviVideoOnlyBox, value.i.value != 0 ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(GetHandle(), kAviVideoOnlyBox), TRUE);
  NotifySite();
  return S_OK;
}

INT_PTR AviExportPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The base class sees the message first, and then the box starts unchecked, in line with the
    // parameter's default of 0.
    Dialog::DialogProc(window, message, wParam, lParam);
    CheckDlgButton(window, kAviVideoOnlyBox, BST_UNCHECKED);
    NotifySite();
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kAviVideoOnlyBox && HIWORD(wParam) == BN_CLICKED) {
    NotifySite();
    return TRUE;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

}  // namespace

PluginPage* MakeAviExportPage(IHostUI* site) {
  return new (std::nothrow) AviExportPage(site);
}
