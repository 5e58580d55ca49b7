// Fixed-point RGB/HSL conversion at 8 and 16 bits per channel. Hue is a
// fraction of the circle (0..254 or 0..65534), red at 0, green at a third,
// blue at two thirds. Channels run in storage order: BGRA for RGB, LSHA for
// HSL; alpha passes through unchanged.
#pragma once

#include <cstdint>

void RgbToHsl8(const uint8_t bgra[4], uint8_t lsha[4]);
void HslToRgb8(const uint8_t lsha[4], uint8_t bgra[4]);
void RgbToHsl16(const uint16_t bgra[4], uint16_t lsha[4]);
void HslToRgb16(const uint16_t lsha[4], uint16_t bgra[4]);
