// Included by the damaged-file tests only: under AddressSanitizer any single
// allocation above the limit fails the test, so nothing may be allocated
// from a size a file declares before it is checked.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=64";
}
#endif
