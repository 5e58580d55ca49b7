/*
 * Chooses the per-user folder from the environment or the user id, creates it when missing, and
 * runs the same check on it whether it is new or was already there.
 */
#include "kernel/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {
bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  // lstat does not follow symbolic links, so a link at this path fails the directory test even
  // when it leads to a folder.
  if (lstat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
    errno = EACCES;
    return false;
  }
  return true;
}
}  // namespace

std::string PerUserRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative XDG_RUNTIME_DIR is treated as if it were not set.
  std::string folder = runtime != nullptr && runtime[0] == '/' ? std::string(runtime) + "/corvane"
                                                               : "/tmp/corvane-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(folder) ? folder : std::string();
}

}  // namespace platform
