/*
 * Keeps the version as DWORD values in the user's registry and decides from it whether old
 * settings go. A read starts from the struct's defaults and replaces what it finds, TakeErasePrefs
 * may move the result to the current version, and a write stores it.
 */
#include "app/shell/ProgramVersion.h"

#include "platform/registry.h"

namespace {

String VersionKeyPath(const String& shortName) {
  String path;
  path.Format("%s%s\\%s\\%s", "Software\\Harrowmere\\", shortName, "Application", "Version");
  return path;
}

HKEY OpenVersionKey(const String& shortName) {
  HKEY key{};
  // Creates the key when it is missing, so even a first read leaves it behind. The caller closes
  // the handle; null means failure.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, VersionKeyPath(shortName).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return HKEY();
  }
  return key;
}

void ReadWord(HKEY key, const char* name, uint32_t& value) {
  DWORD word = 0;
  DWORD size = sizeof(word);
  // A longer value fails with ERROR_MORE_DATA and a shorter one fails the size test; the value's
  // type is not checked.
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&word), &size) == ERROR_SUCCESS &&
      size == sizeof(word)) {
    value = word;
  }
}

void WriteWord(HKEY key, const char* name, uint32_t value) {
  const DWORD word = value;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof(word));
}

}  // namespace

ProgramVersion ReadProgramVersion(const String& shortName) {
  ProgramVersion version;
  const HKEY key = OpenVersionKey(shortName);
  if (!key) return version;
  ReadWord(key, "ErasePrefs", version.erasePrefs);
  ReadWord(key, "Major", version.major);
  ReadWord(key, "Minor", version.minor);
  ReadWord(key, "Build", version.build);
  RegCloseKey(key);
  return version;
}

bool TakeErasePrefs(ProgramVersion& version) {
  const ProgramVersion current;
  // With ErasePrefs 1, a stored 1.5.500 gives true and becomes 1.5.536, which a later call refuses
  // because 536 >= 536. A missing Build reads as 536 and so erases nothing.
  if (version.erasePrefs == 0 || version.major >= 2 || version.minor >= 6 || version.build >= current.build) {
    return false;
  }
  version.major = current.major;
  version.minor = current.minor;
  version.build = current.build;
  return true;
}

void WriteProgramVersion(const String& shortName, const ProgramVersion& version) {
  const HKEY key = OpenVersionKey(shortName);
  if (!key) return;
  WriteWord(key, "Major", version.major);
  WriteWord(key, "Minor", version.minor);
  WriteWord(key, "Build", version.build);
  RegCloseKey(key);
}
