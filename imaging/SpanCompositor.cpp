/*
 * Finds the shifts that bring a mask's highest set bit to bit 7: 0xF800 has bit 15, so right is 8.
 */
#include "imaging/SpanCompositor.h"

#include <bit>

MaskShift MaskShifts(uint32_t mask) {
  if (mask == 0) return {};
  const int highest = 31 - std::countl_zero(mask);
  MaskShift shift;
  shift.right = static_cast<uint32_t>(highest > 7 ? highest - 7 : 0);
  shift.left = static_cast<uint32_t>(highest < 7 ? 7 - highest : 0);
  shift.left16 = shift.left + 8;
  return shift;
}
