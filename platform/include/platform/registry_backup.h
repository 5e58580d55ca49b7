// Saving a key's subtree to a file and restoring it, in the hive text format.
#pragma once

#include "platform/registry.h"

// Accepted by RegCreateKeyExA; access is not enforced, so it changes nothing.
constexpr DWORD REG_OPTION_BACKUP_RESTORE = 0x00000004;

// Writes the key and everything below it into a new file, created
// exclusively and flushed; an existing file fails with ERROR_ALREADY_EXISTS.
LSTATUS RegSaveKeyA(HKEY key, LPCSTR file, const void* securityAttributes);
// With flags 0, replaces the key's values and subkeys with the file's. A
// damaged file answers ERROR_REGISTRY_CORRUPT and leaves the key unchanged.
LSTATUS RegRestoreKeyA(HKEY key, LPCSTR file, DWORD flags);
