/*
 * Saves through a temporary file in the target's own folder, because rename cannot cross file
 * systems. Open starts a save, the caller writes through Descriptor, and Commit puts the result in
 * place. Abandon, run by Open and by the destructor, drops whatever was not committed; an empty
 * temporary_ means there is no file to remove.
 */
#include "kernel/ReplacingFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0644;

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Open(const std::string& target) {
  Abandon();
  target_ = target;
  temporary_ = FolderOf(target) + "/.corv-save-XXXXXX";
  // mkostemp replaces the Xs inside temporary_ with the name it chose, which Commit and Abandon
  // need later.
  file_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (file_ < 0) temporary_.clear();
  return file_ >= 0;
}

bool ReplacingFile::Commit() {
  if (file_ < 0) return false;
  struct stat existing {};
  mode_t mode = stat(target_.c_str(), &existing) == 0 ? existing.st_mode & kPermissionBits : kNewFileMode;
  // The data is flushed before the rename; otherwise a crash could leave the target's name on an
  // incomplete file.
  bool written = fchmod(file_, mode) == 0 && fsync(file_) == 0;
  // close stands first, so it runs even when an earlier step failed.
  written = close(file_) == 0 && written;
  file_ = -1;
  if (!written || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    unlink(temporary_.c_str());
    temporary_.clear();
    return false;
  }
  temporary_.clear();
  // Syncing the folder makes the rename itself last through a crash. The target is already
  // replaced by now, so a failure here does not change the answer.
  int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

void ReplacingFile::Abandon() {
  if (file_ >= 0) close(file_);
  file_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace platform
