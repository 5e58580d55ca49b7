#include "kernel/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {
constexpr const char* kPrefix = "corvane-tmp-";
constexpr const char* kLockName = ".lock";
// The lock file is locked under this name first and then renamed, so no
// other process ever sees it unlocked.
constexpr const char* kLockMakingName = ".lock-new";

std::string ParentFolder() {
  const char* configured = std::getenv("TMPDIR");
  return configured != nullptr && configured[0] == '/' ? configured : "/tmp";
}

bool LockFile(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether the folder belongs to this user and its owner process is gone.
bool IsStale(const std::string& folder) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
  std::string lock = folder + "/" + kLockName;
  int fd = open(lock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  // A folder without its lock file is one a process is still making.
  if (fd < 0) return false;
  bool stale = LockFile(fd);
  close(fd);
  return stale;
}

struct Folder {
  std::string path;
  int lockFd = -1;  // kept open: its lock tells others the folder is alive
  pid_t owner = 0;
};

// By parent folder; guarded by MadeLock().
std::map<std::string, Folder>& Made() {
  static auto* folders = new std::map<std::string, Folder>;
  return *folders;
}

std::mutex& MadeLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

void RemoveAtExit() {
  std::lock_guard lock(MadeLock());
  for (const auto& [parent, folder] : Made()) {
    // A forked child that exits must not take its parent's folders with it.
    if (folder.path.empty() || folder.owner != getpid()) continue;
    std::error_code ignored;
    std::filesystem::remove_all(folder.path, ignored);
  }
}

Folder MakeFolder(const std::string& parent) {
  Folder folder;
  TempFolder::RemoveStale(parent);
  std::string pattern = parent + "/" + kPrefix + std::to_string(getpid()) + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return folder;
  std::string making = pattern + "/" + kLockMakingName;
  std::string lock = pattern + "/" + kLockName;
  int fd = open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 || !LockFile(fd) || rename(making.c_str(), lock.c_str()) != 0) {
    int error = errno;
    if (fd >= 0) close(fd);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    errno = error;
    return folder;
  }
  folder.path = pattern + "/";
  folder.lockFd = fd;
  folder.owner = getpid();
  return folder;
}
}  // namespace

const std::string& TempFolder::Path() { return PathIn(ParentFolder()); }

const std::string& TempFolder::PathIn(const std::string& parent) {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(RemoveAtExit); });
  std::string key = parent;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  std::lock_guard lock(MadeLock());
  auto found = Made().find(key);
  // A folder that could not be made is tried again next time.
  if (found == Made().end() || found->second.path.empty()) {
    found = Made().insert_or_assign(key, MakeFolder(key)).first;
  }
  return found->second.path;
}

void TempFolder::RemoveStale(const std::string& parent) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(parent.c_str()), closedir);
  if (dir == nullptr) return;
  std::string prefix = kPrefix;
  while (const dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string folder = parent + "/" + name;
    if (!IsStale(folder)) continue;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

}  // namespace platform
