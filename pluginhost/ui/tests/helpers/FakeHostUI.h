// A host object standing for the main frame or a plug-in dialog: its only
// own part is what it does when a pane reports an edit.
#pragma once

#include "pluginhost/ui/host/HostUIBase.h"

class FakeHostUI : public HostUIBase {
 public:
  HRESULT OnChange() override {
    ++changes;
    return S_OK;
  }
  int changes = 0;
};
