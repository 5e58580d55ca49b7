/*
 * Turns a tagged variable argument list into one line of text and back. Formatting builds the
 * whole line in a local String through AppendValue and hands it over only when every value was
 * rendered. Parsing walks the line with one pointer: a reader moves past the value, then SkipItem
 * past the separator. Both directions depend on the caller giving the same tags in the same order,
 * since nothing in the text names a type.
 */
#include "framework/core/commands/CmdArgFormatter.h"

#include <cstdarg>
#include <cstring>

#include "framework/core/base/Array.h"
#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/NumberScan.h"

namespace {

constexpr int kNotFitting = kStatusBadArgument;
const char kHexDigits[] = "0123456789ABCDEF";

// Inner quotes are doubled so ReadQuoted can tell them from the closing one: say "hi" becomes "say
// ""hi""". Null is written as an empty quoted text.
void AppendQuoted(String& text, const char* chars) {
  text += '"';
  for (const char* c = chars ? chars : ""; *c; ++c) {
    if (*c == '"') {
      text += '"';
    }
    text += *c;
  }
  text += '"';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Renders one value; false for an unknown tag.
bool AppendValue(String& text, int tag, va_list& args) {
  String piece;
  switch (tag) {
    case kCmdArgInt32:
      piece.Format("%d", va_arg(args, int32_t));
      break;
    case kCmdArgAddress:
      piece.Format("%I64u", static_cast<uint64_t>(va_arg(args, uintptr_t)));
      break;
    case kCmdArgPassed:
    case kCmdArgPassed5:
      // The argument is taken though nothing is written, so the next tag is read from the right
      // place; the item stays empty between its separators.
      va_arg(args, uintptr_t);
      break;
    case kCmdArgChars:
      AppendQuoted(piece, va_arg(args, const char*));
      break;
    case kCmdArgString: {
      const String* value = va_arg(args, const String*);
      AppendQuoted(piece, value ? value->c_str() : "");
      break;
    }
    case kCmdArgUInt16:
      piece.Format("%u", static_cast<uint32_t>(static_cast<uint16_t>(va_arg(args, unsigned))));
      break;
    case kCmdArgUInt32:
      piece.Format("%u", va_arg(args, uint32_t));
      break;
    case kCmdArgInt64:
      piece.Format("%I64d", va_arg(args, int64_t));
      break;
    case kCmdArgDouble:
      piece.Format("%f", va_arg(args, double));
      break;
    case kCmdArgBytes: {
      const auto* bytes = static_cast<const uint8_t*>(va_arg(args, const void*));
      const size_t size = va_arg(args, size_t);
      char* out = piece.GetBuffer(static_cast<int>(size * 2));
      for (size_t i = 0; i < size; ++i) {
        out[i * 2] = kHexDigits[bytes[i] >> 4];
        out[i * 2 + 1] = kHexDigits[bytes[i] & 0xF];
      }
      piece.ReleaseBuffer(static_cast<int>(size * 2));
      break;
    }
    case kCmdArgU32List: {
      const auto* list = va_arg(args, const U32Array*);
      // Quotes keep the list's own commas from ending the item; a null list is written as an empty
      // pair.
      piece += '"';
      for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        String item;
        item.Format(i > 0 ? " ,%u" : "%u", list->GetAt(i));
        piece += item;
      }
      piece += '"';
      break;
    }
    default:
      return false;
  }
  text += piece;
  return true;
}

// Moves past the next ';' or ',' (or to the end of the text).
const char* SkipItem(const char* p) {
  while (*p && *p != ';' && *p != ',') {
    ++p;
  }
  return *p ? p + 1 : p;
}

// Reads a double-quoted text with doubled quotes; calls put for each character.
template <typename Put>
const char* ReadQuoted(const char* p, Put put) {
  while (*p && *p != '"') {
    ++p;
  }
  if (!*p) {
    return p;
  }
  ++p;
  while (*p) {
    if (*p == '"') {
      // A lone quote closes the text; of a doubled one the first is skipped and the second is
      // handed to put.
      if (p[1] != '"') {
        return p + 1;
      }
      ++p;
    }
    put(*p++);
  }
  return p;
}

}  // namespace

int CmdArgFormatter::FormatCmdRecordArgs(char* destination, size_t destinationSize, int count, ...) {
  if (destination) {
    if (destinationSize == 0) {
      return kNotFitting;
    }
    destination[0] = '\0';
  }
  String text;
  int result = 0;
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count && result == 0; ++i) {
    if (i > 0) {
      text += ", ";
    }
    const int tag = va_arg(args, int);
    // A block far too large for the record is refused before it is rendered.
    if (destination && tag == kCmdArgBytes) {
      va_list peek;
      // The copy reads the size ahead without moving args, so AppendValue still finds pointer and
      // size. With a 2048-byte destination 1023 bytes pass as 2046 digits and 1024 are refused.
      va_copy(peek, args);
      va_arg(peek, const void*);
      const size_t size = va_arg(peek, size_t);
      va_end(peek);
      if (size >= destinationSize / 2) {
        result = kNotFitting;
        break;
      }
    }
    // Equal length already fails because the terminator needs a byte: a destination of 8 holds 7
    // characters. Quotes and separators count too.
    if (!AppendValue(text, tag, args) ||
        (destination && static_cast<size_t>(text.GetLength()) >= destinationSize)) {
      result = kNotFitting;
    }
  }
  va_end(args);
  if (result != 0) {
    return result;
  }
  if (destination) {
    std::memcpy(destination, text.c_str(), static_cast<size_t>(text.GetLength()) + 1);
  } else {
    // Without a destination no length limit applies; a failure returns before this, leaving the
    // previous output in place.
    m_output = text;
  }
  return 0;
}

int CmdArgFormatter::ParseCmdRecordArgs(const char* text, int count, ...) {
  const char* p = text ? text : "";
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count; ++i) {
    const int tag = va_arg(args, int);
    const bool ended = *p == '\0';
    int used = 0;
    switch (tag) {
      case kCmdArgInt32: {
        // The destination is taken from args even when the text has ended, which keeps the later
        // tags and pointers in step.
        auto* out = va_arg(args, int32_t*);
        if (!ended) {
          *out = StrToLong(p, 10, false, &used);
        }
        break;
      }
      case kCmdArgAddress: {
        auto* out = va_arg(args, uintptr_t*);
        if (!ended) {
          *out = static_cast<uintptr_t>(StrToInt64(p, 10, false, &used));
        }
        break;
      }
      case kCmdArgUInt32: {
        auto* out = va_arg(args, uint32_t*);
        if (!ended) {
          *out = static_cast<uint32_t>(StrToLong(p, 10, false, &used));
        }
        break;
      }
      case kCmdArgUInt16: {
        auto* out = va_arg(args, uint16_t*);
        if (!ended) {
          *out = static_cast<uint16_t>(StrToLong(p, 10, false, &used));
        }
        break;
      }
      case kCmdArgInt64: {
        auto* out = va_arg(args, int64_t*);
        if (!ended) {
          *out = StrToInt64(p, 10, false, &used);
        }
        break;
      }
      case kCmdArgDouble: {
        auto* out = va_arg(args, double*);
        if (!ended) {
          *out = StrToDouble(p, false, &used);
        }
        break;
      }
      case kCmdArgChars: {
        char* out = va_arg(args, char*);
        if (!ended) {
          p = ReadQuoted(p, [&out](char c) { *out++ = c; });
          *out = '\0';
        }
        break;
      }
      case kCmdArgString: {
        auto* out = va_arg(args, String*);
        if (!ended) {
          out->Empty();
          p = ReadQuoted(p, [out](char c) { *out += c; });
        }
        break;
      }
      case kCmdArgBytes: {
        auto* out = va_arg(args, uint8_t*);
        const size_t size = va_arg(args, size_t);
        while (*p && HexValue(*p) < 0) {
          ++p;
        }
        // Pairs beyond the buffer are read but not stored, so p still leaves the block: with size
        // 2, A1B2C3 stores A1 and B2. A shorter block leaves the rest of the buffer as it was.
        for (size_t stored = 0; HexValue(p[0]) >= 0 && HexValue(p[1]) >= 0; p += 2) {
          if (stored < size) {
            out[stored++] = static_cast<uint8_t>(HexValue(p[0]) << 4 | HexValue(p[1]));
          }
        }
        break;
      }
      case kCmdArgU32List: {
        auto* out = va_arg(args, U32Array*);
        if (!ended) {
          out->RemoveAt(0, out->GetCount());
          String number;
          p = ReadQuoted(p, [out, &number](char c) {
            // The text 7 ,9 adds 7 at the comma; the 9 has no separator after it and is added once
            // the quoted text ends.
            if (c == ';' || c == ',') {
              out->Add(static_cast<uint32_t>(StrToLong(number, 10, false, nullptr)));
              number.Empty();
            } else {
              number += c;
            }
          });
          if (!number.IsEmpty()) {
            out->Add(static_cast<uint32_t>(StrToLong(number, 10, false, nullptr)));
          }
        }
        break;
      }
      default:
        // Also serves the two tags without a text form: their argument is consumed and SkipItem
        // then passes the empty item.
        va_arg(args, void*);
        break;
    }
    // Numbers leave p in place and report their length in used, while the other readers move p
    // themselves and leave used 0. For 12, 34 the first item ends with p on the space before 34.
    p = SkipItem(p + used);
  }
  va_end(args);
  return 0;
}
