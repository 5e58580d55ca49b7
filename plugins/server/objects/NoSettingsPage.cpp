/*
 * Supplies a dialog page that holds no values: saving succeeds without writing, and loading merely
 * notifies the site. Messages pass through the size hook first, then the page's own cases, then
 * the framework's dialog.
 */
#include "plugins/server/objects/NoSettingsPage.h"

#include <new>

#include "plugins/server/objects/DialogPage.h"
#include "plugins/server/objects/PageSizeHook.h"

namespace {

// The framework's private message of slider fields, which this page has none of.
constexpr UINT kSliderMessage = 2116;

class NoSettingsPage final : public DialogPage {
 public:
  explicit NoSettingsPage(IHostUI* site) : site_(site) {}

  HRESULT SaveToParams(ParamValue*) override { return S_OK; }
  HRESULT LoadFromParams(const ParamValue*) override {
    NotifySite();
    return S_OK;
  }

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // A handled WM_SIZE ends here and does not reach the framework's dialog procedure.
    if (sizeHook_.OnMessage(window, message, wParam, lParam)) return TRUE;
    if (message == WM_INITDIALOG) {
      // The framework finishes its own initialisation before the site hears that the page is open.
      Dialog::DialogProc(window, message, wParam, lParam);
      NotifySite();
      return TRUE;
    }
    // Answered as unhandled, without passing it to the framework.
    if (message == kSliderMessage) return FALSE;
    return Dialog::DialogProc(window, message, wParam, lParam);
  }
  void NotifySite() {
    if (site_) site_->OnChange();
  }

  PageSizeHook sizeHook_;
  IHostUI* site_;
};

}  // namespace

PluginPage* MakeNoSettingsPage(IHostUI* site) {
  return new (std::nothrow) NoSettingsPage(site);
}
