// The dialog whose settings record a preset pane keeps named copies of.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"

class PresetOwner {
 public:
  // A copy of the current settings in a block of the framework's allocator,
  // which the caller frees.
  virtual Status GetData(void** block, uint32_t* size) = 0;
  // Fails when the record does not fit, for example when its plug-in is gone.
  virtual Status SetData(const void* block, uint32_t size) = 0;

 protected:
  ~PresetOwner() = default;
};
