// The text form of a hive file. One record a line, fields separated by one
// blank, every line ending in a line feed:
//
//   corvane-hive 1                      first line: the format and its version
//   key "Software" "Harrowmere"         a key, by the names from the root down
//                                       ("key" alone is the hive's root)
//   value "Count" dword #3              a value of the key above it
//   end                                 last line; a file without it is damaged
//
// Every key is written, parents before children, so empty keys survive.
// A value line holds its name, its type and its data. Types are written as
// none, sz, expand_sz, binary, dword or multi_sz, any other as its decimal
// number. Data is one of
//   "..."    the bytes exactly, including terminating zeros (texts)
//   #N       four bytes holding N little-endian (a 32-bit number)
//   0a1bff   the bytes in hexadecimal (anything else)
// Quoted names and data escape \\ \" \0 \t \n and other control bytes as
// \xHH; every other byte stands as itself.
#pragma once

#include "registry/RegistryNode.h"

#include <string>
#include <string_view>

namespace platform {

class HiveFormat {
 public:
  static std::string Write(const RegistryNode& root);
  // Fills root (which must be empty) or says what is wrong in error.
  static bool Read(std::string_view text, RegistryNode& root, std::string& error);
};

}  // namespace platform
