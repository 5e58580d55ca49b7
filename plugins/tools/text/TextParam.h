// The text tool's RTF parameter: each byte of the document is one UTF-16
// unit, widened and narrowed as the "C" locale does (byte n is unit n). A
// unit above 255 is no RTF byte and narrows to '?'.
#pragma once

#include <cstdint>
#include <string>

#include "pluginhost/contract/ParamValue.h"

inline std::string NarrowTextParam(const ParamValue& value) {
  std::string bytes;
  if (value.type != kParamWideString || value.str.text == nullptr) return bytes;
  bytes.reserve(value.str.length);
  for (uint32_t n = 0; n < value.str.length; ++n) {
    const WCHAR unit = value.str.text[n];
    bytes.push_back(unit > 255 ? '?' : static_cast<char>(unit));
  }
  return bytes;
}

// 0 when the block cannot be allocated.
inline int StoreTextParam(ParamValue& value, const std::string& bytes) {
  std::u16string wide(bytes.size() + 1, u'\0');
  for (size_t n = 0; n < bytes.size(); ++n) wide[n] = static_cast<unsigned char>(bytes[n]);
  return value.SetWideString(wide.data(), static_cast<uint32_t>(wide.size() * sizeof(WCHAR)));
}
