/*
 * Reads a class key's default value in two queries, first for its size and then for its bytes.
 */
#include "com/ClassesKey.h"

#include "platform/registry.h"

#include <vector>

namespace platform {

bool ReadClassesDefaultText(const std::string& keyName, std::string& text) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  std::vector<BYTE> data;
  LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size);
  if (result == ERROR_SUCCESS) {
    data.resize(size);
    // If the value grew since the first query, this one fails and so does the read.
    result = RegQueryValueExA(key, nullptr, nullptr, &type, data.data(), &size);
  }
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return false;
  text.assign(data.begin(), data.begin() + size);
  // Registry text may or may not include its terminator, so the text is cut at the first zero.
  if (size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return true;
}

}  // namespace platform
