// Text and word values of the registry the test points at, read and written
// as a user's tools would, and the pointing at a session's registry folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/registry.h"

namespace corvtest {

// The test's registry calls go to a session's registry folder while it lives;
// what they wrote is saved when it goes.
class SessionRegistry {
 public:
  explicit SessionRegistry(const std::string& folder) { setenv("CORV_REGISTRY_DIR", folder.c_str(), 1); }
  ~SessionRegistry() {
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) RegFlushKey(root);
    unsetenv("CORV_REGISTRY_DIR");
  }
  SessionRegistry(const SessionRegistry&) = delete;
  SessionRegistry& operator=(const SessionRegistry&) = delete;
};

inline std::string StoredText(const char* data, DWORD size) {
  return std::string(data, size > 0 && data[size - 1] == '\0' ? size - 1 : size);
}

// A REG_SZ value; none when the key or the value is missing or of another type.
inline std::optional<std::string> RegistryText(HKEY root, const std::string& path, const char* name) {
  HKEY key{};
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  char text[600] = {};
  DWORD size = sizeof text;
  DWORD type = 0;
  const bool found =
      RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      type == REG_SZ;
  RegCloseKey(key);
  if (!found) return std::nullopt;
  return StoredText(text, size);
}

inline std::optional<DWORD> RegistryWord(HKEY root, const std::string& path, const char* name) {
  HKEY key{};
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD word = 0;
  DWORD size = sizeof word;
  const bool found =
      RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&word), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!found) return std::nullopt;
  return word;
}

// Every REG_SZ value of a key, by name.
inline std::map<std::string, std::string> RegistryTexts(HKEY root, const std::string& path) {
  std::map<std::string, std::string> texts;
  HKEY key{};
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return texts;
  for (DWORD index = 0;; ++index) {
    char name[260] = {};
    DWORD nameSize = sizeof name;
    char data[600] = {};
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) !=
        ERROR_SUCCESS) {
      break;
    }
    if (type == REG_SZ) texts[name] = StoredText(data, dataSize);
  }
  RegCloseKey(key);
  return texts;
}

inline void SetRegistryText(HKEY root, const std::string& path, const char* name, const std::string& text) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
}

inline void SetRegistryWord(HKEY root, const std::string& path, const char* name, DWORD word) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
  RegCloseKey(key);
}

}  // namespace corvtest
