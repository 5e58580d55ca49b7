#include "framework/core/settings/IniFile.h"

#include <cstring>

#include "framework/core/io/FileStatus.h"
#include "framework/core/io/FileSystem.h"
#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/Memory.h"

namespace {

constexpr int kStatusBadEntryName = 0x30001;

int SkipBlanks(const char* text) {
  int start = 0;
  while (text[start] == ' ' || text[start] == '\t') ++start;
  return start;
}

// The value as the key line held it. The profile functions split
// "<=>=value" at its first equals sign into the key "<" and the value
// ">=value"; the key gets its "=>" back.
void RestoreKey(String& key, String& value) {
  if (value.GetLength() >= 3 && value[0] == '>') {
    key += "=>";
    value = value.Mid(2, value.GetLength() - 2);
  }
}

// The trimmed text between the first '<' and the first '>' after it; false
// for a key without both.
bool EntryName(const String& key, String& name) {
  int open = key.FindChar('<');
  if (open < 0) return false;
  String rest = key.Mid(open + 1, key.GetLength() - open - 1);
  int close = rest.FindChar('>');
  if (close < 0) return false;
  name = rest.Left(close);
  name.TrimLeft();
  name.TrimRight();
  return true;
}

}  // namespace

int IniFile::ReadSection(const char* section, IniEntryList& list) const {
  list.Clear();
  int64_t size = GetFileSize64(m_path);
  if (size <= 0) return kFileMissingOrEmpty;
  if (size > kMaxFileSize) return kFileTooLarge;

  const DWORD bufferSize = static_cast<DWORD>(size) + 1;
  char* keys = static_cast<char*>(MemAlloc(bufferSize));
  char* value = static_cast<char*>(MemAlloc(bufferSize));
  int status = 0;
  if (keys == nullptr || value == nullptr) {
    status = static_cast<int>(kStatusOutOfMemory);
  } else {
    GetPrivateProfileStringA(section, nullptr, "", keys, bufferSize, m_path);
    // The list ends at an empty name; the buffer always ends in two zeros.
    for (const char* key = keys; *key != '\0' && status == 0; key += std::strlen(key) + 1) {
      GetPrivateProfileStringA(section, key, "", value, bufferSize, m_path);
      String keyText(key);
      String valueText(value + SkipBlanks(value));
      RestoreKey(keyText, valueText);
      String name;
      if (!EntryName(keyText, name)) continue;
      if (name.IsEmpty()) {
        status = kStatusBadEntryName;
      } else {
        list.Add(new IniEntry(name, valueText));
      }
    }
  }
  MemFree(keys);
  MemFree(value);
  return status;
}
