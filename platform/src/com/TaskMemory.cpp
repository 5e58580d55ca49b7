// The task allocator: blocks that cross between servers and their callers.
#include "platform/com.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T cb) {
  // A zero-sized request still gets a block of its own.
  return std::malloc(cb == 0 ? 1 : cb);
}

LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
  if (pv == nullptr) return CoTaskMemAlloc(cb);
  if (cb == 0) {
    std::free(pv);
    return nullptr;
  }
  return std::realloc(pv, cb);
}

void CoTaskMemFree(LPVOID pv) { std::free(pv); }
