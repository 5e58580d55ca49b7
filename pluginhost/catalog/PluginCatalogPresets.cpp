/*
 * Keeps an entry's start and end values in the current user's registry, each as a size value
 * beside a binary value, under a key made from the category and class id. LoadPresets takes
 * missing or mismatched data as no preset and fails only when memory runs out. SavePresets builds
 * both blobs before it opens the key, so a failed allocation leaves the stored values untouched.
 */
#include "framework/core/base/Memory.h"
#include "framework/core/settings/SettingsKey.h"
#include "framework/core/base/String.h"
#include "platform/registry.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

constexpr const char* kStartSize = "StartParamsSize";
constexpr const char* kStartParams = "StartParams";
constexpr const char* kEndSize = "EndParamsSize";
constexpr const char* kEndParams = "EndParams";

// A heap block of the framework's, freed with the scope.
class Buffer {
 public:
  // At least one byte is asked for, so a null data() means a failed allocation and never an empty
  // set.
  explicit Buffer(size_t size) : data_(MemAlloc(size ? size : 1)) {}
  ~Buffer() { MemFree(data_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  void* data() const { return data_; }

 private:
  void* data_;
};

// "Software\Harrowmere\<program>\<category>Params\{clsid}"; false for an entry
// whose category keeps no presets.
bool PresetKeyPath(const PluginEntry& entry, String& path) {
  const char* categoryKey = PresetCategoryKey(entry.category);
  WCHAR wide[CHARS_IN_GUID];
  if (!categoryKey || !StringFromGUID2(entry.clsid, wide, CHARS_IN_GUID)) return false;
  const String clsid(wide);
  path.Format("%s%s\\%s\\%s", kSettingsRoot, PluginCatalog::kApplicationName, categoryKey, clsid);
  return true;
}

// Returns 0 for a missing value or one that is not four bytes long, which ReadStoredSet takes as
// no set.
DWORD ReadSize(HKEY key, const char* name) {
  DWORD size = 0;
  DWORD bytes = sizeof size;
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&size), &bytes) != ERROR_SUCCESS ||
      bytes != sizeof size) {
    return 0;
  }
  return size;
}

// Only a binary value of exactly the recorded size is read: the recorded size
// alone comes from the user's registry and is no bound to allocate by.
Status ReadStoredSet(HKEY key, const char* name, DWORD storedSize, ParameterSet& set) {
  if (storedSize == 0) return kStatusOk;
  DWORD type = REG_NONE;
  DWORD actualSize = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &actualSize) != ERROR_SUCCESS || type != REG_BINARY ||
      actualSize != storedSize) {
    return kStatusOk;
  }
  Buffer blob(actualSize);
  if (!blob.data()) return kStatusOutOfMemory;
  DWORD readSize = actualSize;
  // The value may change between the two queries, so its size is checked again before the blob is
  // parsed.
  if (RegQueryValueExA(key, name, nullptr, &type, static_cast<BYTE*>(blob.data()), &readSize) != ERROR_SUCCESS ||
      readSize != storedSize) {
    return kStatusOk;
  }
  // A damaged blob leaves the set empty, so the plug-in's defaults are used.
  const Status status = set.ReadBlob(blob.data(), readSize);
  return status == kStatusOutOfMemory ? status : kStatusOk;
}

void WriteStoredSet(HKEY key, const char* sizeName, const char* name, const void* blob, DWORD size) {
  RegSetValueExA(key, sizeName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof size);
  // For an empty set an older binary value may remain, but the recorded size of 0 keeps
  // ReadStoredSet from using it.
  if (size) RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(blob), size);
}

}  // namespace

Status PluginCatalog::LoadPresets(PluginEntry& entry) {
  String path;
  if (!PresetKeyPath(entry, path)) return kStatusOk;
  HKEY key;
  // Creates the key if it does not exist, so a first load leaves an empty key behind.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return kStatusOk;
  }
  Status status = ReadStoredSet(key, kStartParams, ReadSize(key, kStartSize), entry.StartParams);
  // Skipped when memory ran out on the start values; the key is closed either way.
  if (status == kStatusOk) status = ReadStoredSet(key, kEndParams, ReadSize(key, kEndSize), entry.EndParams);
  RegCloseKey(key);
  return status;
}

Status PluginCatalog::SavePresets(const PluginEntry& entry) {
  String path;
  if (!PresetKeyPath(entry, path)) return kStatusOk;
  uint32_t startSize = 0;
  uint32_t endSize = 0;
  entry.StartParams.BlobSize(&startSize);
  entry.EndParams.BlobSize(&endSize);
  Buffer start(startSize);
  Buffer end(endSize);
  if (!start.data() || !end.data()) return kStatusOutOfMemory;
  entry.StartParams.WriteBlob(start.data(), startSize);
  entry.EndParams.WriteBlob(end.data(), endSize);
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    WriteStoredSet(key, kStartSize, kStartParams, start.data(), startSize);
    WriteStoredSet(key, kEndSize, kEndParams, end.data(), endSize);
    RegCloseKey(key);
  }
  // Registry errors do not show in the status; only a failed allocation does.
  return kStatusOk;
}
