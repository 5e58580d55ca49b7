/*
 * Expands printf-like formats with two additions: '$' in place of '%' groups digits in threes, and
 * "$(NAME)" writes a named value. FormatTextV scans the format and gives conversions to
 * WriteConversion and names to FormatNamedValue; both advance the same argument cursor, so
 * arguments are used up in format order. The pieces go through Output, which stops writing at the
 * buffer's end but keeps counting, so the answer is the full length, as with snprintf.
 */
#include "framework/core/base/FormatText.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "framework/core/base/String.h"

namespace {

// '*' and ',' count as conversions here and write a separator, so a width cannot be taken from an
// argument.
constexpr char kConversionChars[] = "*,EGXcdefgiopsux" "S";
constexpr size_t kMaxNameLength = 260;

bool IsConversionChar(char c) { return c && std::strchr(kConversionChars, c); }

// Writes into the caller's buffer without passing its end, counting every
// character it would have written.
class Output {
 public:
  Output(char* destination, size_t size) : m_destination(destination), m_size(size) {}

  void Put(char c) {
    // The last byte is kept free for the terminator that Finish writes, so a size of 0 or 1 stores
    // no text.
    if (m_length + 1 < m_size) {
      m_destination[m_length] = c;
    }
    ++m_length;
  }
  void Put(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
      Put(text[i]);
    }
  }
  void Put(const std::string& text) { Put(text.data(), text.size()); }

  int Finish() {
    if (m_size > 0) {
      m_destination[m_length < m_size ? m_length : m_size - 1] = '\0';
    }
    return static_cast<int>(m_length);
  }

 private:
  char* m_destination;
  size_t m_size;
  size_t m_length = 0;
};

// Only flags, width and precision ever reach the C library, never a size
// prefix it does not know ("I64") nor one that changes the argument width.
std::string CSpec(const std::string& body, const char* sizePrefix, char conversion) {
  std::string spec = "%";
  std::string rest = body;
  // "I64" has to go before the filter below, which would keep its digits as a width of 64. Body
  // "08I64" with prefix "ll" and 'X' becomes "%08llX".
  if (size_t at = rest.find("I64"); at != std::string::npos) {
    rest.erase(at, 3);
  }
  for (char c : rest) {
    if (std::strchr("-+ #.0123456789", c)) {
      spec += c;
    }
  }
  return spec + sizePrefix + conversion;
}

template <typename T>
std::string Sprintf(const std::string& spec, T value) {
  // The first call only measures, so a wide field or long string is not cut by a fixed buffer.
  int length = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (length <= 0) {
    return std::string();
  }
  std::string text(static_cast<size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, spec.c_str(), value);
  return text;
}

std::string GroupDigits(std::string number) {
  // Room for one separator per three digits, plus the terminator: 7 digits get 11 bytes, and
  // "1,234,567" needs 10.
  size_t room = number.size() + number.size() / 3 + 2;
  number.resize(room, '\0');
  int length = InsertDigitGroups(number.data(), room);
  number.resize(static_cast<size_t>(length));
  return number;
}

// The arguments come through a pointer so that what is read here is also skipped for the caller's
// next conversion.
void WriteConversion(Output& out, const std::string& body, char conversion, bool grouped, va_list* args) {
  std::string text;
  switch (conversion) {
    case '*':
      out.Put(static_cast<char>(GetSeparatorChar(0)));
      return;
    case ',':
      out.Put(static_cast<char>(GetSeparatorChar(2)));
      return;
    case 'E':
    case 'G':
    case 'e':
    case 'f':
    case 'g': {
      text = Sprintf(CSpec(body, "", conversion), va_arg(*args, double));
      char point = static_cast<char>(GetSeparatorChar(0));
      for (char& c : text) {
        c = c == '.' ? point : c;
      }
      break;
    }
    case 'X':
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x': {
      bool signedConversion = conversion == 'd' || conversion == 'i';
      if (body.find("I64") != std::string::npos) {
        long long value = va_arg(*args, long long);
        text = signedConversion ? Sprintf(CSpec(body, "ll", conversion), value)
                                : Sprintf(CSpec(body, "ll", conversion), static_cast<unsigned long long>(value));
      } else {
        // Without "I64" the argument is read as an int whatever other size prefix stands there, so
        // the caller must pass 32 bits.
        int value = va_arg(*args, int);
        text = signedConversion ? Sprintf(CSpec(body, "", conversion), value)
                                : Sprintf(CSpec(body, "", conversion), static_cast<unsigned>(value));
      }
      break;
    }
    case 'c':
      text = Sprintf(CSpec(body, "", 'c'), va_arg(*args, int));
      break;
    case 'p':
      // Full pointer width, upper-case and zero-padded.
      text = Sprintf("%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(va_arg(*args, void*))));
      break;
    case 'S':
    case 's':
      // 'S' and an 'l' prefix both mean wide text, which String narrows before the C library pads
      // or cuts it.
      if (conversion == 'S' || body.find('l') != std::string::npos) {
        String narrow(va_arg(*args, const WCHAR*));
        text = Sprintf(CSpec(body, "", 's'), narrow.c_str());
      } else {
        const char* value = va_arg(*args, const char*);
        text = Sprintf(CSpec(body, "", 's'), value ? value : "(null)");
      }
      break;
  }
  if (grouped && conversion != 'c' && conversion != 's' && conversion != 'S' && conversion != 'p') {
    text = GroupDigits(text);
  }
  out.Put(text);
}

// '%' is allowed so that a name can start with an element format, as in "$(%04XPOINT)".
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%'; }

}  // namespace

int GetSeparatorChar(int kind) {
  switch (kind) {
    case 0:
      return '.';
    case 1:
    case 2:
      return ',';
    case 3:
      return '+';
    default:
      return ' ';
  }
}

int FormatTextV(char* destination, size_t size, const char* format, va_list args) {
  Output out(destination, size);
  va_list cursor;
  // Works on a copy because a va_list parameter may have decayed to a pointer, and its address
  // would then not be a va_list*.
  va_copy(cursor, args);
  const char* p = format ? format : "";
  while (*p) {
    char c = *p;
    if (c != '$' && c != '%') {
      out.Put(c);
      ++p;
      continue;
    }
    // A lone '%' or '$' at the very end is written as it stands.
    if (p[1] == '\0') {
      out.Put(c);
      break;
    }
    bool grouped = c == '$';
    if (grouped && p[1] == '$') {
      out.Put('$');
      p += 2;
      continue;
    }
    if (grouped && p[1] == '(') {
      const char* name = p + 2;
      const char* stop = name;
      while (IsNameChar(*stop) && static_cast<size_t>(stop - name) < kMaxNameLength) {
        ++stop;
      }
      std::string collected(name, stop);
      // Without a closing parenthesis the text read so far is written literally, and scanning goes
      // on at the character that stopped the name.
      if (*stop != ')') {
        out.Put("$(", 2);
        out.Put(collected);
        p = stop;
        continue;
      }
      char value[512];
      int handled = 0;
      int length = FormatNamedValue(value, sizeof value, collected.c_str(), &cursor, &handled);
      if (handled) {
        // The answer may be longer than the buffer, so the copy is limited to the 511 characters
        // it can hold.
        out.Put(value, static_cast<size_t>(length < static_cast<int>(sizeof value) ? length : sizeof value - 1));
      } else {
        // An unknown name is written back unchanged and uses up no argument.
        out.Put("$(", 2);
        out.Put(collected);
        out.Put(')');
      }
      p = stop + 1;
      continue;
    }
    if (p[1] == '%') {
      out.Put('%');
      p += 2;
      continue;
    }
    const char* end = p + 1;
    while (*end && !IsConversionChar(*end)) {
      ++end;
    }
    // When no conversion character follows, the rest of the format is dropped.
    if (!*end) {
      break;
    }
    WriteConversion(out, std::string(p + 1, end), *end, grouped, &cursor);
    p = end + 1;
  }
  va_end(cursor);
  return out.Finish();
}

int FormatText(char* destination, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int length = FormatTextV(destination, size, format, args);
  va_end(args);
  return length;
}

// Copies one specification from its introducer through the conversion character. The answer counts
// the characters passed over even when the copy is cut, so FormatNamedValue can use it to find the
// name behind: "%04XPOINT" gives 5.
int CopyFormatSpec(char* destination, size_t size, const char* format) {
  Output out(destination, size);
  const char* end = format;
  if (*end) {
    ++end;
  }
  while (*end && !IsConversionChar(*end)) {
    ++end;
  }
  if (*end) {
    ++end;
  }
  out.Put(format, static_cast<size_t>(end - format));
  return out.Finish();
}

int FormatNamedValue(char* destination, size_t size, const char* name, va_list* args, int* handled) {
  *handled = 0;
  char element[64] = "%d";
  const char* rest = name;
  if (name[0] == '%') {
    int length = CopyFormatSpec(element, sizeof element, name);
    rest = name + length;
    // The elements are 32-bit integers; another element format would read
    // arguments of the wrong type.
    char conversion = element[std::strlen(element) - 1];
    if (!std::strchr("diouxX", conversion) || std::strstr(element, "I64")) {
      std::strcpy(element, "%d");
    }
  }
  // Puts the element format in place of each "%s". For "$(%04XPOINT)" with 10 and 255 the pattern
  // becomes "x:%04X,y:%04X" and the text "x:000A,y:00FF".
  auto expand = [&](const char* pattern) {
    std::string format;
    for (const char* p = pattern; *p; ++p) {
      if (p[0] == '%' && p[1] == 's') {
        format += element;
        ++p;
      } else {
        format += *p;
      }
    }
    return format;
  };
  if (std::strcmp(rest, "RECT") == 0) {
    // Each value is read in its own statement because C++ does not fix the order in which call
    // arguments are evaluated.
    int left = va_arg(*args, int);
    int top = va_arg(*args, int);
    int right = va_arg(*args, int);
    int bottom = va_arg(*args, int);
    *handled = 1;
    return FormatText(destination, size, expand("L:%s,T:%s,R:%s,B:%s").c_str(), left, top, right, bottom);
  }
  if (std::strcmp(rest, "SIZE") == 0 || std::strcmp(rest, "POINT") == 0) {
    int first = va_arg(*args, int);
    int second = va_arg(*args, int);
    *handled = 1;
    return FormatText(destination, size, expand(rest[0] == 'S' ? "cx:%s,cy:%s" : "x:%s,y:%s").c_str(), first, second);
  }
  if (std::strcmp(rest, "TIME") == 0 || std::strcmp(rest, "DATE") == 0) {
    // TIME and DATE take the current local time and use up no arguments; an element format before
    // them has no effect.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    *handled = 1;
    if (rest[0] == 'T') {
      return FormatText(destination, size, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    }
    // tm_mon counts from 0 and tm_year from 1900, so 2024 is stored as 124 and written as 24.
    return FormatText(destination, size, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
  }
  if (size > 0) {
    destination[0] = '\0';
  }
  return 0;
}

// Groups the number in place and answers its new length; size is the whole buffer with the
// terminator. Text that is empty or just blanks followed by zeros becomes "0".
int InsertDigitGroups(char* number, size_t size) {
  char* p = number;
  while (std::isspace(static_cast<unsigned char>(*p))) {
    ++p;
  }
  while (*p == '0') {
    ++p;
  }
  if (!*p) {
    if (size < 2) {
      return static_cast<int>(p - number);
    }
    number[0] = '0';
    number[1] = '\0';
    return 1;
  }
  char* end = p;
  while (*end && !std::isspace(static_cast<unsigned char>(*end))) {
    ++end;
  }
  *end = '\0';
  char* integer = *p == '-' ? p + 1 : p;
  char* integerEnd = integer;
  // Hex digits count too, so 12AB becomes 1,2AB. The scan stops at a decimal point, which leaves
  // the fraction ungrouped.
  while (std::isxdigit(static_cast<unsigned char>(*integerEnd))) {
    ++integerEnd;
  }
  long digits = integerEnd - integer;
  // 7 digits need (7 - 1) / 3 = 2 separators, while 6 need 1, because none goes before the first
  // digit.
  long separators = digits >= 4 ? (digits - 1) / 3 : 0;
  long total = (end - number) + separators;
  // When the separators do not fit, the number stays ungrouped rather than being cut.
  if (separators == 0 || static_cast<size_t>(total) + 1 > size) {
    return static_cast<int>(end - number);
  }
  // The tail moves first, with its terminator, to open the gap. The digits are then copied from
  // right to left, so no digit is overwritten before it has been read.
  std::memmove(integerEnd + separators, integerEnd, static_cast<size_t>(end - integerEnd) + 1);
  char* from = integerEnd - 1;
  char* to = integerEnd + separators - 1;
  char separator = static_cast<char>(GetSeparatorChar(1));
  for (long count = 1; from >= integer; ++count) {
    *to-- = *from--;
    // The second test keeps a separator from landing before the leading digit, as with 123456.
    if (count % 3 == 0 && from >= integer) {
      *to-- = separator;
    }
  }
  return static_cast<int>(total);
}
