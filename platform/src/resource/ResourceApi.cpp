// FindResourceA and its kin over the compiled-in tables, and string loading.
#include <algorithm>
#include <cstring>

#include "platform/errors.h"
#include "platform/kernel.h"
#include "resource/ResourceDirectory.h"

using platform::ResourceDirectory;

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  const PlatformResource* resource = ResourceDirectory::Find(module, name, type);
  if (resource == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return ResourceDirectory::HandleOf(resource);
}

// The data is part of the module and never moves, so the loaded handle is
// the resource handle itself.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  PlatformResource found;
  return ResourceDirectory::FromHandle(resource, &found) ? HGLOBAL(resource.raw()) : nullptr;
}

LPVOID LockResource(HGLOBAL resource) {
  PlatformResource found;
  return ResourceDirectory::FromHandle(HRSRC(resource.raw()), &found) ? const_cast<BYTE*>(found.data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  PlatformResource found;
  return ResourceDirectory::FromHandle(resource, &found) ? static_cast<DWORD>(found.size) : 0;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  const PlatformResource* found =
      id <= 0xFFFF ? ResourceDirectory::Find(instance, MAKEINTRESOURCEA(static_cast<WORD>(id)), RT_STRING) : nullptr;
  if (found == nullptr) return 0;
  size_t copied = std::min<size_t>(found->size, static_cast<size_t>(size - 1));
  std::memcpy(buffer, found->data, copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}
