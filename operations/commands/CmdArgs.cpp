/*
 * Moves a command's arguments between three forms: the va_list of a live call, a vector of typed
 * values, and the comma-separated text of a stored record. A CmdRow gives the number and types of
 * the arguments, and both readers replace whatever the object held before. ReadCall fills the
 * vector from a call, WriteText turns it into text, and ReadText splits such text and parses it
 * back item by item. Single values are parsed and formatted by the CmdArgFormatter.
 */
#include "operations/commands/CmdArgs.h"

#include <cstring>

namespace {

// The items of an argument text: a comma or semicolon outside double quotes
// ends one, and the blank after the comma is not part of the next.
std::vector<String> SplitItems(const char* text) {
  // Quotes stay in the item, for the formatter to deal with. The text 5, "a,b" gives two items, 5
  // and "a,b" with its quotes, because the second comma stands inside them.
  std::vector<String> items;
  String item;
  bool quoted = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
    } else if (!quoted && (*p == ',' || *p == ';')) {
      items.push_back(item);
      item = "";
      // Looking one character ahead is within bounds: p is on a separator, so p[1] is at worst the
      // terminating zero, which ends the loop.
      while (p[1] == ' ') {
        ++p;
      }
      continue;
    }
    item += *p;
  }
  // An empty text gives no items at all, but once a separator was seen the last item counts even
  // when empty: "7," gives 7 and an empty item.
  if (!item.IsEmpty() || !items.empty()) {
    items.push_back(item);
  }
  return items;
}

}  // namespace

// The va_list is taken by reference so that the caller's position moves on with each read. Types
// must come in the row's order, since one wrong width spoils that value and possibly those after
// it.
void CmdArgs::ReadCall(const CmdRow& row, va_list& call) {
  m_args.clear();
  for (int i = 0; i < row.argCount; ++i) {
    CmdArg arg;
    arg.type = row.types[i];
    switch (arg.type) {
      case kCmdArgInt32:
        arg.integer = va_arg(call, int32_t);
        break;
      case kCmdArgAddress:
      case kCmdArgPassed:
        arg.integer = static_cast<int64_t>(va_arg(call, uintptr_t));
        break;
      case kCmdArgChars: {
        const char* text = va_arg(call, const char*);
        // Text is taken into the argument's own String, and a null pointer becomes an empty text.
        arg.text = text ? text : "";
        break;
      }
      case kCmdArgUInt32:
        arg.integer = va_arg(call, uint32_t);
        break;
      case kCmdArgInt64:
        arg.integer = va_arg(call, int64_t);
        break;
      case kCmdArgDouble:
        arg.real = va_arg(call, double);
        break;
      case kCmdArgBytes: {
        const auto* block = static_cast<const uint8_t*>(va_arg(call, const void*));
        // A block is one argument in the row but two values in the call. The size is read even
        // when the pointer is null, so the next argument starts in the right place.
        const size_t size = va_arg(call, size_t);
        if (block) {
          arg.bytes.assign(block, block + size);
        }
        break;
      }
      default:
        break;
    }
    m_args.push_back(arg);
  }
}

Status CmdArgs::ReadText(CmdArgFormatter& formatter, const CmdRow& row, const char* text) {
  m_args.clear();
  const std::vector<String> items = SplitItems(text);
  // Too few items are refused before any is parsed; items beyond the row's count are ignored.
  if (static_cast<int>(items.size()) < row.argCount) {
    return kStatusInvalidArgument;
  }
  for (int i = 0; i < row.argCount; ++i) {
    CmdArg arg;
    arg.type = row.types[i];
    const char* item = items[static_cast<size_t>(i)].c_str();
    switch (arg.type) {
      case kCmdArgInt32: {
        int32_t value = 0;
        formatter.ParseCmdRecordArgs(item, 1, arg.type, &value);
        arg.integer = value;
        break;
      }
      case kCmdArgAddress: {
        uintptr_t value = 0;
        formatter.ParseCmdRecordArgs(item, 1, arg.type, &value);
        arg.integer = static_cast<int64_t>(value);
        break;
      }
      case kCmdArgChars: {
        // The buffer has the item's length plus a terminator, so the parsed text must not be
        // longer than the item it came from.
        std::vector<char> value(std::strlen(item) + 1, '\0');
        formatter.ParseCmdRecordArgs(item, 1, arg.type, value.data());
        arg.text = value.data();
        break;
      }
      case kCmdArgUInt32: {
        uint32_t value = 0;
        formatter.ParseCmdRecordArgs(item, 1, arg.type, &value);
        arg.integer = value;
        break;
      }
      case kCmdArgInt64:
        formatter.ParseCmdRecordArgs(item, 1, arg.type, &arg.integer);
        break;
      case kCmdArgDouble:
        formatter.ParseCmdRecordArgs(item, 1, arg.type, &arg.real);
        break;
      case kCmdArgBytes:
        // The size comes from the row here, whereas ReadCall takes it from the call.
        arg.bytes.assign(row.blockBytes[i], 0);
        formatter.ParseCmdRecordArgs(item, 1, arg.type, arg.bytes.data(), arg.bytes.size());
        break;
      default:
        // Tag kCmdArgPassed ends up here too: it can be read from a call and written as text, but
        // not read back. Arguments parsed before the failure stay in the vector.
        return kStatusInvalidArgument;
    }
    m_args.push_back(arg);
  }
  return kStatusOk;
}

Status CmdArgs::WriteText(CmdArgFormatter& formatter, char* destination, size_t size) const {
  String text;
  for (const CmdArg& arg : m_args) {
    Status status = kStatusOk;
    switch (arg.type) {
      case kCmdArgInt32:
        // The integer field holds every whole number in 64 bits, so each case casts back to the
        // type of its tag before formatting. With no destination given, the result is fetched
        // through GetOutput below.
        status = formatter.FormatCmdRecordArgs(nullptr, 0, 1, arg.type, static_cast<int32_t>(arg.integer));
        break;
      case kCmdArgAddress:
      case kCmdArgPassed:
        status = formatter.FormatCmdRecordArgs(nullptr, 0, 1, arg.type, static_cast<uintptr_t>(arg.integer));
        break;
      case kCmdArgChars:
        status = formatter.FormatCmdRecordArgs(nullptr, 0, 1, arg.type, arg.text.c_str());
        break;
      case kCmdArgUInt32:
        status = formatter.FormatCmdRecordArgs(nullptr, 0, 1, arg.type, static_cast<uint32_t>(arg.integer));
        break;
      case kCmdArgInt64:
        status = formatter.FormatCmdRecordArgs(nullptr, 0, 1, arg.type, arg.integer);
        break;
      case kCmdArgDouble:
        status = formatter.FormatCmdRecordArgs(nullptr, 0, 1, arg.type, arg.real);
        break;
      case kCmdArgBytes:
        status = formatter.FormatCmdRecordArgs(nullptr, 0, 1, arg.type, static_cast<const void*>(arg.bytes.data()),
                                               arg.bytes.size());
        break;
      default:
        status = kStatusInvalidArgument;
        break;
    }
    if (status != kStatusOk) {
      return kStatusInvalidArgument;
    }
    // Comparing addresses finds the first argument without a counter. The comma and blank are what
    // SplitItems takes apart again.
    if (&arg != &m_args.front()) {
      text += ", ";
    }
    text += formatter.GetOutput();
  }
  // Room for the terminator is included: a size of 10 takes at most 9 characters. The destination
  // is written only after this test, so a failure leaves it untouched.
  if (static_cast<size_t>(text.GetLength()) >= size) {
    return kStatusInvalidArgument;
  }
  std::memcpy(destination, text.c_str(), static_cast<size_t>(text.GetLength()) + 1);
  return kStatusOk;
}
