// Registry clean-up and backup, and the maker's shared component keys.
#include <string>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupRegistry.h"
#include "tools/hmis/SetupText.h"

using namespace hmsetup;

namespace {

constexpr const char* kChecksumKey = "Software\\Harrowmere\\DXCache";
constexpr const char* kDiscLinkKey = "Software\\Harrowmere\\Disc Link";
constexpr const char* kDeviceLinkKey = "Software\\Harrowmere\\Device Link";
constexpr const char* kMakerKeyMixedCase = "Software\\Harrowmere";

// Runs body(key) with the privilege enabled, and gives the token back its
// previous state; true when body succeeded and no error is pending then.
template <class Body>
bool WithPrivilege(const char* privilege, Body body) {
  HANDLE token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES wanted{};
  TOKEN_PRIVILEGES previous{};
  DWORD previousSize = 0;
  // The count and attributes are filled in only after the privilege's id is found, and body does
  // not run unless both calls succeed. previous receives the state to put back, with room for the
  // one privilege changed.
  bool enabled = LookupPrivilegeValueA(nullptr, privilege, &wanted.Privileges[0].Luid) &&
                 (wanted.PrivilegeCount = 1, wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED,
                  AdjustTokenPrivileges(token, FALSE, &wanted, sizeof previous, &previous, &previousSize));
  bool succeeded = enabled && body();
  if (enabled) {
    AdjustTokenPrivileges(token, FALSE, &previous, 0, nullptr, nullptr);
    // AdjustTokenPrivileges can return true and still leave an error such as
    // ERROR_NOT_ALL_ASSIGNED, so the last error decides too. It is read before CloseHandle could
    // change it.
    succeeded = succeeded && GetLastError() == ERROR_SUCCESS;
  }
  CloseHandle(token);
  return succeeded;
}

// Deletes the link key when empty, then the maker's key when empty, first
// for the user, then for the machine; answers for the machine's maker key.
LONG RemoveEmptyLink(const char* linkKey) {
  LONG result = 1;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    if (!KeyHasContent(root, linkKey)) DeleteKeyTree(root, linkKey);
    // The machine's pass overwrites the user's answer: 1 when the key is gone or is kept for its
    // values, otherwise an error code, as for a key that was not there.
    result = KeyHasContent(root, kMakerKeyMixedCase) ? 1 : DeleteKeyTree(root, kMakerKeyMixedCase);
  }
  return result;
}

}  // namespace

// A missing checksum value is no error; a key that cannot be opened is, and that error is
// returned.
extern "C" LONG HMSetup_RefreshPlugIns() {
  HKEY key;
  LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kChecksumKey, 0, KEY_QUERY_VALUE | KEY_CREATE_SUB_KEY | KEY_SET_VALUE,
                              &key);
  if (result != ERROR_SUCCESS) return result;
  RegDeleteValueA(key, "CheckSumAM1Track");
  RegDeleteValueA(key, "CheckSumDX5Track");
  return RegCloseKey(key);
}

extern "C" void HmUninstall_RefreshPlugIns() { HMSetup_RefreshPlugIns(); }

// Deletes the direct subkeys that hold no value at any depth. The key itself and its own values
// stay.
extern "C" LONG HmUninstall_KeyClean(HKEY root, char* subKey) {
  if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
  HKEY key;
  LONG result = RegOpenKeyExA(root, subKey, 0, KEY_ALL_ACCESS, &key);
  if (result != ERROR_SUCCESS) return result;
  for (DWORD index = 0;;) {
    char name[kSetupPathCapacity];
    DWORD length = sizeof name;
    LONG found = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (found == ERROR_NO_MORE_ITEMS) break;
    // A subkey that cannot be read or opened counts as holding a value.
    HKEY probe;
    bool opens = found == ERROR_SUCCESS && RegOpenKeyExA(key, name, 0, KEY_READ, &probe) == ERROR_SUCCESS;
    if (opens) RegCloseKey(probe);
    // The index stays after a deletion because later subkeys move down: with A, B and C and an
    // empty B, index 1 is read again and now gives C. A kept subkey must advance it, or the loop
    // would not end.
    if (opens && !KeyHasContent(key, name) && DeleteKeyTree(key, name) == 1) continue;
    ++index;
  }
  return RegCloseKey(key);
}

// Looks for a value at any depth: a key with nothing but empty subkeys gives 0, as does a missing
// one.
extern "C" int HMSetup_RegKeySubKeyValueExist(HKEY root, char* subKey) {
  return subKey != nullptr && KeyHasContent(root, subKey) ? 1 : 0;
}

extern "C" int HMSetup_RegSaveKey(HKEY root, char* subKey, char* file) {
  if (subKey == nullptr || file == nullptr) return 0;
  return WithPrivilege(SE_BACKUP_NAME, [&] {
           HKEY key;
           // With this option the access comes from the backup privilege, not from KEY_WRITE, so
           // the privilege has to be enabled first.
           if (RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_BACKUP_RESTORE, KEY_WRITE, nullptr, &key,
                               nullptr) != ERROR_SUCCESS) {
             return false;
           }
           LONG saved = RegSaveKeyA(key, file, nullptr);
           RegCloseKey(key);
           // Cleared so that WithPrivilege does not take an error left by these calls for its own;
           // the outcome is already in saved.
           SetLastError(ERROR_SUCCESS);
           return saved == ERROR_SUCCESS;
         })
             ? 1
             : 0;
}

extern "C" int HMSetup_RegRestoreKey(HKEY root, char* subKey, char* file) {
  if (subKey == nullptr || file == nullptr) return 0;
  return WithPrivilege(SE_RESTORE_NAME, [&] {
           HKEY key;
           if (RegCreateKeyExA(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
             return false;
           }
           // The file's contents replace what the key holds, subkeys included.
           LONG restored = RegRestoreKeyA(key, file, 0);
           RegCloseKey(key);
           SetLastError(ERROR_SUCCESS);
           return restored == ERROR_SUCCESS;
         })
             ? 1
             : 0;
}

extern "C" LONG HMSetup_RemoveDiscLink() { return RemoveEmptyLink(kDiscLinkKey); }

extern "C" LONG HMSetup_RemoveDeviceLink() { return RemoveEmptyLink(kDeviceLinkKey); }
