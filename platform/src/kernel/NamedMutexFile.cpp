#include "kernel/NamedMutexFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kernel/RuntimeFolder.h"

namespace platform {

namespace {
constexpr off_t kGuardByte = 0;
constexpr off_t kPresenceByte = 1;
constexpr off_t kOwnerByte = 2;
constexpr char kHeld = '1';
constexpr char kReleased = '0';

bool LockRange(int fd, off_t start, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = 1;
  int result;
  do {
    result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool RangeTakenByOther(int fd, off_t start) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Names may hold any character (a backslash is common); anything outside a
// safe set is written as %XX so every name is one file of the folder.
std::string FileNameOf(const std::string& name) {
  std::string file = "mutex-";
  for (unsigned char c : name) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                c == '-';
    if (safe) {
      file += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      file += escaped;
    }
  }
  return file + ".lock";
}
}  // namespace

std::unique_ptr<NamedMutexFile> NamedMutexFile::Open(const std::string& name, bool* alreadyExists) {
  std::string folder = PerUserRuntimeFolder();
  if (folder.empty()) return nullptr;
  std::string path = folder + "/" + FileNameOf(name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  std::unique_ptr<NamedMutexFile> file(new NamedMutexFile(fd));
  // The guard makes "does anyone else have it open" and "I have it open" one
  // step, so two processes opening at once never both see a new mutex.
  if (!LockRange(fd, kGuardByte, F_WRLCK, true)) return nullptr;
  *alreadyExists = RangeTakenByOther(fd, kPresenceByte);
  // A mutex nobody has open is new, whatever a dead owner left in the file.
  if (!*alreadyExists && pwrite(fd, &kReleased, 1, 0) != 1) {
    int savedErrno = errno;
    LockRange(fd, kGuardByte, F_UNLCK, false);
    errno = savedErrno;
    return nullptr;
  }
  bool present = LockRange(fd, kPresenceByte, F_RDLCK, false);
  int savedErrno = errno;
  LockRange(fd, kGuardByte, F_UNLCK, false);
  if (!present) {
    errno = savedErrno;
    return nullptr;
  }
  return file;
}

NamedMutexFile::~NamedMutexFile() { close(fd_); }

bool NamedMutexFile::TryLock(bool* abandoned) {
  if (!LockRange(fd_, kOwnerByte, F_WRLCK, false)) return false;
  char state = kReleased;
  *abandoned = pread(fd_, &state, 1, 0) == 1 && state == kHeld;
  if (pwrite(fd_, &kHeld, 1, 0) != 1) {
    // Without the mark a later owner could not tell that this one died.
    LockRange(fd_, kOwnerByte, F_UNLCK, false);
    return false;
  }
  return true;
}

void NamedMutexFile::Unlock(bool clean) {
  // A release that cannot be recorded leaves the mark set: the next owner
  // then hears "abandoned", the safe reading.
  if (clean) {
    ssize_t written = pwrite(fd_, &kReleased, 1, 0);
    static_cast<void>(written);
  }
  LockRange(fd_, kOwnerByte, F_UNLCK, false);
}

}  // namespace platform
