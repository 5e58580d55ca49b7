// Reads the entries of one section of an INI-style text file whose keys
// carry a name in angle brackets, such as "<Ctrl-F5>=Command()".
#pragma once

#include <cstdint>

#include "framework/core/base/ObjPtrArray.h"
#include "framework/core/base/String.h"

struct IniEntry {
  IniEntry(const String& entryName, const String& entryValue) : name(entryName), value(entryValue) {}
  virtual ~IniEntry() = default;

  String name;   // the text between the angle brackets, without surrounding blanks
  String value;  // the key's value without leading blanks
};

// Owns its entries.
class IniEntryList : public ObjPtrArray<IniEntry> {
 public:
  IniEntryList() : ObjPtrArray<IniEntry>(16, 16) {}
};

class IniFile {
 public:
  // Files above this size are refused.
  static constexpr int64_t kMaxFileSize = 1048576;

  explicit IniFile(const char* path) : m_path(path) {}

  // Replaces the list by the section's entries in key order. 0x670002 for a
  // missing or empty file, 0x660002 for one above kMaxFileSize, 0x30001
  // when a key's angle brackets hold only blanks (the entries before it
  // stay), 0x20002 without memory for the buffers.
  int ReadSection(const char* section, IniEntryList& list) const;

 private:
  String m_path;
};
