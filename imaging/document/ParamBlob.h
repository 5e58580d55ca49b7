// The flat form of a parameter set, as presets store it: little-endian, no
// padding. A u32 count, then per value a u32 type, u16 animatable, u16
// enabled and the payload of its type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pluginhost/contract/ParamValue.h"

namespace ParamBlob {

constexpr uint32_t kCountSize = 4;
constexpr uint32_t kValueHeaderSize = 8;
// Three i32, or three i64 or doubles.
constexpr uint32_t kIntPayloadSize = 12;
constexpr uint32_t kWidePayloadSize = 24;
// Bytes and wide strings: a u32 byte count before the bytes.
constexpr uint32_t kLengthSize = 4;

// Bytes after the value's header.
constexpr uint64_t PayloadSize(const ParamValue& value) {
  switch (value.type) {
    case kParamInt: return kIntPayloadSize;
    case kParamInt64:
    case kParamDouble: return kWidePayloadSize;
    case kParamBytes: return kLengthSize + uint64_t{value.bytes.data ? value.bytes.size : 0u};
    case kParamWideString: return kLengthSize + (value.str.text ? uint64_t{value.str.length} * 2 + 2 : 0u);
    default: return 0;
  }
}

}  // namespace ParamBlob
