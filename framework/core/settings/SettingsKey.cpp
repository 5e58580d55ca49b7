/*
 * Wraps one registry key under the current user for reading and writing typed values. The
 * constructors open the key, creating it if needed, and the destructor closes it. Reads go through
 * ReadExactly or ReadText, which change the caller's variable only on success, so callers preset
 * it with the default. If the key could not be opened, reads fail and writes do nothing.
 */
#include "framework/core/settings/SettingsKey.h"

#include <cstring>

#include "framework/core/settings/SettingsSection.h"

namespace {

// Upper limit in bytes for a stored value; a longer one makes the query fail and leaves the
// caller's value alone.
constexpr DWORD kTextBytes = 260;

}  // namespace

SettingsKey::SettingsKey(const char* applicationKey, const char* group, const char* section) {
  String path;
  // The section stands before the group in the path, the reverse of the parameter order.
  path.Format("%s%s\\%s\\%s", kSettingsRoot, applicationKey, section, group);
  Open(path);
}

SettingsKey::SettingsKey(const String& path) { Open(path); }

void SettingsKey::Open(const String& path) {
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_key,
                      nullptr) != ERROR_SUCCESS) {
    // A null handle is the mark the other methods test before touching the registry.
    m_key = HKEY();
  }
}

SettingsKey::~SettingsKey() {
  if (m_key) {
    RegCloseKey(m_key);
  }
}

bool SettingsKey::ReadExactly(const char* name, DWORD type, void* value, DWORD size) {
  if (!m_key || SettingsSection::ReadsSuppressed()) {
    return false;
  }
  // Read into a scratch buffer so a value of the wrong type or size never
  // touches the default.
  uint8_t data[kTextBytes];
  DWORD storedType = 0;
  DWORD storedSize = sizeof(data);
  // The size must match exactly: a RECT takes 16 bytes, so a stored 8-byte block is refused rather
  // than half filling it.
  if (RegQueryValueExA(m_key, name, nullptr, &storedType, data, &storedSize) != ERROR_SUCCESS ||
      storedType != type || storedSize != size) {
    return false;
  }
  std::memcpy(value, data, size);
  return true;
}

bool SettingsKey::Read(const char* name, uint32_t& value) { return ReadExactly(name, REG_DWORD, &value, sizeof(value)); }

bool SettingsKey::Read(const char* name, int32_t& value) { return ReadExactly(name, REG_DWORD, &value, sizeof(value)); }

void SettingsKey::Read(const char* name, RECT& value) {
  ReadExactly(name, REG_BINARY, &value, sizeof(value));
}

void SettingsKey::Read(const char* name, SIZE& value) {
  ReadExactly(name, REG_BINARY, &value, sizeof(value));
}

void SettingsKey::Read(const char* name, double& value) {
  ReadExactly(name, REG_BINARY, &value, sizeof(value));
}

void SettingsKey::Read(const char* name, float& value) {
  ReadExactly(name, REG_BINARY, &value, sizeof(value));
}

void SettingsKey::Read(const char* name, String& value) { ReadText(name, value, false); }

bool SettingsKey::ReadTerminated(const char* name, String& value) { return ReadText(name, value, true); }

// The registry may hold a string without its terminator. Read accepts that and ReadTerminated does
// not; testing size first keeps the check from looking before the buffer.
bool SettingsKey::ReadText(const char* name, String& value, bool needsTerminator) {
  if (!m_key || SettingsSection::ReadsSuppressed()) {
    return false;
  }
  char text[kTextBytes + 1];
  DWORD type = 0;
  DWORD size = kTextBytes;
  if (RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
      type != REG_SZ || (needsTerminator && (size == 0 || text[size - 1] != '\0'))) {
    return false;
  }
  // The query may fill all 260 bytes, and the buffer's extra byte leaves room for this zero.
  text[size] = '\0';
  value = text;
  return true;
}

void SettingsKey::Write(const char* name, uint32_t value) {
  if (m_key) {
    RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }
}

void SettingsKey::Write(const char* name, int32_t value) {
  // The cast keeps the bits, so -1 is stored as 0xFFFFFFFF and the signed Read gets -1 back.
  Write(name, static_cast<uint32_t>(value));
}

void SettingsKey::Write(const char* name, const RECT& value) {
  if (m_key) {
    RegSetValueExA(m_key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }
}

void SettingsKey::Write(const char* name, const String& value) {
  if (m_key) {
    RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.GetLength()) + 1);
  }
}
