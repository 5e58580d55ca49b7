// Values as Apply reads them. Stored presets and interpolation may hand a
// value of another type than the page writes; each reading stays defined.
#pragma once

#include <cmath>
#include <cstdint>

#include "pluginhost/contract/ParamValue.h"

inline int32_t ParamInt(const ParamValue& value) {
  if (value.type == kParamInt) return value.i.value;
  if (value.type == kParamDouble && std::isfinite(value.d.value) && std::fabs(value.d.value) < 2147483647.0) {
    return static_cast<int32_t>(value.d.value);
  }
  return 0;
}

inline double ParamDouble(const ParamValue& value) {
  if (value.type == kParamDouble) return value.d.value;
  if (value.type == kParamInt) return value.i.value;
  return 0.0;
}

// The low 16 bits, as colours in values are read.
inline uint16_t ParamChannel(const ParamValue& value) { return static_cast<uint16_t>(ParamInt(value)); }
