#include "registry/Hive.h"

#include "registry/HiveFormat.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr std::string_view kSavingInfix = ".saving-";
constexpr size_t kSavingUniqueLength = 6;  // the XXXXXX of mkostemp
constexpr mode_t kFileMode = 0600;

long long Nanoseconds(const timespec& time) { return time.tv_sec * 1000000000LL + time.tv_nsec; }

// Holds the hive's lock file locked for as long as it lives; every process
// reads and writes the hive only while holding it.
class HiveLock {
 public:
  explicit HiveLock(const std::string& lockPath)
      : fd_(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode)) {
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~HiveLock() {
    if (fd_ >= 0) close(fd_);
  }
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

bool ReadAll(int fd, std::string& text) {
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(buffer, static_cast<size_t>(got));
  }
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

Hive::Hive(std::string filePath) : filePath_(std::move(filePath)), lockPath_(filePath_ + ".lock") {}

Hive::FileIdentity Hive::CurrentIdentity() const {
  FileIdentity identity;
  identity.known = true;
  struct stat info {};
  if (stat(filePath_.c_str(), &info) != 0) return identity;
  identity.exists = true;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = info.st_size;
  identity.modifiedNs = Nanoseconds(info.st_mtim);
  identity.changedNs = Nanoseconds(info.st_ctim);
  return identity;
}

LONG Hive::Refresh() {
  FileIdentity now = CurrentIdentity();
  if (now == seen_) return ERROR_SUCCESS;
  if (!now.exists) {
    // Nothing to read, so nothing to lock for: the hive starts empty.
    ReplaceTree(RegistryNode());
    seen_ = now;
    return ERROR_SUCCESS;
  }
  // A hive in a folder this process may not write is still read, without
  // the lock: saves replace the file by renaming, so a read never sees half.
  HiveLock lock(lockPath_);
  return RefreshLocked();
}

LONG Hive::RefreshLocked() {
  if (CurrentIdentity() == seen_) return ERROR_SUCCESS;
  return Load();
}

LONG Hive::Load() {
  // Non-blocking, so that a named pipe in the hive's place cannot hold the open.
  int fd = open(filePath_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) return ERROR_CANTREAD;
    ReplaceTree(RegistryNode());
    seen_ = CurrentIdentity();
    return ERROR_SUCCESS;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // A folder or a device where the hive belongs is damage like any other.
    close(fd);
    MoveAsideDamaged("not a regular file");
    ReplaceTree(RegistryNode());
    seen_ = CurrentIdentity();
    return ERROR_SUCCESS;
  }
  std::string text;
  bool read = ReadAll(fd, text);
  close(fd);
  if (!read) return ERROR_CANTREAD;

  RegistryNode tree;
  std::string error;
  if (!HiveFormat::Read(text, tree, error)) {
    MoveAsideDamaged(error);
    ReplaceTree(RegistryNode());
    seen_ = CurrentIdentity();
    return ERROR_SUCCESS;
  }
  ReplaceTree(std::move(tree));
  seen_ = CurrentIdentity();
  return ERROR_SUCCESS;
}

void Hive::MoveAsideDamaged(const std::string& reason) {
  // Never overwrite an earlier damaged copy: it may be all that is left.
  std::string aside = filePath_ + ".damaged";
  for (int n = 2; access(aside.c_str(), F_OK) == 0; ++n) aside = filePath_ + ".damaged." + std::to_string(n);
  if (rename(filePath_.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr, "corvane: registry hive %s is damaged (%s); moved aside to %s\n", filePath_.c_str(),
                 reason.c_str(), aside.c_str());
  } else {
    std::fprintf(stderr, "corvane: registry hive %s is damaged (%s) and cannot be moved aside\n", filePath_.c_str(),
                 reason.c_str());
  }
}

void Hive::ReplaceTree(RegistryNode tree) {
  root_ = std::move(tree);
  for (const RegistryChange& change : pending_) ApplyRegistryChange(root_, change);
}

void Hive::Apply(RegistryChange change) {
  ApplyRegistryChange(root_, change);
  pending_.push_back(std::move(change));
}

LONG Hive::Flush() {
  if (pending_.empty()) return ERROR_SUCCESS;
  std::string folder = std::filesystem::path(filePath_).parent_path().string();
  std::error_code ignored;
  if (std::filesystem::create_directories(folder, ignored)) chmod(folder.c_str(), kFolderMode);
  HiveLock lock(lockPath_);
  if (!lock.held()) return ERROR_CANTWRITE;
  LONG result = RefreshLocked();
  if (result != ERROR_SUCCESS) return result;
  RemoveInterruptedSaves();
  result = WriteFile(HiveFormat::Write(root_));
  if (result != ERROR_SUCCESS) return result;
  pending_.clear();
  seen_ = CurrentIdentity();
  return ERROR_SUCCESS;
}

void Hive::RemoveInterruptedSaves() const {
  // Only a save in progress holds such a file, and saves run under the lock
  // this process holds now: whatever is found was left by a crash.
  std::filesystem::path hive(filePath_);
  std::string prefix = hive.filename().string() + std::string(kSavingInfix);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(hive.parent_path(), error)) {
    std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + kSavingUniqueLength && name.starts_with(prefix)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

LONG Hive::WriteFile(const std::string& text) {
  std::string temporary = filePath_ + std::string(kSavingInfix) + std::string(kSavingUniqueLength, 'X');
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return ERROR_CANTWRITE;
  bool written = WriteAll(fd, text) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), filePath_.c_str()) != 0) {
    unlink(temporary.c_str());
    return ERROR_CANTWRITE;
  }
  SyncFolder(std::filesystem::path(filePath_).parent_path().string());
  return ERROR_SUCCESS;
}

}  // namespace platform
