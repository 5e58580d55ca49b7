// One group of settings in the registry:
// HKEY_CURRENT_USER "Software\Harrowmere\<application>\<section>\<group>"
// (the framework's own under the section "Kernel", or any path), created
// when missing. A value is taken only when its type and size are
// exactly what the field holds; otherwise the field keeps its default.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "platform/registry.h"

constexpr char kSettingsRoot[] = "Software\\Harrowmere\\";

class SettingsKey {
 public:
  SettingsKey(const char* applicationKey, const char* group, const char* section = "Kernel");
  // Any key path under HKEY_CURRENT_USER, with the same value rules.
  explicit SettingsKey(const String& path);
  ~SettingsKey();
  SettingsKey(const SettingsKey&) = delete;
  SettingsKey& operator=(const SettingsKey&) = delete;

  // REG_DWORD of 4 bytes; false when no such value was taken.
  bool Read(const char* name, uint32_t& value);
  bool Read(const char* name, int32_t& value);
  // REG_SZ of at most 259 characters.
  void Read(const char* name, String& value);
  // The same, but a text without its terminating zero is not taken either;
  // false when nothing was taken.
  bool ReadTerminated(const char* name, String& value);
  // REG_BINARY of exactly 16 or 8 bytes.
  void Read(const char* name, RECT& value);
  void Read(const char* name, SIZE& value);
  // REG_BINARY of exactly 8 bytes.
  void Read(const char* name, double& value);
  // REG_BINARY of exactly 4 bytes.
  void Read(const char* name, float& value);

  void Write(const char* name, uint32_t value);
  void Write(const char* name, int32_t value);
  // REG_BINARY of 16 bytes.
  void Write(const char* name, const RECT& value);
  // Written with its terminating zero.
  void Write(const char* name, const String& value);

  // Load and Save of a section share one list of the values both touch.
  template <typename T>
  void Exchange(const char* name, T& value, bool save) {
    if (save) {
      Write(name, value);
    } else {
      Read(name, value);
    }
  }

 private:
  void Open(const String& path);
  bool ReadExactly(const char* name, DWORD type, void* value, DWORD size);
  bool ReadText(const char* name, String& value, bool needsTerminator);

  HKEY m_key;
};
