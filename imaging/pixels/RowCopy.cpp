/*
 * Walks two-dimensional byte blocks row by row, touching only the given bytes of each row and
 * leaving any stride padding as it was.
 */
#include "imaging/pixels/RowCopy.h"

#include <cstring>

Status CopyRows(void* destination, const void* source, size_t destinationStride, size_t sourceStride, size_t bytes,
                size_t rows) {
  if (!destination || !source) {
    return kStatusInvalidArgument;
  }
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  for (size_t row = 0; row < rows; ++row) {
    // memcpy needs source and destination rows that do not overlap. Zero rows copy nothing and
    // still return kStatusOk.
    std::memcpy(to + row * destinationStride, from + row * sourceStride, bytes);
  }
  return kStatusOk;
}

Status ZeroRows(void* destination, size_t stride, size_t bytes, size_t rows) {
  if (!destination) {
    return kStatusInvalidArgument;
  }
  auto* to = static_cast<uint8_t*>(destination);
  for (size_t row = 0; row < rows; ++row) {
    std::memset(to + row * stride, 0, bytes);
  }
  return kStatusOk;
}
