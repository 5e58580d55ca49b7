// RLE8 frames from 8-bit pictures. Every frame is coded whole, so each one
// is a key frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// `rows`: `height` rows of `stride` bytes, bottom row first, each holding
// `width` palette indexes.
void EncodeRle8(const uint8_t* rows, int width, int height, size_t stride, std::vector<uint8_t>* out);

}  // namespace platform
