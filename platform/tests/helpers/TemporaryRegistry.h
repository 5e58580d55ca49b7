// Points the registry at a fresh folder for the life of a test, so no test
// sees another's keys or the user's own registry.
#pragma once

#include "platform/registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class TemporaryRegistry {
 public:
  TemporaryRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-registry-XXXXXX").string();
    // Without its own folder a test would write into the user's registry.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("corv-registry temporary folder");
      std::abort();
    }
    folder_ = pattern;
    setenv("CORV_REGISTRY_DIR", folder_.c_str(), 1);
  }
  ~TemporaryRegistry() {
    // Save what the test left unsaved now, into the folder about to go, so it
    // is not saved later into a folder made again for it.
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) RegFlushKey(root);
    unsetenv("CORV_REGISTRY_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;

  const std::string& folder() const { return folder_; }
  std::string HivePath(const char* name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};
