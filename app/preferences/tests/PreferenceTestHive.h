// A registry of its own for each test, with the preferences' keys written
// and read as raw values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

// Tests pass this name to Load and Save, and Path() builds on it, so planted values lie where the
// settings look for them.
constexpr char kTestApp[] = "CorvTest";

struct StoredValue {
  DWORD type = REG_NONE;  // REG_NONE: missing
  std::vector<uint8_t> bytes;
};

class PreferenceTestHive {
 public:
  static std::string Path(const std::string& key) { return std::string("Software\\Harrowmere\\") + kTestApp + "\\" + key; }

  // Creates the key when it is missing and replaces a value of the same name, whatever its type
  // was. A failed ASSERT ends this function but not the test that called it, which runs on with
  // the failure recorded.
  void Store(const std::string& key, const char* name, DWORD type, const void* data, size_t size) {
    HKEY handle;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Path(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
              ERROR_SUCCESS);
    RegCloseKey(handle);
  }
  void StoreDword(const std::string& key, const char* name, uint32_t value) {
    Store(key, name, REG_DWORD, &value, sizeof(value));
  }
  // Stores the object's own bytes, so T must be plain data such as a float, a RECT or a
  // std::array; a std::vector would store its pointers.
  template <typename T>
  void StoreBinary(const std::string& key, const char* name, const T& value) {
    Store(key, name, REG_BINARY, &value, sizeof(value));
  }
  void StoreText(const std::string& key, const char* name, const std::string& text) {
    // One byte more than the text, so that the terminator is stored as well.
    Store(key, name, REG_SZ, text.c_str(), text.size() + 1);
  }

  StoredValue Stored(const std::string& key, const char* name) const {
    StoredValue value;
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Path(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
      return value;
    }
    DWORD size = 0;
    // Asked twice: without a buffer for the type and size, then with a buffer of that size for the
    // bytes.
    if (RegQueryValueExA(handle, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
      value.bytes.resize(size);
      RegQueryValueExA(handle, name, nullptr, &value.type, value.bytes.data(), &size);
    } else {
      // Marks the value as missing, whatever the failed query left in the type.
      value.type = REG_NONE;
    }
    RegCloseKey(handle);
    return value;
  }

  // -1 when the key does not exist.
  int ValueCount(const std::string& key) const {
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Path(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
      return -1;
    }
    DWORD count = 0;
    // Counts the key's own values; its subkeys do not add to the number.
    RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(handle);
    return static_cast<int>(count);
  }

 private:
  TemporaryRegistry m_registry;
};
