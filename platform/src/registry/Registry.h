// The process's registry: the hives of the current registry folder and the
// table of open keys. Every entry point holds mutex() while it works.
#pragma once

#include "core/HandleTable.h"
#include "registry/Hive.h"

#include <array>
#include <memory>
#include <mutex>

namespace platform {

// An open key names its key by path, so it keeps working when the hive is
// re-read, and finds its key gone when it was deleted.
class RegistryHandle : public PlatformObject {
 public:
  RegistryHandle(std::shared_ptr<Hive> hive, RegistryPath path) : hive(std::move(hive)), path(std::move(path)) {}

  std::shared_ptr<Hive> hive;
  RegistryPath path;
  bool changed = false;  // closing it saves the hive
};

struct ResolvedKey {
  std::shared_ptr<Hive> hive;
  RegistryPath path;
  std::shared_ptr<RegistryHandle> handle;  // null for a predefined key
  RegistryNode* node = nullptr;
};

class Registry {
 public:
  static Registry& Instance();
  static bool IsPredefined(HKEY key);

  std::mutex& mutex() { return mutex_; }

  // Finds the key behind a handle with the hive up to date.
  LONG Resolve(HKEY key, ResolvedKey& out);
  HKEY AddHandle(std::shared_ptr<Hive> hive, RegistryPath path, bool changed);
  std::shared_ptr<RegistryHandle> RemoveHandle(HKEY key);
  void FlushAll();

 private:
  Registry();
  std::shared_ptr<Hive> CurrentHive(size_t index);

  std::mutex mutex_;
  HandleTable handles_;
  std::string folder_;
  std::array<std::shared_ptr<Hive>, 3> hives_;
  // Hives of a folder no longer current (a test moved CORV_REGISTRY_DIR),
  // kept so that keys still open in them save to where they came from.
  std::vector<std::shared_ptr<Hive>> earlierHives_;
};

}  // namespace platform
