/*
 * Maps key handles to a hive, a path and the node found there. A predefined handle picks a hive of
 * the current folder, and other handles are looked up in the table. The folder is worked out from
 * the environment each time a predefined key is resolved, so a change there replaces the hives in
 * use. Apart from the exit handler, the code here doesn't take the mutex itself: callers must hold
 * it.
 */
#include "registry/Registry.h"

#include "platform/registry.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr uint32_t kFirstKeyHandle = 0x00100000u;
constexpr uint32_t kFirstPredefinedKey = 0x80000000u;
// Indexed by a handle's distance from kFirstPredefinedKey, so 0x80000001 selects user.hive. The
// order is therefore fixed, and hives_ needs a slot for each name.
constexpr const char* kHiveFileNames[] = {"classes.hive", "user.hive", "machine.hive"};

std::string RegistryFolder() {
  if (const char* moved = std::getenv("CORV_REGISTRY_DIR"); moved != nullptr && *moved != '\0') return moved;
  // A relative path is ignored, and the home folder is used instead.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
    return std::string(config) + "/corvane";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : "/tmp";
  }
  return std::string(home) + "/.config/corvane";
}

// A save that fails where nobody can hear it still has to be heard of.
void FlushReportingFailure(Hive& hive) {
  if (hive.Flush() != ERROR_SUCCESS) {
    std::fprintf(stderr, "corvane: registry hive %s could not be saved\n", hive.filePath().c_str());
  }
}

}  // namespace

Registry& Registry::Instance() {
  // Never destroyed: threads may still use the registry while the process
  // exits; the exit handler saves what is unsaved.
  static Registry* registry = [] {
    auto* created = new Registry();
    std::atexit([] {
      Registry& r = Registry::Instance();
      std::lock_guard lock(r.mutex());
      r.FlushAll();
    });
    return created;
  }();
  return *registry;
}

Registry::Registry() : handles_(kFirstKeyHandle) {}

std::shared_ptr<Hive> Registry::CurrentHive(size_t index) {
  std::string folder = RegistryFolder();
  if (folder != folder_) {
    for (std::shared_ptr<Hive>& hive : hives_) {
      if (hive == nullptr) continue;
      // A failure here doesn't lose the changes: the hive moves to earlierHives_, and FlushAll
      // tries it again.
      FlushReportingFailure(*hive);
      earlierHives_.push_back(std::move(hive));
      hive = nullptr;
    }
    folder_ = folder;
  }
  if (hives_[index] == nullptr) hives_[index] = std::make_shared<Hive>(folder_ + "/" + kHiveFileNames[index]);
  return hives_[index];
}

bool Registry::IsPredefined(HKEY key) {
  return key.raw() >= kFirstPredefinedKey && key.raw() < kFirstPredefinedKey + std::size(kHiveFileNames);
}

LONG Registry::Resolve(HKEY key, ResolvedKey& out) {
  uint32_t raw = key.raw();
  if (IsPredefined(key)) {
    out.hive = CurrentHive(raw - kFirstPredefinedKey);
    out.path.clear();
    out.handle = nullptr;
  } else {
    out.handle = handles_.FindAs<RegistryHandle>(raw);
    if (out.handle == nullptr) return ERROR_INVALID_HANDLE;
    out.hive = out.handle->hive;
    out.path = out.handle->path;
  }
  // Must come before Find, since re-reading can replace the tree and leave an older node pointer
  // dangling. For the same reason out.node mustn't be kept beyond the locked call.
  LONG result = out.hive->Refresh();
  if (result != ERROR_SUCCESS) return result;
  out.node = out.hive->Find(out.path);
  return out.node == nullptr ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

HKEY Registry::AddHandle(std::shared_ptr<Hive> hive, RegistryPath path, bool changed) {
  auto handle = std::make_shared<RegistryHandle>(std::move(hive), std::move(path));
  handle->changed = changed;
  return HKEY(handles_.Insert(std::move(handle)));
}

std::shared_ptr<RegistryHandle> Registry::RemoveHandle(HKEY key) {
  return std::dynamic_pointer_cast<RegistryHandle>(handles_.Remove(key.raw()));
}

void Registry::FlushAll() {
  // A slot stays null until its predefined key is first used.
  for (const std::shared_ptr<Hive>& hive : hives_) {
    if (hive != nullptr) FlushReportingFailure(*hive);
  }
  for (const std::shared_ptr<Hive>& hive : earlierHives_) FlushReportingFailure(*hive);
}

}  // namespace platform
