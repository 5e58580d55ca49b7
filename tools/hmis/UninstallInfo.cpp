// The product's entry in the uninstall list and the uninstaller's entry
// points.
#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupFiles.h"
#include "tools/hmis/SetupRegistry.h"
#include "tools/hmis/SetupText.h"
#include "tools/hmis/UninstallCommandLine.h"

using namespace hmsetup;

namespace {

// The product's id in the pool, 0 when it has none.
DWORD UninstallProductId(const char* productKey) {
  // HMSetup_GetUninstallProductID sets id only on success; 0 then makes UninstInitialize skip the
  // pool.
  DWORD id = 0;
  return HMSetup_GetUninstallProductID(const_cast<char*>(productKey), &id) == 1 ? id : 0;
}

// Starts this same uninstaller once for each log file named by a REG_SZ value under "Dependents".
// Returns the error of finding or opening the key, else the result of closing it; how the
// dependents fared is not part of the result.
LONG RunDependentUninstallers(const std::string& uninstallerPath, const char* productKey) {
  std::string path;
  if (!UninstallKeyPath(productKey, "Dependents", path)) return ERROR_INVALID_PARAMETER;
  HKEY key;
  LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key);
  if (result != ERROR_SUCCESS) return result;
  for (DWORD index = 0;; ++index) {
    char name[kSetupPathCapacity];
    char data[kSetupPathCapacity];
    DWORD nameLength = sizeof name;
    // One byte is held back for the terminator set below, since registry text may be stored
    // without one.
    DWORD dataSize = sizeof data - 1;
    DWORD type = 0;
    LONG found = RegEnumValueA(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
    if (found == ERROR_NO_MORE_ITEMS) break;
    // A value that is too long or of another type is passed over; the loop header still advances
    // index, so the enumeration goes on.
    if (found != ERROR_SUCCESS || type != REG_SZ) continue;
    data[dataSize] = '\0';
    // Without the uninstaller's own path there is no program to start.
    if (uninstallerPath.empty() || !IsFilePresent(data)) continue;
    std::string command = DependentUninstallerCommand(uninstallerPath, data);
    char errorText[kSetupPathCapacity] = {};
    HMSetup_SilentRunExternalWait(command.data(), errorText);
  }
  return RegCloseKey(key);
}

}  // namespace

// Adds the -c and -z arguments to the stored uninstall command and records the product id. The -z
// part is what ParseUninstallCommandLine later reads the product key from.
extern "C" int HMSetup_ConfigureUninstallInfo(char* productKey, char* text, DWORD productId) {
  std::string path;
  if (text == nullptr || !UninstallKeyPath(productKey, nullptr, path)) return 0;
  HKEY key;
  // The key is opened, not created: without an existing uninstall entry the call returns 0.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    return 0;
  }
  std::string line;
  bool stored = false;
  // A double quote cannot stand inside the quoted arguments, and a line the
  // 260-character buffers cannot hold is refused rather than cut.
  std::string_view textView(text);
  std::string_view keyView(productKey);
  if (ReadText(key, "UninstallString", line) && textView.find('"') == std::string_view::npos &&
      keyView.find('"') == std::string_view::npos) {
    line += " -c \"" + std::string(textView) + "\" -z \"" + std::string(keyView) + "\"";
    stored = line.size() < static_cast<size_t>(kSetupPathCapacity) &&
             WriteText(key, "UninstallString", line) == ERROR_SUCCESS;
  }
  // The id is written even when the command line was refused, but 1 is returned only when both
  // were stored.
  bool idWritten = WriteDword(key, "HMProductID", productId) == ERROR_SUCCESS;
  RegCloseKey(key);
  return stored && idWritten ? 1 : 0;
}

// Sets out only when the id was read; on any failure it keeps the caller's value.
extern "C" int HMSetup_GetUninstallProductID(char* productKey, DWORD* out) {
  std::string path;
  if (out == nullptr || !UninstallKeyPath(productKey, nullptr, path)) return 0;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD id = 0;
  bool found = ReadDword(key, "HMProductID", id);
  RegCloseKey(key);
  if (!found) return 0;
  *out = id;
  return 1;
}

// Undoes the product's registrations, then runs its dependents' uninstallers, and last takes its
// id out of the pool. The plug-in refresh and the two link removals run even without a product
// key. The result is 0 in every case.
extern "C" int UninstInitialize(DWORD, DWORD, DWORD) {
  UninstallCommand command = ParseUninstallCommandLine(GetCommandLineA());
  char* productKey = command.productKey.data();
  // Without a product key no step knows whose registrations to undo.
  bool hasProduct = !command.productKey.empty();
  // The id is read before the undo steps, so the pool removal at the end does not depend on what
  // they leave in the uninstall key.
  DWORD productId = hasProduct ? UninstallProductId(productKey) : 0;
  if (hasProduct) {
    UnregisterExtensions(productKey);
    UnregisterAutoInsertTag(productKey);
    HMSetup_RemoveRefcountedKeys(productKey);
  }
  HMSetup_RefreshPlugIns();
  if (hasProduct) RunDependentUninstallers(command.uninstallerPath, productKey);
  HMSetup_RemoveDiscLink();
  HMSetup_RemoveDeviceLink();
  if (productId != 0) HMSetup_RemoveFromPool(productId);
  return 0;
}

extern "C" int UninstUnInitialize(DWORD, DWORD, DWORD) { return 0; }

// An id of 0 stands for no product and leaves the pool alone; the result is 1 either way, and the
// text argument is not used.
extern "C" int HMSetup_UninstallWiseApp(DWORD productId, char*) {
  if (productId != 0) HMSetup_RemoveFromPool(productId);
  return 1;
}
