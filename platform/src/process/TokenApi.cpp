/*
 * Keeps privilege attributes in token objects and reports them back; they decide no access in this
 * code. A caller opens a token, looks up a privilege's id by name, and passes that id to
 * AdjustTokenPrivileges, which stores the new attributes and can return the old ones.
 */
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "kernel/KernelHandles.h"
#include "platform/security.h"

using platform::KernelHandles;

namespace {

// A pseudo handle: a fixed value with no entry made in KernelHandles, and the only process
// OpenProcessToken accepts.
constexpr HANDLE kCurrentProcess{0xFFFFFFFFu};

struct KnownPrivilege {
  const char* name;
  DWORD id;
};
// The documented locally unique ids of the two privileges.
constexpr KnownPrivilege kPrivileges[] = {{SE_BACKUP_NAME, 17}, {SE_RESTORE_NAME, 18}};

class TokenObject : public platform::PlatformObject {
 public:
  // Guards attributes, as several threads may use one token handle.
  std::mutex lock;
  std::map<DWORD, DWORD> attributes;  // by privilege id
};

}  // namespace

HANDLE GetCurrentProcess() { return kCurrentProcess; }

// Each call makes a new token with no attributes set, so changes made through one token do not
// show in another. The access mask is ignored.
BOOL OpenProcessToken(HANDLE process, DWORD, HANDLE* token) {
  if (token == nullptr || process != kCurrentProcess) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *token = KernelHandles::Insert(std::make_shared<TokenObject>());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, LUID* luid) {
  // Only the local system can be asked, so a system name is refused.
  if (name == nullptr || luid == nullptr || systemName != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (const KnownPrivilege& privilege : kPrivileges) {
    // The comparison is exact, including case.
    if (std::strcmp(privilege.name, name) == 0) {
      *luid = LUID{privilege.id, 0};
      SetLastError(ERROR_SUCCESS);
      return TRUE;
    }
  }
  SetLastError(ERROR_NO_SUCH_PRIVILEGE);
  return FALSE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength) {
  auto object = KernelHandles::Lookup<TokenObject>(token);
  if (object == nullptr) return FALSE;
  if (!disableAll && newState == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(object->lock);
  // With disableAll, newState is not read and may be null.
  DWORD count = disableAll ? 0 : newState->PrivilegeCount;
  // The record holds one entry; more would need a caller-made larger block,
  // which nothing here asks for.
  if (count > 1 || (previousState != nullptr && bufferLength < sizeof(TOKEN_PRIVILEGES))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Filled before the change below, so that passing it back as newState restores the old
  // attributes.
  if (previousState != nullptr) {
    previousState->PrivilegeCount = count;
    if (count == 1) {
      DWORD id = newState->Privileges[0].Luid.LowPart;
      // A privilege never set in this token reads as 0, because the map adds a zero entry on
      // lookup.
      previousState->Privileges[0] = LUID_AND_ATTRIBUTES{newState->Privileges[0].Luid, object->attributes[id]};
    }
  }
  if (returnLength != nullptr) *returnLength = sizeof(TOKEN_PRIVILEGES);
  if (disableAll) {
    // Dropping the entries makes each privilege read as 0 again.
    object->attributes.clear();
  } else if (count == 1) {
    object->attributes[newState->Privileges[0].Luid.LowPart] = newState->Privileges[0].Attributes;
  }
  // Callers of this API check the last error even after TRUE, so a stale one must not remain.
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
