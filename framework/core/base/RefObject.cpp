/*
 * Gives up one reference and deletes the object with the last.
 */
#include "framework/core/base/RefObject.h"

int32_t RefObject::Release() {
  int32_t count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count <= 0) {
    delete this;
  }
  // A local copy, since the member may already be destroyed.
  return count;
}
