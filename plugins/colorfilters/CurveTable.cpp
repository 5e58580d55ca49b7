/*
 * Replaces or frees a curve through its owner's pointer, which is null after a free or a failed
 * allocation.
 */
#include "plugins/colorfilters/CurveTable.h"

#include "framework/core/base/Memory.h"

uint16_t* RenewCurve(uint16_t*& table) {
  FreeCurve(table);
  table = static_cast<uint16_t*>(MemAlloc(65536 * sizeof(uint16_t)));
  return table;
}

void FreeCurve(uint16_t*& table) {
  MemFree(table);
  table = nullptr;
}
