// Process tokens and privileges. The layer has no privileges to grant or
// withhold: the calls succeed for the backup and restore privileges, hand
// back the previous state and leave ERROR_SUCCESS.
#pragma once

#include "platform/types.h"

constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
constexpr DWORD TOKEN_QUERY = 0x0008;
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
constexpr const char* SE_BACKUP_NAME = "SeBackupPrivilege";
constexpr const char* SE_RESTORE_NAME = "SeRestorePrivilege";

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};
struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
};
struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
};
static_assert(sizeof(LUID) == 8 && sizeof(TOKEN_PRIVILEGES) == 16);

HANDLE GetCurrentProcess();
// The token is a kernel handle, closed with CloseHandle.
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token);
// Known for "SeBackupPrivilege" and "SeRestorePrivilege" (the system name
// must be null); ERROR_NO_SUCH_PRIVILEGE for any other.
BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, LUID* luid);
// Records the attributes asked for and answers the previous ones in
// previousState when given.
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength);
