// Told which catalogue entry a restored panel preset names, before its values
// are pushed into the plug-in.
#pragma once

#include <cstdint>

#include "imaging/base/Status.h"

class PluginFoundSink {
 public:
  virtual ~PluginFoundSink() = default;
  // A failing answer stops the restore.
  virtual Status OnPluginFound(int32_t index) = 0;
};
