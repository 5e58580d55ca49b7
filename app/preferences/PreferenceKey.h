// One key of the preferences under HKEY_CURRENT_USER
// "Software\Harrowmere\<application>\<group>\<name>", either being loaded or
// saved, so that each key's values are listed once for both directions.
// Loading takes a stored value only under its type's rule and otherwise
// stores the default; saving writes the values marked saved. A key that
// cannot be opened loads every default and saves nothing.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "app/preferences/PreferenceRecords.h"
#include "framework/core/base/String.h"
#include "framework/core/base/TimeSpan.h"
#include "platform/registry.h"

class PreferenceKey {
 public:
  enum class Mode { kLoad, kSave };
  enum class Saved : bool { kNo = false, kYes = true };

  // Saving always creates the key; loading creates it only when asked to.
  PreferenceKey(const char* applicationKey, const char* group, const char* name, Mode mode, bool createForLoad);
  ~PreferenceKey();
  PreferenceKey(const PreferenceKey&) = delete;
  PreferenceKey& operator=(const PreferenceKey&) = delete;

  bool Loading() const { return m_mode == Mode::kLoad; }

  // Any registry type, exactly 4 bytes.
  void Value(const char* name, uint32_t& field, uint32_t byDefault, Saved saved);
  void Value(const char* name, int32_t& field, int32_t byDefault, Saved saved);
  // REG_SZ whose text with its terminator fits 260 bytes.
  void Value(const char* name, String& field, const char* byDefault, Saved saved);
  // REG_BINARY of exactly the field's size.
  void Value(const char* name, float& field, float byDefault, Saved saved);
  void Value(const char* name, TimeSpan& field, int64_t byDefault, Saved saved);
  void Value(const char* name, InsertOptions& field, const InsertOptions& byDefault, Saved saved);
  void Value(const char* name, OnionSkinRecord& field, const OnionSkinRecord& byDefault, Saved saved);
  template <typename Record>
  void Value(const char* name, Record& field, const Record& byDefault, Saved saved) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (Loading()) {
      if (!ReadBinary(name, &field, sizeof(field))) {
        field = byDefault;
      }
    } else if (saved == Saved::kYes) {
      WriteBinary(name, &field, sizeof(field));
    }
  }

  // REG_DWORD or REG_BINARY of exactly 4 bytes, nothing on failure.
  bool ReadDword(const char* name, uint32_t& value);
  // REG_BINARY of exactly `size` bytes into `data`, which is left as it was on failure.
  bool ReadBinary(const char* name, void* data, uint32_t size);
  void WriteDword(const char* name, uint32_t value);
  void WriteBinary(const char* name, const void* data, uint32_t size);

 private:
  HKEY m_key{};
  Mode m_mode;
};
