// Copying and zeroing rectangular byte rows between buffers of their own strides.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/base/Status.h"

// 0x30002 for a null pointer.
Status CopyRows(void* destination, const void* source, size_t destinationStride, size_t sourceStride, size_t bytes,
                size_t rows);
Status ZeroRows(void* destination, size_t stride, size_t bytes, size_t rows);
