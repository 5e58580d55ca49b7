// The rows of PSD channel planes, raw or PackBits-coded, handed one by one
// to a store. Several planes share one compression code and, for PackBits,
// one table of row byte counts (the merged image); a layer's channel is one
// plane of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PsdPlanes {
  const std::vector<uint8_t>* bytes;
  // Right after the compression code; nothing is read at or past end.
  size_t start;
  size_t end;
  uint16_t compression;
  uint32_t planeCount;
  uint32_t rows;
  uint32_t rowBytes;
};

// A control byte n below 128 copies n + 1 bytes, above 128 repeats the next
// byte 257 - n times, 128 does nothing; the row is never overrun. Bytes the
// input does not cover stay 0.
void UnpackBits(const uint8_t* in, size_t inSize, uint8_t* row, size_t rowSize);

// Calls store(plane, row, bytes) for the first `wanted` planes, row by row;
// false when the data runs out or store answers false.
template <typename Store>
bool ReadPsdPlanes(const PsdPlanes& planes, uint32_t wanted, std::vector<uint8_t>& row, Store&& store) {
  const std::vector<uint8_t>& bytes = *planes.bytes;
  row.assign(planes.rowBytes, 0);
  const uint64_t rowsTotal = uint64_t{planes.planeCount} * planes.rows;
  size_t at = planes.start;
  if (planes.compression == 1) {
    if (rowsTotal * 2 > planes.end - at) return false;
    size_t data = at + static_cast<size_t>(rowsTotal * 2);
    for (uint32_t p = 0; p < wanted; ++p) {
      for (uint32_t r = 0; r < planes.rows; ++r) {
        const size_t counted = size_t{p} * planes.rows + r;
        const size_t count = size_t{bytes[at + counted * 2]} << 8 | bytes[at + counted * 2 + 1];
        if (count > planes.end - data) return false;
        UnpackBits(bytes.data() + data, count, row.data(), row.size());
        data += count;
        if (!store(p, r, row.data())) return false;
      }
    }
    return true;
  }
  if (planes.compression != 0) return false;
  const uint64_t planeBytes = uint64_t{planes.rows} * planes.rowBytes;
  if (planeBytes * wanted > planes.end - at) return false;
  for (uint32_t p = 0; p < wanted; ++p) {
    for (uint32_t r = 0; r < planes.rows; ++r, at += planes.rowBytes) {
      if (!store(p, r, bytes.data() + at)) return false;
    }
  }
  return true;
}
