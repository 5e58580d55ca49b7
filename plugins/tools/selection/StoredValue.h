// Parameter values as pages write them and as Apply and Render read them.
// Stored values may come from presets and animations of any age, so a
// reader takes what it finds and never trusts the type.
#pragma once

#include <cstdint>

#include "pluginhost/contract/ParamValue.h"

// Writes an integer parameter with its range and flags.
void StoreInt(ParamValue& value, int32_t number, int32_t minimum, int32_t maximum, bool animatable, bool enabled);
void StoreDouble(ParamValue& value, double number, double minimum, double maximum, bool animatable, bool enabled);
// A stored value read as the type a page or a render needs; another type counts as 0.
int32_t StoredInt(const ParamValue& value);
double StoredDouble(const ParamValue& value);
