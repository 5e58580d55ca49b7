// Mixes a blended span C into the old pixels D by a mask's coverage, in
// place in D; pixels of coverage 0 stay as they were.
#pragma once

#include <cstdint>

void MaskedMix32(uint32_t* d, const uint32_t* c, const uint32_t* mask, int32_t n);
void MaskedMix64(uint16_t* d, const uint16_t* c, const uint16_t* mask, int32_t n);
