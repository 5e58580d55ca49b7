/*
 * Decodes one PackBits-coded row into a caller's buffer, clipping each run to the input and the
 * room left.
 */
#include "plugins/server/filters/PsdPlanes.h"

#include <algorithm>
#include <cstring>

void UnpackBits(const uint8_t* in, size_t inSize, uint8_t* row, size_t rowSize) {
  std::memset(row, 0, rowSize);
  size_t read = 0;
  size_t written = 0;
  while (read < inSize && written < rowSize) {
    const uint8_t control = in[read++];
    if (control < 128) {
      const size_t count = std::min({size_t{control} + 1, inSize - read, rowSize - written});
      std::memcpy(row + written, in + read, count);
      // Moves by the full run length even when the copy was cut short, so a run the input
      // truncates ends the loop.
      read += size_t{control} + 1;
      written += count;
    } else if (control > 128) {
      if (read >= inSize) break;
      const size_t count = std::min(size_t{257} - control, rowSize - written);
      std::memset(row + written, in[read++], count);
      written += count;
    }
  }
}
