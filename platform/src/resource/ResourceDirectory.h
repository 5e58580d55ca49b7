// Finds a module's compiled-in resources through the table its resource
// source exports, and hands out the HRSRC handles that stand for them.
#pragma once

#include "platform/resource_table.h"
#include "platform/resources.h"

namespace platform {

class ResourceDirectory {
 public:
  // Null when the module, its table or the resource is missing. A null
  // module is the program; names and types compare without case.
  static const PlatformResource* Find(HMODULE module, LPCSTR name, LPCSTR type);
  // The same resource always gets the same handle. The handle keeps a copy
  // of the record, so a handle that outlived its module is still safe to ask.
  static HRSRC HandleOf(const PlatformResource* resource);
  static bool FromHandle(HRSRC handle, PlatformResource* resource);
};

}  // namespace platform
