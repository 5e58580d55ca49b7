/*
 * Returns bits 16 to 30 of the thread's state; a thread's first call gives 41.
 */
#include "plugins/colorfilters/CrtRandom.h"

namespace {

thread_local uint32_t g_state = 1;

}  // namespace

int32_t CrtRand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int32_t>((g_state >> 16) & 0x7FFF);
}
