/*
 * Keeps a growing list of points as 8-byte records inside a parameter value. The value holds just
 * the used size, so the spare room is remembered beside it and counts only while the value still
 * points to the same block. Detach hands that block out together with its room, and Reattach takes
 * it back.
 */
#include "plugins/tools/PointList.h"

#include <cstring>
#include <limits>

#include "framework/core/base/Memory.h"

namespace {

constexpr uint32_t kRecordSize = 8;

}  // namespace

uint32_t PointList::Count() const {
  if (value_.type != kParamBytes || value_.bytes.data == nullptr) return 0;
  return value_.bytes.size / kRecordSize;
}

// The index is not checked and must be below Count().
POINT PointList::At(uint32_t index) const {
  int32_t xy[2];
  std::memcpy(xy, value_.bytes.data + size_t{index} * kRecordSize, sizeof xy);
  return {xy[0], xy[1]};
}

bool PointList::Append(POINT point) {
  if (value_.type != kParamBytes) value_.SetBytes(nullptr, 0);
  // Another value may have replaced the block since it grew here.
  const uint32_t used = Count() * kRecordSize;
  if (value_.bytes.data != block_ || value_.bytes.data == nullptr) capacity_ = used;
  // The first block has room for 8 points, and the ninth doubles it to 128 bytes. The size test
  // keeps the doubling within 32 bits.
  if (used + kRecordSize > capacity_) {
    if (used > std::numeric_limits<uint32_t>::max() / 2 - kRecordSize) return false;
    const uint32_t room = used < 64 ? 64 : used * 2;
    auto* grown = static_cast<uint8_t*>(MemAlloc(room));
    if (!grown) return false;
    if (used) std::memcpy(grown, value_.bytes.data, used);
    MemFree(value_.bytes.data);
    value_.bytes.data = grown;
    capacity_ = room;
  }
  const int32_t xy[2] = {point.x, point.y};
  std::memcpy(value_.bytes.data + used, xy, sizeof xy);
  value_.bytes.size = used + kRecordSize;
  block_ = value_.bytes.data;
  return true;
}

bool PointList::Assign(const POINT* points, uint32_t count) {
  value_.SetBytes(nullptr, 0);
  Forget();
  for (uint32_t n = 0; n < count; ++n) {
    if (!Append(points[n])) {
      value_.SetBytes(nullptr, 0);
      return false;
    }
  }
  return true;
}

PointList::Detached PointList::Detach() {
  if (value_.type != kParamBytes) value_.SetBytes(nullptr, 0);
  const bool known = value_.bytes.data != nullptr && value_.bytes.data == block_;
  const Detached block{value_.bytes, known ? capacity_ : Count() * kRecordSize};
  // Cleared by hand, because the block now belongs to the caller.
  value_.bytes = {0, nullptr};
  Forget();
  return block;
}

void PointList::Reattach(const Detached& block) {
  value_.SetBytes(nullptr, 0);
  value_.bytes = block.bytes;
  block_ = block.bytes.data;
  capacity_ = block.capacity;
}
