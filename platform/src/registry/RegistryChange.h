// A change made to a hive since it was last saved. Saving replays the
// changes not yet saved onto what another process may have written since,
// so two processes that change different keys both keep their changes.
#pragma once

#include "registry/RegistryNode.h"

namespace platform {

struct RegistryChange {
  enum class Kind { CreateKey, SetValue, DeleteValue, DeleteKey, ClearKey };
  Kind kind = Kind::CreateKey;
  RegistryPath path;
  RegistryValue value;  // SetValue: the value; DeleteValue: its name
};

// Applies a change to a tree; a change to a key that is no longer there
// (deleted by another process) is dropped, except creation.
void ApplyRegistryChange(RegistryNode& root, const RegistryChange& change);

RegistryNode* FindRegistryNode(RegistryNode& root, const RegistryPath& path);

}  // namespace platform
