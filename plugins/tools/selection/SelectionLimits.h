// The largest amounts the modifier pages offer, from the server's settings
// ("SelectionAdjustments"); the built-in defaults while no module is loaded.
#pragma once

#include <cstdint>

using SelectionLimit = int32_t (*)();

int32_t ContractMaxAmount();
int32_t ExpandMaxAmount();
int32_t FeatherMaxAmount();
int32_t OpacityMaxAmount();
