// The list of file renames pending until restart, set aside while the
// installer runs and merged back afterwards. Only the registry effect
// exists here: no Linux component performs these renames.
#include <vector>

#include "tools/hmis/SetupExports.h"

namespace {

constexpr const char* kSessionManagerKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const char* kPendingValue = "PendingFileRenameOperations";
constexpr const char* kPostponedValue = "PostponedFileRenameOperations";
constexpr DWORD kListCapacity = 65536;

struct RenameList {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

bool ReadList(HKEY key, const char* name, RenameList& out) {
  out.bytes.resize(kListCapacity);
  DWORD size = kListCapacity;
  if (RegQueryValueExA(key, name, nullptr, &out.type, out.bytes.data(), &size) != ERROR_SUCCESS) return false;
  out.bytes.resize(size);
  return true;
}

bool HasListTerminator(const std::vector<BYTE>& list) {
  size_t size = list.size();
  return (size == 1 && list[0] == 0) || (size >= 2 && list[size - 1] == 0 && list[size - 2] == 0);
}

}  // namespace

extern "C" int HMSetup_BackupPendingFileRename() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  RenameList pending;
  bool done = ReadList(key, kPendingValue, pending) &&
              RegSetValueExA(key, kPostponedValue, 0, pending.type, pending.bytes.data(),
                             static_cast<DWORD>(pending.bytes.size())) == ERROR_SUCCESS &&
              RegDeleteValueA(key, kPendingValue) == ERROR_SUCCESS;
  RegCloseKey(key);
  return done ? 1 : 0;
}

extern "C" int HMSetup_RestorePendingFileRename() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  RenameList postponed;
  if (!ReadList(key, kPostponedValue, postponed)) {
    RegCloseKey(key);
    return 0;
  }
  RenameList pending;
  std::vector<BYTE> merged = postponed.bytes;
  if (ReadList(key, kPendingValue, pending)) {
    // One list of both: the first list's final terminator (the zero after
    // its last entry's own zero) goes, when it has one, so the second list's
    // entries follow its last entry.
    if (HasListTerminator(merged)) merged.pop_back();
    merged.insert(merged.end(), pending.bytes.begin(), pending.bytes.end());
  }
  if (RegSetValueExA(key, kPendingValue, 0, postponed.type, merged.data(), static_cast<DWORD>(merged.size())) ==
      ERROR_SUCCESS) {
    RegDeleteValueA(key, kPostponedValue);
  }
  RegCloseKey(key);
  return 1;
}
