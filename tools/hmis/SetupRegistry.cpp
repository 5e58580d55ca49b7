/*
 * Reads, writes, inspects and deletes registry keys, and builds the uninstall key's path.
 * Emptiness and deletion work on whole trees by recursion, and a tree counts as empty when no key
 * in it has a value. The text and number readers check the stored type and leave the caller's
 * variable alone on failure. Results differ in kind: DeleteKeyTree answers 1 for success, while
 * the writers return the registry's own code, where success is 0.
 */
#include "tools/hmis/SetupRegistry.h"

#include <cstring>

#include "tools/hmis/SetupText.h"

namespace hmsetup {

namespace {
// Passes over a key that will not go away (for lack of rights, say).
constexpr int kDeletePasses = 4;
}  // namespace

// A key that cannot be opened gives false, the same answer as an empty one.
bool KeyHasContent(HKEY root, const char* subKey) {
  HKEY key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD values = 0;
  bool content = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                                  nullptr, nullptr) == ERROR_SUCCESS &&
                 values > 0;
  char name[kSetupPathCapacity];
  for (DWORD index = 0; !content; ++index) {
    DWORD length = sizeof name;
    LONG result = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    // A name too long to read is a subkey that holds something unknown.
    content = result != ERROR_SUCCESS || KeyHasContent(key, name);
  }
  RegCloseKey(key);
  return content;
}

// Returns 1 when the key is gone, and the open error when it could not be opened to begin with. An
// empty name is refused because it would open root itself and empty that.
LONG DeleteKeyTree(HKEY root, const char* subKey) {
  if (subKey == nullptr || subKey[0] == '\0') return ERROR_INVALID_PARAMETER;
  LONG result = ERROR_SUCCESS;
  // An ordinary deletion takes two passes: the first deletes the key, the second fails to open it
  // and returns 1.
  for (int pass = 0; pass < kDeletePasses; ++pass) {
    HKEY key;
    result = RegOpenKeyExA(root, subKey, 0, KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS) return pass == 0 ? result : 1;
    char name[kSetupPathCapacity];
    // Stays put after a deletion, since the next subkey then moves into the same place.
    DWORD index = 0;
    while (true) {
      DWORD length = sizeof name;
      LONG found = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (found == ERROR_NO_MORE_ITEMS) break;
      // A subkey that stays (or whose name cannot be read) is passed over.
      if (found != ERROR_SUCCESS || DeleteKeyTree(key, name) != 1) ++index;
    }
    RegCloseKey(key);
    result = RegDeleteKeyA(root, subKey);
    RegFlushKey(root);
  }
  // Reached when the key opened on every pass. If it is still there, the answer must not be
  // ERROR_SUCCESS, even when the last deletion claimed it.
  HKEY key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 1;
  RegCloseKey(key);
  return result != ERROR_SUCCESS ? result : ERROR_ACCESS_DENIED;
}

bool ReadText(HKEY key, const char* name, std::string& out) {
  char buffer[kSetupPathCapacity];
  DWORD type = 0;
  DWORD size = sizeof buffer;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // Stored with or without its terminator; anything after one is dropped.
  size_t length = strnlen(buffer, size);
  // No terminator within a full buffer: the text is refused rather than cut.
  if (length == sizeof buffer) return false;
  out.assign(buffer, length);
  return true;
}

bool ReadDword(HKEY key, const char* name, DWORD& out) {
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return false;
  }
  out = value;
  return true;
}

// Returns false only at the end of the enumeration. A value of another type or size gives true
// with readable false and an empty name, so a caller can pass over it and go on; value counts only
// when readable is true.
bool DwordValueAt(HKEY key, DWORD index, std::string& name, DWORD& value, bool& readable) {
  char buffer[kSetupPathCapacity];
  DWORD nameLength = sizeof buffer;
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof data;
  LONG found = RegEnumValueA(key, index, buffer, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  if (found == ERROR_NO_MORE_ITEMS) return false;
  readable = found == ERROR_SUCCESS && type == REG_DWORD && size == sizeof data;
  name = readable ? std::string(buffer, nameLength) : std::string();
  value = data;
  return true;
}

LONG WriteText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

LONG WriteDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

bool UninstallKeyPath(const char* productKey, const char* subKey, std::string& out) {
  if (productKey == nullptr || !IsWholeKeyName(productKey)) return false;
  std::string key;
  if (!FormatPath(key, kUninstallKeyFormat, productKey)) return false;
  if (subKey != nullptr) key = key + "\\" + subKey;
  // The longest path accepted is one less than the capacity, which leaves room for the terminator.
  if (key.size() >= static_cast<size_t>(kSetupPathCapacity)) return false;
  out = key;
  return true;
}

bool IsWholeKeyName(const std::string& name) {
  if (name.empty() || name.front() == '\\' || name.back() == '\\') return false;
  return name.find("\\\\") == std::string::npos;
}

}  // namespace hmsetup
