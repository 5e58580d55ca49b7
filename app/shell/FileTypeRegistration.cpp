/*
 * Walks the catalogue's file types and turns their extensions into registry entries, either as
 * values under the uninstall key or as associations with this executable. Both functions use the
 * same filter for the walk and return silently when their first step fails.
 */
#include "app/shell/FileTypeRegistration.h"

#include "app/dialogs/files/FileTypes.h"
#include "app/dialogs/preferences/ProgramFileTypes.h"
#include "framework/core/app/Application.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace {

constexpr char kUninstallExtensionsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane\\Extensions";
constexpr uint32_t kAnyDocKind = ~0u;

}  // namespace

void RegisterUninstallExtensions(const PluginCatalog& catalog) {
  HKEY key{};
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallExtensionsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  ForEachFileType(catalog, true, kAnyDocKind, [&](int32_t, const String&, const String& extension) {
    String name;
    name.Format(".%s", extension.c_str());
    const String progId = ProgramProgId(extension);
    // REG_SZ data counts its terminating null, hence the + 1. The extension "gif" is stored under
    // the value name ".gif".
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(progId.c_str()),
                   static_cast<DWORD>(progId.GetLength() + 1));
  });
  RegCloseKey(key);
}

void OfferFileAssociations(const PluginCatalog& catalog) {
  String programPath;
  if (GetModuleFilePath(&programPath) != 0) return;
  ForEachFileType(catalog, true, kAnyDocKind, [&](int32_t, const String&, const String& extension) {
    if (ExtensionUnusedByOthers(extension)) TakeOverExtension(extension, programPath);
  });
  // Tells the shell to pick up the changed associations; sent once after the walk, even when no
  // extension was taken over.
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
