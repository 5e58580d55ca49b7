// Reading and writing the tools' parameter values. A value of another type
// than expected reads as 0, so stored values of any kind give defined shapes.
#pragma once

#include <cmath>
#include <cstdint>

#include "pluginhost/contract/ParamValue.h"

inline int32_t IntOf(const ParamValue& value) { return value.type == kParamInt ? value.i.value : 0; }

inline double DoubleOf(const ParamValue& value) {
  if (value.type != kParamDouble || !std::isfinite(value.d.value)) return 0.0;
  return value.d.value;
}

// An int with its limits and flags, written only into an empty value.
inline void FillInt(ParamValue& value, int32_t initial, int32_t minimum, int32_t maximum, uint16_t animatable) {
  if (value.type != kParamNone) return;
  value.SetType(kParamInt);
  value.i = {initial, minimum, maximum};
  value.animatable = animatable;
  value.enabled = 1;
}

// The number as an int, keeping the value's limits when it already was one.
inline void StoreInt(ParamValue& value, int32_t number, int32_t minimum, int32_t maximum) {
  if (value.type != kParamInt) {
    value.SetType(kParamInt);
    value.i = {number, minimum, maximum};
    return;
  }
  value.i.value = number;
}

inline void SetDouble(ParamValue& value, double number, double minimum, double maximum) {
  value.SetType(kParamDouble);
  value.d = {number, minimum, maximum};
}
