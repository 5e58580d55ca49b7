// Status codes the pixel operations answer (0 is success).
#pragma once

#include <cstdint>

constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusNotSupported = 0x10002;
constexpr int32_t kStatusOutOfMemory = 0x20002;
constexpr int32_t kStatusInvalidArgument = 0x30002;
constexpr int32_t kStatusFailed = 0x40002;
constexpr int32_t kStatusReadFailed = 0x650002;
