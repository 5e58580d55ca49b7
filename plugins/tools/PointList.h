// The freehand tools' point lists: a bytes parameter of 8-byte records
// {i32 x, i32 y}. The block grows geometrically while a stroke appends, and
// the value's size stays the exact byte count; a tail shorter than a record
// is ignored.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/ParamValue.h"

class PointList {
 public:
  explicit PointList(ParamValue& value) : value_(value) {}

  uint32_t Count() const;
  POINT At(uint32_t index) const;
  // false with the list unchanged when the block cannot be grown.
  bool Append(POINT point);
  // The list becomes these points; false with an empty list when out of memory.
  bool Assign(const POINT* points, uint32_t count);

  // After the value was replaced from outside: its block has no spare room.
  void Forget() {
    block_ = nullptr;
    capacity_ = 0;
  }

  // Moves the list's block out, leaving the value empty, and back.
  struct Detached {
    ParamValue::Bytes bytes;
    uint32_t capacity;
  };
  Detached Detach();
  void Reattach(const Detached& block);

 private:
  ParamValue& value_;
  // The block's room, valid while the value still holds that block.
  const uint8_t* block_ = nullptr;
  uint32_t capacity_ = 0;
};
