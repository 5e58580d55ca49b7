/*
 * Writes and removes the registry entries through which COM and the program find the server's
 * classes. Both public functions walk the class table by index and handle one row at a time,
 * registration through SetKey and removal through DeleteTree. Registration also needs the
 * library's own path, while removal works from the rows alone.
 */
#include "plugins/server/module/Registration.h"

#include <climits>
#include <string>

#include "framework/core/windows/ModuleContext.h"
#include "platform/com.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "plugins/server/module/ClassTable.h"

namespace {

constexpr char kMakerKey[] = "SOFTWARE\\Harrowmere";
constexpr char kVersionKey[] = "SOFTWARE\\Harrowmere\\Corvane\\1.5";
constexpr char kPluginsKey[] = "SOFTWARE\\Harrowmere\\Corvane\\1.5\\Plugins";
constexpr DWORD kSubkeyNameChars = 256;

std::string ClsidText(REFCLSID clsid) {
  WCHAR wide[CHARS_IN_GUID];
  StringFromGUID2(clsid, wide, CHARS_IN_GUID);
  // CHARS_IN_GUID counts the closing null, which the - 1 leaves out. Narrowing loses nothing, as
  // the text is only hex digits, braces and hyphens.
  return std::string(wide, wide + CHARS_IN_GUID - 1);
}

// Creates the key (path, then subkey) and writes the value when data is given.
bool SetKey(HKEY root, const std::string& path, const char* subkey, const char* data, const char* valueName = nullptr) {
  std::string full = path;
  if (subkey) full += std::string("\\") + subkey;
  HKEY key{};
  if (RegCreateKeyExA(root, full.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool written = true;
  // Null data only creates the key; an empty string is still written, as its closing null alone.
  if (data) {
    written = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                             static_cast<DWORD>(std::char_traits<char>::length(data) + 1)) == ERROR_SUCCESS;
  }
  // Closing a changed key saves its hive, so a registry that cannot be written shows here.
  return RegCloseKey(key) == ERROR_SUCCESS && written;
}

LONG DeleteTree(HKEY root, const char* path) {
  HKEY key{};
  LONG result = RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key);
  if (result != ERROR_SUCCESS) return result;
  char name[kSubkeyNameChars];
  DWORD length = kSubkeyNameChars;
  // Asks for index 0 each time, because deleting a subkey moves the next one into its place. The
  // call overwrites length with the name's length, so it is reset after each round.
  while (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    result = DeleteTree(key, name);
    if (result != ERROR_SUCCESS) {
      RegCloseKey(key);
      return result;
    }
    length = kSubkeyNameChars;
  }
  RegCloseKey(key);
  // RegDeleteKeyA refuses a key that still has subkeys, hence the children go first.
  return RegDeleteKeyA(root, path);
}

bool RegisterRow(const PluginClassEntry& row, const char* modulePath) {
  const std::string clsid = ClsidText(*row.clsid);
  const std::string clsidKey = "CLSID\\" + clsid;
  bool ok = true;
  // Using &= keeps going after a failure, so one entry that cannot be written does not stop the
  // others.
  ok &= SetKey(HKEY_CLASSES_ROOT, clsidKey, nullptr, row.description);
  ok &= SetKey(HKEY_CLASSES_ROOT, clsidKey, "InprocServer32", modulePath);
  ok &= SetKey(HKEY_CLASSES_ROOT, clsidKey, "InprocServer32", "Both", "ThreadingModel");
  ok &= SetKey(HKEY_CLASSES_ROOT, clsidKey, "ProgID", row.versionedProgId);
  ok &= SetKey(HKEY_CLASSES_ROOT, clsidKey, "VersionIndependentProgID", row.progId);
  ok &= SetKey(HKEY_CLASSES_ROOT, row.progId, nullptr, row.description);
  ok &= SetKey(HKEY_CLASSES_ROOT, row.progId, "CLSID", clsid.c_str());
  ok &= SetKey(HKEY_CLASSES_ROOT, row.progId, "CurVer", row.versionedProgId);
  ok &= SetKey(HKEY_CLASSES_ROOT, row.versionedProgId, nullptr, row.description);
  ok &= SetKey(HKEY_CLASSES_ROOT, row.versionedProgId, "CLSID", clsid.c_str());
  ok &= SetKey(HKEY_LOCAL_MACHINE, kMakerKey, nullptr, nullptr);
  ok &= SetKey(HKEY_LOCAL_MACHINE, kVersionKey, nullptr, nullptr);
  // The value's name is the ProgID and its data the CLSID. All rows share this one key, so
  // UnregisterRow deletes only its own value there.
  ok &= SetKey(HKEY_LOCAL_MACHINE, kPluginsKey, nullptr, clsid.c_str(), row.progId);
  return ok;
}

void UnregisterRow(const PluginClassEntry& row) {
  DeleteTree(HKEY_CLASSES_ROOT, ("CLSID\\" + ClsidText(*row.clsid)).c_str());
  DeleteTree(HKEY_CLASSES_ROOT, row.progId);
  DeleteTree(HKEY_CLASSES_ROOT, row.versionedProgId);
  HKEY plugins{};
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPluginsKey, 0, KEY_ALL_ACCESS, &plugins) == ERROR_SUCCESS) {
    RegDeleteValueA(plugins, row.progId);
    RegCloseKey(plugins);
  }
}

}  // namespace

HRESULT RegisterServerClasses() {
  // Room for any POSIX path: a cut path would register a library that is not there.
  char modulePath[PATH_MAX + 1];
  const DWORD length = GetModuleFileNameA(ModuleInstance(), modulePath, sizeof(modulePath));
  // A length that reaches the buffer size means the path was cut.
  if (length == 0 || length >= sizeof(modulePath)) return SELFREG_E_CLASS;
  bool ok = true;
  for (size_t n = 0; n < ClassTable::Count(); ++n) ok &= RegisterRow(ClassTable::Row(n), modulePath);
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServerClasses() {
  for (size_t n = 0; n < ClassTable::Count(); ++n) UnregisterRow(ClassTable::Row(n));
  return S_OK;
}
