// Takes over the one reference a message handed along with a pointer.
#pragma once

#include "framework/core/base/RefPtr.h"

template <typename T>
RefPtr<T> AdoptRef(T* object) {
  RefPtr<T> held(object);
  if (object) {
    object->Release();
  }
  return held;
}
