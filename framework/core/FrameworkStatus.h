// Status codes the framework answers (0 is success).
#pragma once

#include <cstdint>

constexpr int32_t kStatusNotHandled = 0x10002;
constexpr int32_t kStatusOutOfMemory = 0x20002;
constexpr int32_t kStatusBadArgument = 0x30002;
constexpr int32_t kStatusBadFormatCode = 0xa0002;
