// The typed value in which every plug-in parameter crosses the boundary, and
// the value operations both sides link. Arrays of values are 32-byte records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "framework/core/base/Memory.h"
#include "platform/types.h"

enum ParamType : uint32_t {
  kParamNone = 0,
  kParamInt = 1,
  kParamInt64 = 2,
  kParamDouble = 3,
  kParamBytes = 4,
  kParamWideString = 5,
};

class ParamValue {
 public:
  struct IntRange {
    int32_t value;
    int32_t minimum;
    int32_t maximum;
  };
  struct Int64Range {
    int64_t value;
    int64_t minimum;
    int64_t maximum;
  };
  struct DoubleRange {
    double value;
    double minimum;
    double maximum;
  };
  struct Bytes {
    uint32_t size;
    uint8_t* data;
  };
  struct WideString {
    // Characters without the terminator.
    uint32_t length;
    WCHAR* text;
  };

  uint32_t type = kParamNone;
  uint16_t animatable = 0;
  uint16_t enabled = 1;
  union {
    IntRange i;
    Int64Range i64;
    DoubleRange d;
    Bytes bytes;
    WideString str;
  };

  ParamValue() : i64{0, 0, 0} {}
  ~ParamValue() { SetType(kParamNone); }
  ParamValue(const ParamValue&) = delete;
  ParamValue& operator=(const ParamValue&) = delete;

  // The payload is left as it is unless an owned block has to go.
  void SetType(uint32_t newType) {
    if (type == kParamBytes) {
      MemFree(bytes.data);
      bytes = {0, nullptr};
    } else if (type == kParamWideString) {
      MemFree(str.text);
      str = {0, nullptr};
    }
    type = newType;
  }

  // A failed copy of a block leaves the pointer null.
  ParamValue& Assign(const ParamValue& other) {
    if (&other == this) return *this;
    switch (other.type) {
      case kParamNone:
        SetType(kParamNone);
        break;
      case kParamInt:
        SetType(kParamInt);
        i = other.i;
        break;
      case kParamInt64:
        SetType(kParamInt64);
        i64 = other.i64;
        break;
      case kParamDouble:
        SetType(kParamDouble);
        d = other.d;
        break;
      case kParamBytes:
        SetBytes(other.bytes.data, other.bytes.size);
        break;
      case kParamWideString:
        SetWideString(other.str.text, other.str.text ? other.str.length * 2 + 2 : 0);
        break;
      default:
        break;
    }
    animatable = other.animatable;
    enabled = other.enabled;
    return *this;
  }

  // 1, or 0 when the block cannot be allocated.
  int SetBytes(const void* data, uint32_t size) {
    SetType(kParamBytes);
    if (size == 0 || data == nullptr) return 1;
    auto* block = static_cast<uint8_t*>(MemAlloc(size));
    if (!block) return 0;
    std::memcpy(block, data, size);
    bytes = {size, block};
    return 1;
  }

  // byteCount includes the terminator. Fewer than two bytes hold no character,
  // so they give the empty string rather than a length that wraps.
  // data need not be aligned for WCHAR: it may point into a stored blob.
  int SetWideString(const void* data, uint32_t byteCount) {
    SetType(kParamWideString);
    if (byteCount < sizeof(WCHAR) || data == nullptr) return 1;
    const uint32_t length = byteCount / sizeof(WCHAR) - 1;
    auto* block = static_cast<WCHAR*>(MemAlloc((size_t{length} + 1) * sizeof(WCHAR)));
    if (!block) return 0;
    std::memcpy(block, data, size_t{length} * sizeof(WCHAR));
    block[length] = 0;
    str = {length, block};
    return 1;
  }

  // Arrays carry their element count in front of the first element so that
  // one call destroys every value and frees the block. Null when out of memory.
  static ParamValue* NewArray(size_t count) {
    void* block = MemAlloc(kArrayHeader + count * sizeof(ParamValue));
    if (!block) return nullptr;
    *static_cast<size_t*>(block) = count;
    auto* values = reinterpret_cast<ParamValue*>(static_cast<uint8_t*>(block) + kArrayHeader);
    for (size_t n = 0; n < count; ++n) new (&values[n]) ParamValue();
    return values;
  }

  static void DestroyArray(ParamValue* values) {
    if (!values) return;
    void* block = reinterpret_cast<uint8_t*>(values) - kArrayHeader;
    const size_t count = *static_cast<size_t*>(block);
    for (size_t n = 0; n < count; ++n) values[n].~ParamValue();
    MemFree(block);
  }

 private:
  static constexpr size_t kArrayHeader = alignof(std::max_align_t);
};
static_assert(sizeof(ParamValue) == 32);
static_assert(offsetof(ParamValue, animatable) == 4);
static_assert(offsetof(ParamValue, enabled) == 6);
static_assert(offsetof(ParamValue, i) == 8);
static_assert(offsetof(ParamValue, bytes) + offsetof(ParamValue::Bytes, data) == 16);
static_assert(offsetof(ParamValue, str) + offsetof(ParamValue::WideString, text) == 16);
