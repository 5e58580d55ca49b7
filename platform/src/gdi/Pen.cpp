/*
 * Answers a query for a pen's LOGPEN: a null buffer gets the size needed, a short one 0.
 */
#include "gdi/Pen.h"

#include <cstring>

namespace platform {

int Pen::Describe(int size, void* buffer) const {
  if (buffer == nullptr) return sizeof(LOGPEN);
  if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
  LOGPEN pen{static_cast<UINT>(style), POINT{width, 0}, color};
  std::memcpy(buffer, &pen, sizeof pen);
  return sizeof pen;
}

}  // namespace platform
