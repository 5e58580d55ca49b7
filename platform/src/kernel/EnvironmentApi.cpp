/*
 * Looks up an environment variable, treating a null name like a missing one, and leaves the copy
 * and its return value to CopyStringOut.
 */
#include <cstdlib>

#include "kernel/StringOut.h"
#include "platform/kernel.h"

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  const char* value = name != nullptr ? std::getenv(name) : nullptr;
  if (value == nullptr) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return platform::CopyStringOut(value, buffer, size);
}
