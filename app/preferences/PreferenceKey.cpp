/*
 * Moves preference fields between memory and one registry key below HKEY_CURRENT_USER. The mode
 * given to the constructor fixes the direction, so one list of Value calls serves both loading and
 * saving. On loading, a value that is missing or unfit is replaced by the caller's default. On
 * saving, write results are not checked, so a failed write goes unnoticed.
 */
#include "app/preferences/PreferenceKey.h"

#include <vector>

#include "framework/core/settings/SettingsKey.h"

namespace {

constexpr DWORD kTextBytes = 260;

}  // namespace

PreferenceKey::PreferenceKey(const char* applicationKey, const char* group, const char* name, Mode mode,
                             bool createForLoad)
    : m_mode(mode) {
  String path;
  path.Format("%s%s\\%s\\%s", kSettingsRoot, applicationKey, group, name);
  LSTATUS result;
  // Saving needs the key to exist, so it is created if absent; a plain load opens it read-only and
  // leaves the registry unchanged.
  if (mode == Mode::kSave || createForLoad) {
    result = RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &m_key, nullptr);
  } else {
    result = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &m_key);
  }
  if (result != ERROR_SUCCESS) {
    // A null handle marks failure: later reads then report false, so fields get defaults, and
    // writes do nothing.
    m_key = HKEY();
  }
}

PreferenceKey::~PreferenceKey() {
  if (m_key) {
    RegCloseKey(m_key);
  }
}

bool PreferenceKey::ReadDword(const char* name, uint32_t& value) {
  if (!m_key) {
    return false;
  }
  // A shorter value succeeds too; only a whole 4-byte one is a number.
  uint32_t data = 0;
  DWORD size = sizeof(data);
  if (RegQueryValueExA(m_key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
      size != sizeof(data)) {
    return false;
  }
  value = data;
  return true;
}

bool PreferenceKey::ReadBinary(const char* name, void* data, uint32_t size) {
  if (!m_key) {
    return false;
  }
  // Reading into scratch space keeps the caller's data untouched unless type and size both match.
  std::vector<uint8_t> scratch(size);
  DWORD type = REG_NONE;
  DWORD stored = size;
  if (RegQueryValueExA(m_key, name, nullptr, &type, scratch.data(), &stored) != ERROR_SUCCESS || type != REG_BINARY ||
      stored != size) {
    return false;
  }
  // With size 0 the vector's pointer may be null, which memcpy must not be given.
  if (size != 0) {
    std::memcpy(data, scratch.data(), size);
  }
  return true;
}

void PreferenceKey::WriteDword(const char* name, uint32_t value) {
  if (m_key) {
    RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }
}

void PreferenceKey::WriteBinary(const char* name, const void* data, uint32_t size) {
  if (m_key) {
    RegSetValueExA(m_key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  }
}

// A field marked as not saved is still loaded, but saving skips it.
void PreferenceKey::Value(const char* name, uint32_t& field, uint32_t byDefault, Saved saved) {
  if (Loading()) {
    if (!ReadDword(name, field)) {
      field = byDefault;
    }
  } else if (saved == Saved::kYes) {
    WriteDword(name, field);
  }
}

void PreferenceKey::Value(const char* name, int32_t& field, int32_t byDefault, Saved saved) {
  // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF and comes back as -1.
  uint32_t bits = static_cast<uint32_t>(field);
  Value(name, bits, static_cast<uint32_t>(byDefault), saved);
  field = static_cast<int32_t>(bits);
}

void PreferenceKey::Value(const char* name, String& field, const char* byDefault, Saved saved) {
  if (!Loading()) {
    if (saved == Saved::kYes && m_key) {
      // The size counts the terminating zero, so "abc" is stored as 4 bytes.
      RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(field.c_str()),
                     static_cast<DWORD>(field.GetLength()) + 1);
    }
    return;
  }
  char text[kTextBytes + 1];
  DWORD type = REG_NONE;
  DWORD size = kTextBytes;
  if (!m_key || RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    field = byDefault;
    return;
  }
  // Registry strings may lack their terminator. At most 260 bytes are read, so index 260 still
  // lies inside the 261-byte buffer; longer text fails the query and yields the default.
  text[size] = '\0';
  field = text;
}

void PreferenceKey::Value(const char* name, float& field, float byDefault, Saved saved) {
  Value<float>(name, field, byDefault, saved);
}

void PreferenceKey::Value(const char* name, TimeSpan& field, int64_t byDefault, Saved saved) {
  Value<int64_t>(name, field.nanoseconds, byDefault, saved);
}

void PreferenceKey::Value(const char* name, InsertOptions& field, const InsertOptions& byDefault, Saved saved) {
  InsertOptions::Bytes bytes = field.Store();
  Value<InsertOptions::Bytes>(name, bytes, byDefault.Store(), saved);
  // Runs when saving too, so Restore must give back what Store was given.
  field = InsertOptions::Restore(bytes);
}

void PreferenceKey::Value(const char* name, OnionSkinRecord& field, const OnionSkinRecord& byDefault, Saved saved) {
  OnionSkinRecord::Bytes bytes = field.Store();
  Value<OnionSkinRecord::Bytes>(name, bytes, byDefault.Store(), saved);
  field = OnionSkinRecord::Restore(bytes);
}
