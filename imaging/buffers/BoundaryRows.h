// Rows cross the plug-in boundary bottom-up (the image's last row first),
// while our bitmaps and Dibs keep them top-down.
#pragma once

#include <cstddef>

// Reverses the order of `count` rows of `stride` bytes in place.
void ReverseRows(void* rows, size_t stride, size_t count);
