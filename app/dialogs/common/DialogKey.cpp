/*
 * Reads and writes registry values under one dialog's key, which the constructor opens and the
 * destructor closes. A failed open leaves the handle null, and each read or write checks that
 * first, so callers need no check of their own. Reads report failure by returning false; the
 * binary and word reads then leave the caller's data unchanged, which lets callers fill in
 * defaults beforehand.
 */
#include "app/dialogs/common/DialogKey.h"

#include <cstring>
#include <vector>

#include "framework/core/presets/AppServices.h"
#include "framework/core/settings/SettingsKey.h"

namespace {

String KeyPath(const char* name) {
  AppServices* services = AppServices::Get();
  String path;
  // Without AppServices the short name is simply empty. A name returned as a temporary would still
  // live until Format returns.
  path.Format("%s%s\\Dialogs\\%s", kSettingsRoot, services != nullptr ? services->GetShortName().c_str() : "",
              name);
  return path;
}

}  // namespace

DialogKey::DialogKey(const char* name, Access access) {
  const String path = KeyPath(name);
  HKEY key{};
  const LONG opened = access == Access::kWrite
                          ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                            &key, nullptr)
                          : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
  if (opened == ERROR_SUCCESS) m_key = key;
}

DialogKey::~DialogKey() {
  if (IsOpen()) RegCloseKey(m_key);
}

bool DialogKey::ReadText(const char* value, String& text, uint32_t maxBytes) const {
  // Emptied first, so a failed read never leaves old text behind.
  text.Empty();
  if (!IsOpen()) return false;
  // The extra byte leaves room for the final zero even when the value fills all maxBytes.
  std::vector<char> buffer(maxBytes + 1, '\0');
  DWORD type = 0;
  DWORD size = maxBytes;
  if (RegQueryValueExA(m_key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
      type != REG_SZ || size > maxBytes) {
    return false;
  }
  // Stored without its zero, or with one: end it here either way.
  buffer[size] = '\0';
  text = String(buffer.data());
  return true;
}

void DialogKey::WriteText(const char* value, const String& text, bool withZero) {
  if (!IsOpen()) return;
  // "abc" is stored as 4 bytes with its zero and as 3 without; ReadText takes both.
  const DWORD size = static_cast<DWORD>(text.GetLength()) + (withZero ? 1 : 0);
  RegSetValueExA(m_key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), size);
}

bool DialogKey::ReadBinary(const char* value, void* data, uint32_t size) const {
  if (!IsOpen()) return false;
  DWORD type = 0;
  DWORD stored = 0;
  // This first query passes no buffer and only learns type and size, so a value of another length
  // is refused before it is fetched.
  if (RegQueryValueExA(m_key, value, nullptr, &type, nullptr, &stored) != ERROR_SUCCESS || type != REG_BINARY ||
      stored != size) {
    return false;
  }
  // Fetched into a buffer of its own, so that a failing second query cannot leave data half
  // written.
  std::vector<BYTE> bytes(size);
  if (RegQueryValueExA(m_key, value, nullptr, &type, bytes.data(), &stored) != ERROR_SUCCESS || stored != size) {
    return false;
  }
  std::memcpy(data, bytes.data(), size);
  return true;
}

void DialogKey::WriteBinary(const char* value, const void* data, uint32_t size) {
  if (IsOpen()) RegSetValueExA(m_key, value, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
}

bool DialogKey::ReadWord(const char* value, uint32_t& word) const {
  if (!IsOpen()) return false;
  DWORD type = 0;
  DWORD size = sizeof word;
  uint32_t stored = 0;
  // A longer value fails the query and a shorter one fails the size test; word changes only on
  // success.
  if (RegQueryValueExA(m_key, value, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) != ERROR_SUCCESS ||
      size != sizeof word) {
    return false;
  }
  word = stored;
  return true;
}

void DialogKey::WriteWord(const char* value, uint32_t word) {
  if (IsOpen()) RegSetValueExA(m_key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
}
