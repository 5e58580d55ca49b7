/*
 * Scans the resource table a module exports and turns table records into numeric handles and back.
 * Find asks ModuleRegistry for the exported table function, checks the table's version and returns
 * a pointer into the table itself. HandleOf numbers such a record on first sight, and FromHandle
 * turns the number back into a stored copy. Both handle methods share one process-wide store
 * behind one mutex; Find never touches it.
 */
#include "resource/ResourceDirectory.h"

#include <strings.h>

#include <map>
#include <mutex>
#include <vector>

#include "kernel/ModuleRegistry.h"
#include "platform/errors.h"
#include "platform/kernel.h"

namespace platform {

namespace {
constexpr uint32_t kFirstResourceHandle = 0x00300000;
constexpr uint32_t kResourceHandleStep = 4;

struct Handles {
  std::mutex lock;
  std::map<const PlatformResource*, uint32_t> byResource;
  std::vector<PlatformResource> byIndex;
};

Handles& AllHandles() {
  static Handles* handles = new Handles;
  return *handles;
}

// A name is either a small number (MAKEINTRESOURCE) or text; "#123" is the
// text form of the number 123.
bool Matches(LPCSTR wanted, WORD id, const char* name) {
  if (IS_INTRESOURCE(wanted)) return name == nullptr && id == static_cast<WORD>(reinterpret_cast<uintptr_t>(wanted));
  // Text without digits parses to 0, so the id != 0 test keeps "#abc" from matching a record
  // numbered 0.
  if (wanted[0] == '#') return name == nullptr && id != 0 && std::strtoul(wanted + 1, nullptr, 10) == id;
  return name != nullptr && strcasecmp(wanted, name) == 0;
}
}  // namespace

const PlatformResource* ResourceDirectory::Find(HMODULE module, LPCSTR name, LPCSTR type) {
  if (name == nullptr || type == nullptr) return nullptr;
  HMODULE owner = module ? module : ModuleRegistry::Program();
  auto resources = reinterpret_cast<PlatformResourcesProc>(ModuleRegistry::Symbol(owner, PLATFORM_RESOURCE_TABLE_SYMBOL));
  const PlatformResourceTable* table = resources != nullptr ? resources() : nullptr;
  if (table == nullptr || table->version != PLATFORM_RESOURCE_TABLE_VERSION) return nullptr;
  for (DWORD i = 0; i < table->count; ++i) {
    const PlatformResource& resource = table->resources[i];
    if (Matches(type, resource.typeId, resource.typeName) && Matches(name, resource.id, resource.name)) return &resource;
  }
  return nullptr;
}

HRSRC ResourceDirectory::HandleOf(const PlatformResource* resource) {
  Handles& handles = AllHandles();
  std::lock_guard lock(handles.lock);
  auto [found, added] = handles.byResource.try_emplace(resource, 0);
  if (added) {
    // The handle encodes the record's index, so it is computed before the push and entries must
    // never be removed or reordered. The third resource gets 0x00300000 + 2 * 4 = 0x00300008.
    found->second = kFirstResourceHandle + static_cast<uint32_t>(handles.byIndex.size()) * kResourceHandleStep;
    handles.byIndex.push_back(*resource);
  }
  return HRSRC(found->second);
}

bool ResourceDirectory::FromHandle(HRSRC handle, PlatformResource* resource) {
  Handles& handles = AllHandles();
  std::lock_guard lock(handles.lock);
  uint32_t value = handle.raw();
  // A null handle fails the lower bound, and 0x00300006 fails because it leaves a remainder of 2.
  if (value < kFirstResourceHandle || (value - kFirstResourceHandle) % kResourceHandleStep != 0) return false;
  size_t index = (value - kFirstResourceHandle) / kResourceHandleStep;
  if (index >= handles.byIndex.size()) return false;
  *resource = handles.byIndex[index];
  return true;
}

}  // namespace platform
