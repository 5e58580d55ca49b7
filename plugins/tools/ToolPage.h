// The base of the tools' settings pages: a modeless framework dialog that
// tells its site of every change the user makes, and keeps quiet while the
// tool itself pushes values into it.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/DialogPage.h"

class ToolPage : public DialogPage {
 public:
  explicit ToolPage(IHostUI* site) : site_(site) {}

  // Shows the values without a change notice to the site.
  void ShowQuietly(const ParamValue* values);

 protected:
  // Tells the site, unless the page is filling itself.
  void NotifySite();
  bool filling() const { return filling_ != 0; }
  void SetFilling(bool on) { filling_ = on ? 1 : 0; }

  IHostUI* site_;

 private:
  uint32_t filling_ = 0;
};

// What a tool without settings gives a value its page reports empty.
using EmptyParamsFill = void (*)(ParamValue* values);

// The shared page "No settings to configure"; null when it cannot be allocated.
ToolPage* MakeNoSettingsPage(IHostUI* site, EmptyParamsFill fill);
