/*
 * Writes a parameter as int or double with its range and flags, and reads either kind back as the
 * number type the caller needs.
 */
#include "plugins/tools/selection/StoredValue.h"

#include <cmath>
#include <limits>

void StoreInt(ParamValue& value, int32_t number, int32_t minimum, int32_t maximum, bool animatable, bool enabled) {
  value.SetType(kParamInt);
  value.i = {number, minimum, maximum};
  value.animatable = animatable ? 1 : 0;
  value.enabled = enabled ? 1 : 0;
}

void StoreDouble(ParamValue& value, double number, double minimum, double maximum, bool animatable, bool enabled) {
  value.SetType(kParamDouble);
  value.d = {number, minimum, maximum};
  value.animatable = animatable ? 1 : 0;
  value.enabled = enabled ? 1 : 0;
}

int32_t StoredInt(const ParamValue& value) {
  if (value.type == kParamInt) return value.i.value;
  if (value.type == kParamDouble) {
    const double number = value.d.value;
    // NaN and both infinities count as 0, since casting them to an integer is undefined.
    if (!std::isfinite(number)) return 0;
    // Saturates before the cast, which is undefined outside the int32_t range: 3e9 gives
    // 2147483647, while 2.9 passes through and truncates to 2.
    if (number >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (number <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
  }
  return 0;
}

double StoredDouble(const ParamValue& value) {
  if (value.type == kParamDouble) return value.d.value;
  if (value.type == kParamInt) return value.i.value;
  return 0.0;
}
