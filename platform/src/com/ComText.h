// Text helpers of the COM runtime: braced GUID text, and the UTF-8/UTF-16
// conversion between registry texts and OLE strings.
#pragma once

#include "platform/com.h"

#include <string>
#include <string_view>

namespace platform {

std::string GuidToText(REFGUID guid);
// Accepts exactly the braced form, hex digits in either case.
bool GuidFromText(std::u16string_view text, GUID& guid);

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
// A zero-terminated copy in task memory; null when out of memory.
LPOLESTR NewTaskString(std::u16string_view text);

}  // namespace platform
