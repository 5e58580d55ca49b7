// Arithmetic and code-page answers the programs rely on to the digit.
#include <cstdint>
#include <limits>

#include "platform/kernel.h"

namespace {
constexpr UINT kWesternCodePage = 1252;
}  // namespace

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = static_cast<int64_t>(a) * b;
  int64_t quotient = product / c;
  int64_t remainder = product % c;
  // Half away from zero: twice the remainder reaching the divisor rounds up.
  if (remainder != 0 && 2 * (remainder < 0 ? -remainder : remainder) >= (c < 0 ? -static_cast<int64_t>(c) : c)) {
    quotient += (product < 0) == (c < 0) ? 1 : -1;
  }
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(quotient);
}

UINT GetACP() { return kWesternCodePage; }
