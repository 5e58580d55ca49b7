// The registry functions of the platform's interface, over Registry.
#include "platform/registry.h"
#include "registry/Registry.h"

#include <algorithm>
#include <cstring>

using platform::Registry;
using platform::RegistryChange;
using platform::RegistryNode;
using platform::RegistryPath;
using platform::RegistryValue;
using platform::ResolvedKey;

namespace {

// Splits "a\b\c" into its names. A leading backslash or an empty name in
// the middle is a bad path; one trailing backslash is ignored.
LONG SplitSubkey(LPCSTR subKey, RegistryPath& path) {
  // A null or empty subkey gives an empty path, which stands for the key itself.
  path.clear();
  if (subKey == nullptr || *subKey == '\0') return ERROR_SUCCESS;
  std::string_view rest(subKey);
  if (rest.front() == '\\') return ERROR_BAD_PATHNAME;
  // Only one is dropped: "a\b\" gives a and b, while a second trailing backslash remains and is
  // refused in the loop.
  if (rest.back() == '\\') rest.remove_suffix(1);
  while (!rest.empty()) {
    size_t split = rest.find('\\');
    std::string_view name = rest.substr(0, split);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    path.emplace_back(name);
    rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    // Text that ends in a separator would otherwise leave the loop as if it were complete.
    if (split != std::string_view::npos && rest.empty()) return ERROR_BAD_PATHNAME;
  }
  return ERROR_SUCCESS;
}

RegistryPath Joined(const RegistryPath& base, const RegistryPath& more) {
  RegistryPath path = base;
  path.insert(path.end(), more.begin(), more.end());
  return path;
}

// Marking the handle makes RegCloseKey save the hive. A predefined key has no handle to mark, so a
// change made through it stays in memory until something else flushes the hive, such as
// RegFlushKey or the exit handler.
void ApplyThrough(ResolvedKey& key, RegistryChange change) {
  key.hive->Apply(std::move(change));
  if (key.handle != nullptr) key.handle->changed = true;
}

// Copies a name with its terminating zero when it fits in *capacity
// characters, and reports its length without the zero.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD capacity) {
  // The capacity counts the terminating zero on the way in but not on the way out: "Run" needs 4
  // and reports 3. When the name doesn't fit, neither the buffer nor the capacity is touched.
  if (name.size() + 1 > *capacity) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *capacity = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// The answer of a value query: type always, size always, data when it fits.
LONG AnswerValue(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  // Data without a size is refused, as there would be no limit for the copy. A size without data
  // asks only how many bytes are needed.
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  if (type != nullptr) *type = value.type;
  if (size == nullptr) return ERROR_SUCCESS;
  auto needed = static_cast<DWORD>(value.data.size());
  if (data != nullptr) {
    // The type has been stored by now, and the needed size is reported, so the caller can retry
    // with a larger buffer.
    if (*size < needed) {
      *size = needed;
      return ERROR_MORE_DATA;
    }
    std::copy(value.data.begin(), value.data.end(), data);
  }
  *size = needed;
  return ERROR_SUCCESS;
}

// Hives keep no times, so callers get zero.
void ClearFileTime(PFILETIME time) {
  if (time != nullptr) *time = FILETIME{0, 0};
}

// Keys have no class; the answer is an empty text of length 0, with the terminator written only
// where there is room for it.
void AnswerNoClass(LPSTR lpClass, LPDWORD lpcchClass) {
  if (lpcchClass == nullptr) return;
  if (lpClass != nullptr && *lpcchClass > 0) lpClass[0] = '\0';
  *lpcchClass = 0;
}

// Runs body(registry, key) on the key behind hKey under the registry's lock.
template <class Body>
LONG WithKey(HKEY hKey, Body body) {
  Registry& registry = Registry::Instance();
  // Held until body returns, which keeps key.node valid throughout. The mutex isn't recursive, so
  // a body must not call another function that takes it.
  std::lock_guard lock(registry.mutex());
  ResolvedKey key;
  LONG result = registry.Resolve(hKey, key);
  if (result != ERROR_SUCCESS) return result;
  return body(registry, key);
}

// The same with the path of a subkey below it: body(registry, key, path).
template <class Body>
LONG WithSubkey(HKEY hKey, LPCSTR subKey, Body body) {
  return WithKey(hKey, [&](Registry& registry, ResolvedKey& key) -> LONG {
    RegistryPath relative;
    LONG result = SplitSubkey(subKey, relative);
    if (result != ERROR_SUCCESS) return result;
    RegistryPath path = Joined(key.path, relative);
    // The limit applies to the joined path, not just the subkey. It is the same one the hive
    // reader enforces, so a deeper key would make the saved file unreadable.
    if (path.size() > platform::kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
    return body(registry, key, path);
  });
}

}  // namespace

// The result is cleared before the key is resolved, so a failure leaves the caller with an empty
// handle rather than an old one. The unnamed parameters are ignored.
LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, const void*, PHKEY phkResult,
                        LPDWORD lpdwDisposition) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = HKEY();
  return WithSubkey(hKey, lpSubKey, [&](Registry& registry, ResolvedKey& parent, const RegistryPath& path) -> LONG {
    // Names already there keep their case; new ones take the caller's.
    bool created = parent.hive->Find(path) == nullptr;
    // The parent's handle is marked here and the new one through created below, so closing either
    // saves the new key. Under a predefined parent, the new handle is the only one marked.
    if (created) ApplyThrough(parent, RegistryChange{RegistryChange::Kind::CreateKey, path, {}});
    *phkResult = registry.AddHandle(parent.hive, path, created);
    if (lpdwDisposition != nullptr) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

// An empty subkey gives a second, independent handle to the same key. Opening changes nothing, so
// the handle starts unmarked.
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = HKEY();
  return WithSubkey(hKey, lpSubKey, [&](Registry& registry, ResolvedKey& parent, const RegistryPath& path) -> LONG {
    if (parent.hive->Find(path) == nullptr) return ERROR_FILE_NOT_FOUND;
    *phkResult = registry.AddHandle(parent.hive, path, false);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegCloseKey(HKEY hKey) {
  Registry& registry = Registry::Instance();
  std::lock_guard lock(registry.mutex());
  // Taken out of the table first, so the handle is gone even when the save below fails. Resolve
  // isn't used, which lets a handle be closed after its key was deleted.
  std::shared_ptr<platform::RegistryHandle> handle = registry.RemoveHandle(hKey);
  // Closing a predefined key succeeds but saves nothing.
  if (handle == nullptr) return Registry::IsPredefined(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  return handle->changed ? handle->hive->Flush() : ERROR_SUCCESS;
}

// Saves the whole hive, not just this key. As the key is resolved first, a handle to a deleted key
// gets ERROR_KEY_DELETED and no save.
LSTATUS RegFlushKey(HKEY hKey) {
  return WithKey(hKey, [](Registry&, ResolvedKey& key) { return key.hive->Flush(); });
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
  if (lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Registry&, ResolvedKey& key) -> LONG {
    // A null name means the value with the empty name, here as in setting and deleting.
    const RegistryValue* value = key.node->FindValue(lpValueName != nullptr ? lpValueName : "");
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    return AnswerValue(*value, lpType, lpData, lpcbData);
  });
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (lpData == nullptr && cbData != 0) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Registry&, ResolvedKey& key) -> LONG {
    // The bytes are stored as given: no terminating zero is added to text, and the length isn't
    // checked against the type.
    RegistryValue value{lpValueName != nullptr ? lpValueName : "", dwType, {}};
    if (cbData != 0) value.data.assign(lpData, lpData + cbData);
    ApplyThrough(key, RegistryChange{RegistryChange::Kind::SetValue, key.path, std::move(value)});
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return WithKey(hKey, [&](Registry&, ResolvedKey& key) -> LONG {
    const RegistryValue* value = key.node->FindValue(lpValueName != nullptr ? lpValueName : "");
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    // The change takes its own copy of the stored name, so it doesn't depend on the value that is
    // about to be removed.
    ApplyThrough(key, RegistryChange{RegistryChange::Kind::DeleteValue, key.path, {value->name, REG_NONE, {}}});
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  return WithSubkey(hKey, lpSubKey, [&](Registry&, ResolvedKey& key, const RegistryPath& path) -> LONG {
    // The joined path is empty only for a hive's root, which can't be deleted. With an empty
    // subkey on any other key, the key itself is the target.
    if (path.empty()) return ERROR_ACCESS_DENIED;
    RegistryNode* target = key.hive->Find(path);
    if (target == nullptr) return ERROR_FILE_NOT_FOUND;
    // Keys with subkeys are left to RegDeleteTreeA; values don't prevent deletion.
    if (!target->subkeys().empty()) return ERROR_ACCESS_DENIED;
    ApplyThrough(key, RegistryChange{RegistryChange::Kind::DeleteKey, path, {}});
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey) {
  return WithSubkey(hKey, lpSubKey, [&](Registry&, ResolvedKey& key, const RegistryPath& path) -> LONG {
    // Joining only appends, so equal lengths mean that no subkey was named. The handle's own key
    // then gets ClearKey instead of DeleteKey.
    if (path.size() == key.path.size()) {
      ApplyThrough(key, RegistryChange{RegistryChange::Kind::ClearKey, key.path, {}});
      return ERROR_SUCCESS;
    }
    if (key.hive->Find(path) == nullptr) return ERROR_FILE_NOT_FOUND;
    ApplyThrough(key, RegistryChange{RegistryChange::Kind::DeleteKey, path, {}});
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (lpName == nullptr || lpcchName == nullptr) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Registry&, ResolvedKey& key) -> LONG {
    const auto& subkeys = key.node->subkeys();
    // Indexes are positions at the time of the call. Deleting the subkey at 0 moves the next one
    // to 0, so a caller that then asks for 1 skips it.
    if (dwIndex >= subkeys.size()) return ERROR_NO_MORE_ITEMS;
    LONG result = CopyName(std::next(subkeys.begin(), dwIndex)->second->name(), lpName, lpcchName);
    if (result != ERROR_SUCCESS) return result;
    AnswerNoClass(lpClass, lpcchClass);
    ClearFileTime(lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpValueName == nullptr || lpcchValueName == nullptr || lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Registry&, ResolvedKey& key) -> LONG {
    const auto& values = key.node->values();
    if (dwIndex >= values.size()) return ERROR_NO_MORE_ITEMS;
    const RegistryValue& value = values[dwIndex];
    // On success the capacity now holds the name's length, even if the data below doesn't fit. A
    // retry must set it again: after "Count" it is 5, but 6 are needed.
    LONG result = CopyName(value.name, lpValueName, lpcchValueName);
    if (result != ERROR_SUCCESS) return result;
    return AnswerValue(value, lpType, lpData, lpcbData);
  });
}

LSTATUS RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime) {
  if (lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Registry&, ResolvedKey& key) -> LONG {
    // Name lengths leave out the terminating zero, so a buffer for enumeration needs one more: a
    // longest name of 8 takes 9 characters.
    DWORD maxSubkeyName = 0;
    for (const auto& [name, child] : key.node->subkeys()) {
      maxSubkeyName = std::max(maxSubkeyName, static_cast<DWORD>(child->name().size()));
    }
    DWORD maxValueName = 0;
    DWORD maxValueData = 0;
    for (const RegistryValue& value : key.node->values()) {
      maxValueName = std::max(maxValueName, static_cast<DWORD>(value.name.size()));
      // Counted in bytes as stored, including any terminating zeros the caller saved with the
      // data.
      maxValueData = std::max(maxValueData, static_cast<DWORD>(value.data.size()));
    }
    AnswerNoClass(lpClass, lpcchClass);
    if (lpcSubKeys != nullptr) *lpcSubKeys = static_cast<DWORD>(key.node->subkeys().size());
    if (lpcbMaxSubKeyLen != nullptr) *lpcbMaxSubKeyLen = maxSubkeyName;
    if (lpcbMaxClassLen != nullptr) *lpcbMaxClassLen = 0;
    if (lpcValues != nullptr) *lpcValues = static_cast<DWORD>(key.node->values().size());
    if (lpcbMaxValueNameLen != nullptr) *lpcbMaxValueNameLen = maxValueName;
    if (lpcbMaxValueLen != nullptr) *lpcbMaxValueLen = maxValueData;
    if (lpcbSecurityDescriptor != nullptr) *lpcbSecurityDescriptor = 0;
    ClearFileTime(lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}
