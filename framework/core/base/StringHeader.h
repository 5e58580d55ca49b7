// The 12 bytes in front of every String's characters.
#pragma once

#include <cstddef>
#include <cstdint>

struct StringHeader {
  int32_t refCount;  // 1 or more in use; -1 locked (never shared)
  int32_t length;    // characters in use, terminator not counted
  int32_t capacity;  // characters that fit, terminator not counted

  char* Chars() { return reinterpret_cast<char*>(this + 1); }
};
static_assert(sizeof(StringHeader) == 12);
static_assert(offsetof(StringHeader, refCount) == 0);
static_assert(offsetof(StringHeader, length) == 4);
static_assert(offsetof(StringHeader, capacity) == 8);
