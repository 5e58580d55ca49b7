#include "plugins/tools/ToolPage.h"

#include <new>

#include "platform/window.h"

namespace {

constexpr UINT kMsgSliderChanged = 2116;
constexpr int kNoSettingsText = 1215;

// Dialog 151: its one text fills the page.
class NoSettingsPage final : public ToolPage {
 public:
  NoSettingsPage(IHostUI* site, EmptyParamsFill fill) : ToolPage(site), fill_(fill) {}

  HRESULT SaveToParams(ParamValue* values) override {
    if (fill_ && values) fill_(values);
    return S_OK;
  }
  HRESULT LoadFromParams(const ParamValue*) override {
    NotifySite();
    return S_OK;
  }

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SIZE) {
      RECT client{};
      GetClientRect(window, &client);
      HWND text = GetDlgItem(window, kNoSettingsText);
      MoveWindow(text, 0, 0, client.right, client.bottom, TRUE);
      return TRUE;
    }
    if (message == WM_INITDIALOG) {
      Dialog::DialogProc(window, message, wParam, lParam);
      NotifySite();
      return TRUE;
    }
    if (message == kMsgSliderChanged) return TRUE;
    return Dialog::DialogProc(window, message, wParam, lParam);
  }

  EmptyParamsFill fill_;
};

}  // namespace

void ToolPage::ShowQuietly(const ParamValue* values) {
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
