/*
 * Serves a page that keeps no values: saving leaves the array untouched, while opening and loading
 * both end in the same notification to the site.
 */
#include "plugins/colorfilters/NoSettingsPage.h"

#include <new>

#include "plugins/server/objects/DialogPage.h"

namespace {

class NoSettingsPage final : public DialogPage {
 public:
  // For kNothing the site is dropped here, so the null test in NotifySite silences both opening
  // and loading.
  NoSettingsPage(IHostUI* site, PageReports reports) : site_(reports == PageReports::kChanges ? site : nullptr) {}

  HRESULT SaveToParams(ParamValue*) override { return S_OK; }
  HRESULT LoadFromParams(const ParamValue*) override {
    NotifySite();
    return S_OK;
  }

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITDIALOG) {
      Dialog::DialogProc(window, message, wParam, lParam);
      NotifySite();
      return TRUE;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }
  void NotifySite() {
    if (site_) site_->OnChange();
  }

  IHostUI* site_;
};

}  // namespace

PluginPage* MakeNoSettingsPage(IHostUI* site, PageReports reports) {
  return new (std::nothrow) NoSettingsPage(site, reports);
}
