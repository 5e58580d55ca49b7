// Included by the damaged-file tests: under AddressSanitizer any single
// allocation above the limit fails the test, so nothing may be allocated
// from a size a file declares before it is checked. Weak, as several files
// of one test program include it; the limit holds for the whole program.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak)) const char* __asan_default_options() {
  return "max_allocation_size_mb=64";
}
#endif
