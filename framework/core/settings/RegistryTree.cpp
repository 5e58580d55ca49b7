/*
 * Deletes a registry key from the leaves up, because RegDeleteKeyA refuses a key that still has
 * subkeys. RegDeleteTree calls itself for each child and removes the key once none is left.
 */
#include "framework/core/settings/RegistryTree.h"

#include "framework/core/settings/SettingsKey.h"
#include "framework/core/base/String.h"

namespace {

constexpr DWORD kKeyNameChars = 260;

}  // namespace

LONG RegDeleteTree(HKEY root, const char* subkey) {
  if (!subkey || !*subkey) {
    return static_cast<LONG>(ERROR_BADKEY);
  }
  HKEY key;
  LONG result = RegOpenKeyExA(root, subkey, 0, KEY_ENUMERATE_SUB_KEYS | DELETE, &key);
  if (result != ERROR_SUCCESS) {
    return result;
  }
  for (;;) {
    char child[kKeyNameChars + 1];
    DWORD length = sizeof(child);
    // Index 0 is asked for every time, since deleting a child moves the next one into its place.
    result = RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == static_cast<LONG>(ERROR_NO_MORE_ITEMS)) {
      RegCloseKey(key);
      return RegDeleteKeyA(root, subkey);
    }
    if (result == ERROR_SUCCESS) {
      result = RegDeleteTree(key, child);
    }
    if (result != ERROR_SUCCESS) {
      // The first failure ends the walk; children deleted before it stay deleted.
      RegCloseKey(key);
      return result;
    }
  }
}

int DeleteAppSettings(const char* applicationKey) {
  String path(kSettingsRoot);
  path += applicationKey;
  return RegDeleteTree(HKEY_CURRENT_USER, path) == ERROR_SUCCESS ? 0 : 0x40002;
}
