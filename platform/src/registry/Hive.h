// One hive: its tree in memory, the changes not saved yet, and the file it
// shares with other processes. The caller serialises all calls.
#pragma once

#include "platform/errors.h"
#include "registry/RegistryChange.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class Hive {
 public:
  explicit Hive(std::string filePath);

  const std::string& filePath() const { return filePath_; }

  // Re-reads the file when another process replaced it since this one last
  // read or wrote it; unsaved changes are replayed on top.
  LONG Refresh();
  // Writes the hive when it has unsaved changes: to a temporary file in the
  // same folder, synced, renamed over the old one, all under the hive's lock.
  LONG Flush();

  RegistryNode* Find(const RegistryPath& path) { return FindRegistryNode(root_, path); }
  void Apply(RegistryChange change);
  bool HasUnsavedChanges() const { return !pending_.empty(); }

 private:
  struct FileIdentity {
    bool known = false;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
  };

  FileIdentity CurrentIdentity() const;
  LONG RefreshLocked();
  LONG Load();
  void MoveAsideDamaged(const std::string& reason);
  void ReplaceTree(RegistryNode tree);
  void RemoveInterruptedSaves() const;
  LONG WriteFile(const std::string& text);

  std::string filePath_;
  std::string lockPath_;
  RegistryNode root_;
  std::vector<RegistryChange> pending_;
  FileIdentity seen_;
};

}  // namespace platform
