// The C runtime's rand() as the noise was defined with: state kept per
// thread, starting at 1, advanced by state x 214013 + 2531011, each value
// (state >> 16) & 0x7FFF. Nothing seeds it.
#pragma once

#include <cstdint>

int32_t CrtRand();
