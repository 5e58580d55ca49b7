// Transitions: each output frame computed from the range's first and last frames.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/HostHandles.h"
#include "pluginhost/contract/IPlugin.h"
#include "pluginhost/contract/ITransitionHost.h"

class ITransition : public IPluginSettings {
 public:
  virtual HRESULT Begin() = 0;
  // t runs from 0 at the range's first frame to 1 at its last; index is the
  // frame's position in the range of count frames.
  virtual HRESULT Render(ITransitionHost* host, float t, float amount, int32_t index, int32_t count, int32_t width,
                         int32_t height, CellHandle start, CellHandle end, CellHandle out) = 0;
  virtual HRESULT End() = 0;
};
