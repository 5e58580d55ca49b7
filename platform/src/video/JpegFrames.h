// Motion JPEG frames from 24-bit pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "video/FrameDecoder.h"

namespace platform {

// quality 1 to 100; false when libjpeg fails.
bool EncodeJpeg(const VideoFormat& format, const uint8_t* picture, int quality, std::vector<uint8_t>* out);

}  // namespace platform
