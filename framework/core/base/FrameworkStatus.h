// Status codes the framework answers (0 is success).
#pragma once

#include <cstdint>

using Status = uint32_t;

constexpr Status kStatusNotHandled = 0x10002;
constexpr Status kStatusOutOfMemory = 0x20002;
constexpr Status kStatusBadArgument = 0x30002;
constexpr Status kStatusBadFormatCode = 0xa0002;
// A system call failed (a window, class, registration or resource).
constexpr Status kStatusFailed = 0x40002;
constexpr Status kStatusResourceMissing = 0x60002;
