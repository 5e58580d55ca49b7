/*
 * Saves a registry key's subtree to a new file and restores one from such a file. Saving turns the
 * live tree into text under the registry lock and writes it once the lock is released, so disk
 * time does not hold up other users of the lock. Restoring first parses the file into a detached
 * tree, then takes the lock, resolves the key, empties it, replays the tree as hive changes and
 * flushes the hive.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/registry_backup.h"
#include "registry/HiveFormat.h"
#include "registry/Registry.h"

using platform::HiveFormat;
using platform::Registry;
using platform::RegistryChange;
using platform::RegistryNode;
using platform::RegistryPath;
using platform::ResolvedKey;

namespace {

// A saved subtree larger than this is not one the layer wrote.
constexpr std::streamsize kMaxBackupBytes = 64 << 20;

LONG WriteNewFile(const char* path, const std::string& text) {
  // O_EXCL turns an existing file into an error instead of overwriting it, so the unlink after a
  // failed write does not cost an earlier backup.
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? ERROR_ALREADY_EXISTS : errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    // A signal may interrupt the write before anything is written; the same bytes are then tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  bool whole = written == text.size() && fsync(fd) == 0;
  close(fd);
  if (!whole) {
    unlink(path);
    return ERROR_WRITE_FAULT;
  }
  return ERROR_SUCCESS;
}

// A leaf gives 0; a key with a child and a grandchild below it gives 2.
size_t DepthBelow(const RegistryNode& node) {
  size_t deepest = 0;
  for (const auto& [name, child] : node.subkeys()) deepest = std::max(deepest, 1 + DepthBelow(*child));
  return deepest;
}

void Replay(const RegistryNode& node, const RegistryPath& path, ResolvedKey& key) {
  for (const auto& value : node.values()) key.hive->Apply(RegistryChange{RegistryChange::Kind::SetValue, path, value});
  for (const auto& [name, child] : node.subkeys()) {
    RegistryPath childPath = path;
    childPath.push_back(child->name());
    // The key has to exist before the recursion sets its values, as ApplyRegistryChange drops a
    // SetValue whose path is not found.
    key.hive->Apply(RegistryChange{RegistryChange::Kind::CreateKey, childPath, {}});
    Replay(*child, childPath, key);
  }
}

}  // namespace

LSTATUS RegSaveKeyA(HKEY hKey, LPCSTR file, const void*) {
  if (file == nullptr || file[0] == '\0') return ERROR_INVALID_PARAMETER;
  std::string text;
  {
    Registry& registry = Registry::Instance();
    std::lock_guard lock(registry.mutex());
    ResolvedKey key;
    LONG result = registry.Resolve(hKey, key);
    if (result != ERROR_SUCCESS) return result;
    text = HiveFormat::Write(*key.node);
  }
  return WriteNewFile(file, text);
}

LSTATUS RegRestoreKeyA(HKEY hKey, LPCSTR file, DWORD flags) {
  if (file == nullptr || flags != 0) return ERROR_INVALID_PARAMETER;
  std::ifstream in(file, std::ios::binary);
  if (!in) return ERROR_FILE_NOT_FOUND;
  std::string text;
  text.resize(static_cast<size_t>(kMaxBackupBytes) + 1);
  // Asks for one byte over the limit, so a file of exactly 67,108,864 bytes passes and a longer
  // one is told apart.
  in.read(text.data(), kMaxBackupBytes + 1);
  if (in.gcount() > kMaxBackupBytes) return ERROR_REGISTRY_CORRUPT;
  text.resize(static_cast<size_t>(in.gcount()));
  RegistryNode tree;
  std::string error;
  if (!HiveFormat::Read(text, tree, error)) return ERROR_REGISTRY_CORRUPT;

  Registry& registry = Registry::Instance();
  std::lock_guard lock(registry.mutex());
  ResolvedKey key;
  LONG result = registry.Resolve(hKey, key);
  if (result != ERROR_SUCCESS) return result;
  // Checked before ClearKey, so a refused file leaves the key as it was. For a key 510 levels down
  // and a file with three levels below its root, 513 exceeds 512.
  if (key.path.size() + DepthBelow(tree) > platform::kMaxKeyDepth) return ERROR_REGISTRY_CORRUPT;
  key.hive->Apply(RegistryChange{RegistryChange::Kind::ClearKey, key.path, {}});
  Replay(tree, key.path, key);
  return key.hive->Flush();
}
