// Status codes of the imaging layer: 0 is success, low bits 2 an error.
#pragma once

#include <cstdint>

using Status = uint32_t;

constexpr Status kStatusOk = 0;
constexpr Status kStatusUnsupported = 0x10002;
constexpr Status kStatusOutOfMemory = 0x20002;
constexpr Status kStatusInvalidArgument = 0x30002;
constexpr Status kStatusFailed = 0x40002;
