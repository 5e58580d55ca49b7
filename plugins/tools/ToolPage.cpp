/*
 * Implements the change notice shared by the tools' settings pages, and the page for tools that
 * have nothing to set. NotifySite reaches the site only while filling_ is 0, and ShowQuietly
 * raises that flag around a load.
 */
#include "plugins/tools/ToolPage.h"

#include <new>

#include "platform/window.h"
#include "plugins/server/objects/PageSizeHook.h"

namespace {

constexpr UINT kMsgSliderChanged = 2116;

// Dialog 151: its one text fills the page.
class NoSettingsPage final : public ToolPage {
 public:
  NoSettingsPage(IHostUI* site, EmptyParamsFill fill) : ToolPage(site), fill_(fill) {}

  HRESULT SaveToParams(ParamValue* values) override {
    // The tool's own callback fills the values, as the page has no controls to read.
    if (fill_ && values) fill_(values);
    return S_OK;
  }
  HRESULT LoadFromParams(const ParamValue*) override {
    NotifySite();
    return S_OK;
  }

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (sizeHook_.OnMessage(window, message, wParam, lParam)) return TRUE;
    if (message == WM_INITDIALOG) {
      Dialog::DialogProc(window, message, wParam, lParam);
      NotifySite();
      return TRUE;
    }
    if (message == kMsgSliderChanged) return TRUE;
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  PageSizeHook sizeHook_;
  EmptyParamsFill fill_;
};

}  // namespace

void ToolPage::ShowQuietly(const ParamValue* values) {
  // The earlier state is restored rather than cleared, so a call made while the page is already
  // filling does not switch notices back on too soon.
  const uint32_t was = filling_;
  filling_ = 1;
  LoadFromParams(values);
  filling_ = was;
}

void ToolPage::NotifySite() {
  if (site_ && !filling_) site_->OnChange();
}

ToolPage* MakeNoSettingsPage(IHostUI* site, EmptyParamsFill fill) {
  return new (std::nothrow) NoSettingsPage(site, fill);
}
