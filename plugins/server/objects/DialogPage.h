// A settings page that is a modeless dialog of the framework made from the
// server's template: the window part every such page shares.
#pragma once

#include "framework/core/dialogs/Dialog.h"
#include "plugins/server/objects/PluginPage.h"

class DialogPage : public PluginPage, protected Dialog {
 public:
  HRESULT CreateWindowFrom(uint32_t templateId, HWND parent) override {
    return CreateModeless(templateId, parent, 0) == 0 ? S_OK : E_FAIL;
  }
  HWND Window() const override { return GetHandle(); }
  void DestroyWindow() override { Destroy(); }
};
