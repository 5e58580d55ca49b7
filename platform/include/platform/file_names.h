// Names of files and modules.
#pragma once

#include "platform/types.h"

// Linux has no short names: the path itself when it exists, else 0 with
// ERROR_FILE_NOT_FOUND. The answer is the length without the terminator, or
// the size needed with it when the buffer is too small.
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD size);

// The layer's own: the file LoadLibraryA would load for a module name (its
// real path), found without loading anything. 0 with ERROR_MOD_NOT_FOUND
// when there is no such file; the size needed with its terminator when the
// buffer is too small.
DWORD PlatformModulePath(LPCSTR moduleName, LPSTR buffer, DWORD size);
