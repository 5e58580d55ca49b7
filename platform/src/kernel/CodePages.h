// The Windows code pages the layer's fonts, text conversions and multibyte
// calls know: which bytes lead a double-byte character, and what bytes mean
// in Unicode. Conversions go through the C library's iconv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

constexpr UINT kSymbolCodePage = 42;
constexpr UINT kUtf8CodePage = 65001;

// True for 932, 936, 949 and 950.
bool IsDoubleByteCodePage(UINT codePage);
// Lead bytes: 932 has 0x81-0x9F and 0xE0-0xFC, the other three 0x81-0xFE.
bool IsLeadByteOf(UINT codePage, BYTE byte);
// True when iconv can convert the code page.
bool IsConvertibleCodePage(UINT codePage);
// The Unicode character of a code in a code page: one byte, or
// (lead << 8) | trail in a double-byte code page; 0 when the code page has
// none. The symbol code page takes codes as they are.
uint32_t CodeToUnicode(UINT codePage, UINT code);
// Bytes as UTF-16; a byte sequence with no character becomes U+FFFD, one
// byte at a time. Nothing for a code page iconv does not know.
std::optional<std::u16string> BytesToUtf16(UINT codePage, std::string_view bytes);
// One character's bytes; nothing when the code page has no such character.
std::optional<std::string> CharacterToBytes(UINT codePage, char32_t character);

}  // namespace platform
