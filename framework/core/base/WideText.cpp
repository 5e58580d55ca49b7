// UTF-16 <-> UTF-8, the only place where wide and 8-bit text meet.
#include "framework/core/base/String.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

int Utf8Length(char32_t code) { return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4; }

void PutUtf8(char* out, char32_t code, int length) {
  if (length == 1) {
    out[0] = static_cast<char>(code);
    return;
  }
  static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // Fills from the last byte back, six bits each; what remains goes into the lead byte. U+20AC
  // with length 3 gives AC, then 82, then E0 | 2 = E2.
  for (int i = length - 1; i > 0; --i) {
    out[i] = static_cast<char>(0x80 | (code & 0x3F));
    code >>= 6;
  }
  out[0] = static_cast<char>(kLead[length] | code);
}

// Reads one code point; malformed or overlong sequences read as U+FFFD.
char32_t NextUtf8(const unsigned char*& p) {
  unsigned char lead = *p++;
  if (lead < 0x80) {
    return lead;
  }
  // C0 and C1 could only start overlong forms and 80 to BF are continuation bytes, so these get
  // -1. F5 and above get 2 here and are refused by the next test.
  int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (lead >= 0xF5 || extra < 0) {
    return kReplacement;
  }
  char32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so it is read next as a lead byte; a terminator ends the
    // sequence here and p does not move past it.
    if ((*p & 0xC0) != 0x80) {
      return kReplacement;
    }
    code = (code << 6) | (*p++ & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
    return kReplacement;
  }
  return code;
}

}  // namespace

int WideToMultiByte(char* destination, const WCHAR* wide, int destinationBytes) {
  if (destinationBytes <= 0 || !destination) {
    return 0;
  }
  int written = 0;
  for (const WCHAR* p = wide ? wide : u""; *p; ++p) {
    char32_t code = *p;
    // p[1] is at worst the terminator, which is no low surrogate. D83D DE00 joins to 0x10000 +
    // 0xF400 + 0x200 = U+1F600.
    if (code >= 0xD800 && code < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = kReplacement;
    }
    int length = Utf8Length(code);
    // Equality is refused too, because the terminator needs the last byte; a character is written
    // whole or not at all.
    if (written + length >= destinationBytes) {
      destination[written] = '\0';
      return 0;
    }
    PutUtf8(destination + written, code, length);
    written += length;
  }
  destination[written] = '\0';
  return written + 1;
}

int MultiByteToWide(WCHAR* destination, const char* text, int destinationChars) {
  if (destinationChars <= 0 || !destination) {
    return 0;
  }
  int written = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*p) {
    char32_t code = NextUtf8(p);
    int units = code >= 0x10000 ? 2 : 1;
    if (written + units >= destinationChars) {
      destination[written] = 0;
      return 0;
    }
    if (units == 2) {
      // The reverse of the joining in WideToMultiByte: U+1F600 less 0x10000 is 0xF600, split into
      // 0x3D and 0x200, giving D83D and DE00.
      destination[written++] = static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10));
      destination[written++] = static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      destination[written++] = static_cast<WCHAR>(code);
    }
  }
  destination[written] = 0;
  return written + 1;
}
