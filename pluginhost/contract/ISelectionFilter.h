// Selection modifiers: rewrite the mask reached through IDrawSurface::GetSelection.
#pragma once

#include "platform/types.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "pluginhost/contract/IPlugin.h"

class ISelectionFilter : public IPluginSettings {
 public:
  virtual HRESULT Apply(IDrawSurface* surface) = 0;
};
