// The page of the import filters: it has no controls and no window, and
// only tells the host's site when its values are shown.
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

class ImportFilterPage final : public PluginPage {
 public:
  explicit ImportFilterPage(IHostUI* site) : site_(site) {}

  HRESULT CreateWindowFrom(uint32_t, HWND) override { return E_FAIL; }
  HWND Window() const override { return nullptr; }
  void DestroyWindow() override {}
  HRESULT SaveToParams(ParamValue*) override { return S_OK; }
  HRESULT LoadFromParams(const ParamValue*) override {
    if (site_) site_->OnChange();
    return S_OK;
  }

 private:
  IHostUI* site_;
};
