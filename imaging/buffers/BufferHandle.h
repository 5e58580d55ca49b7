// The 8-byte name of one pixel buffer of the buffer manager, copied by value
// between document states. Two zero words are the empty handle.
#pragma once

#include <cstddef>
#include <cstdint>

struct BufferHandle {
  uint32_t id = 0;
  uint32_t owner = 0;

  bool IsEmpty() const { return id == 0 && owner == 0; }
  bool operator==(const BufferHandle&) const = default;
};
static_assert(sizeof(BufferHandle) == 8);
static_assert(offsetof(BufferHandle, owner) == 4);
