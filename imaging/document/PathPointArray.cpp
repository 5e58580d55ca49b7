/*
 * Inserts points into an outline path's storage, growing the block when it is full and moving
 * later points up to open a gap.
 */
#include "imaging/document/PathPointArray.h"

#include "framework/core/base/Memory.h"

#include <cstring>

PathPointArray::~PathPointArray() { MemFree(data_); }

Status PathPointArray::Insert(const PathPoint& point, uint32_t index) {
  if (index > count_) return kStatusInvalidArgument;
  if (count_ == capacity_) {
    if (capacity_ > UINT32_MAX - kGrowBy) return kStatusOutOfMemory;
    const uint32_t grown = capacity_ + kGrowBy;
    auto* data = static_cast<PathPoint*>(MemRealloc(data_, size_t{grown} * sizeof(PathPoint)));
    if (data == nullptr) return kStatusOutOfMemory;
    data_ = data;
    capacity_ = grown;
  }
  // The ranges overlap, hence memmove: inserting at 2 of 5 points moves 3, appending moves none.
  std::memmove(data_ + index + 1, data_ + index, size_t{count_ - index} * sizeof(PathPoint));
  data_[index] = point;
  ++count_;
  return kStatusOk;
}
