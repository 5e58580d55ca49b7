// A 65536-entry channel curve owned by a filter object.
#pragma once

#include <cstdint>

// Frees the old curve and allocates a new one; null when it cannot be had.
uint16_t* RenewCurve(uint16_t*& table);
void FreeCurve(uint16_t*& table);
