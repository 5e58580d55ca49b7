/*
 * Converts GUIDs to and from their braced text, and text between UTF-8 and UTF-16. Both text
 * conversions go through a code point and never fail: malformed input becomes U+FFFD and reading
 * goes on. The GUID parser is strict instead, and refuses anything but the exact layout.
 */
#include "com/ComText.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// 32 hex digits, four hyphens and two braces.
constexpr size_t kBracedLength = 38;
constexpr char32_t kReplacement = 0xFFFD;

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The caller ensures that the digits lie within the text; up to eight fit in the result. "1F"
// gives 1, then 1 * 16 + 15 = 31.
bool ReadHex(std::u16string_view text, size_t pos, size_t digits, uint32_t& out) {
  out = 0;
  for (size_t i = 0; i < digits; ++i) {
    int digit = HexValue(text[pos + i]);
    if (digit < 0) return false;
    out = out * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
    return;
  }
  // The 20 bits left are split in two: U+1F600 leaves 0xF600, giving D83D and DE00.
  c -= 0x10000;
  out += static_cast<char16_t>(0xD800 | (c >> 10));
  out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
}

}  // namespace

std::string GuidToText(REFGUID guid) {
  char text[kBracedLength + 1];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

bool GuidFromText(std::u16string_view text, GUID& guid) {
  // The length test comes first, as it makes all the fixed positions below valid.
  if (text.size() != kBracedLength || text[0] != u'{' || text[37] != u'}') return false;
  if (text[9] != u'-' || text[14] != u'-' || text[19] != u'-' || text[24] != u'-') return false;
  uint32_t data1 = 0;
  uint32_t data2 = 0;
  uint32_t data3 = 0;
  if (!ReadHex(text, 1, 8, data1) || !ReadHex(text, 10, 4, data2) || !ReadHex(text, 15, 4, data3)) return false;
  GUID parsed{data1, static_cast<WORD>(data2), static_cast<WORD>(data3), {}};
  // Where each byte pair begins; the step from 22 to 25 passes over the hyphen at 24.
  constexpr size_t kByteStarts[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (size_t i = 0; i < 8; ++i) {
    uint32_t byte = 0;
    if (!ReadHex(text, kByteStarts[i], 2, byte)) return false;
    parsed.Data4[i] = static_cast<BYTE>(byte);
  }
  // Written only once everything has parsed, so a failure leaves guid unchanged.
  guid = parsed;
  return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Joins a surrogate pair and skips its second half: D83D DE00 gives 0x10000 + 0xF400 + 0x200
      // = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      // A lone surrogate has no UTF-8 form.
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // Counts the continuation bytes, with 4 marking a byte that can't lead: 0x80 to 0xBF continue
    // a sequence, and 0xC0 and 0xC1 could only begin overlong forms. Leads from 0xF5 up get 2 here
    // and are refused by the next check.
    size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 4;
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool valid = extra < 4 && lead < 0xF5 && i + extra < text.size();
    for (size_t k = 1; valid && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Testing valid first keeps extra at 3 or less for the table. Overlong forms, surrogates and
    // values past U+10FFFF are refused.
    if (valid && (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))) valid = false;
    if (!valid) {
      AppendUtf16(out, kReplacement);
      // Moves on by one byte, so a valid character right after a broken lead isn't lost. A text
      // ending in E2 82 gives two replacements.
      ++i;
      continue;
    }
    AppendUtf16(out, c);
    i += extra + 1;
  }
  return out;
}

// The copy belongs to the caller, who frees it with CoTaskMemFree; null means no memory.
LPOLESTR NewTaskString(std::u16string_view text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (copy == nullptr) return nullptr;
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = u'\0';
  return copy;
}

}  // namespace platform
