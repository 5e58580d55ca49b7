// The growable point storage of an outline path: room for 16 points at the
// first insertion, then 16 more each time it is full.
#pragma once

#include "imaging/document/PathPoint.h"
#include "imaging/base/Status.h"

#include <cstdint>

class PathPointArray {
 public:
  PathPointArray() = default;
  ~PathPointArray();
  PathPointArray(const PathPointArray&) = delete;
  PathPointArray& operator=(const PathPointArray&) = delete;

  // index 0 to Count(); a larger index gives kStatusInvalidArgument.
  Status Insert(const PathPoint& point, uint32_t index);
  Status Append(const PathPoint& point) { return Insert(point, count_); }
  // Keeps the storage for the next points.
  void Clear() { count_ = 0; }

  uint32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  const PathPoint& operator[](uint32_t i) const { return data_[i]; }
  PathPoint& operator[](uint32_t i) { return data_[i]; }

 private:
  static constexpr uint32_t kGrowBy = 16;

  PathPoint* data_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
};
