/*
 * Answers questions about the current directory, full paths and disk space from POSIX calls. The
 * path calls build a whole string first and hand it to CopyStringOut, which settles the return
 * value. FullPath works on text alone: it neither checks that the path exists nor follows symbolic
 * links. Both disk calls get their numbers from statvfs through FileSystemOf, which sets the last
 * error when that fails.
 */
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/ErrnoMapping.h"
#include "kernel/FullPath.h"
#include "kernel/StringOut.h"
#include "platform/kernel.h"

namespace {
constexpr uint64_t kSectorSize = 512;

// getcwd reports ERANGE when the buffer is too small, so the size doubles from 256 to 512, 1024
// and on until the path fits. Other errors end the loop.
bool CurrentDirectory(std::string* path) {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  *path = buffer.data();
  return true;
}

// A null path asks about the file system of the current directory.
bool FileSystemOf(LPCSTR path, struct statvfs* info) {
  if (statvfs(path != nullptr ? path : ".", info) == 0) return true;
  platform::SetLastErrorForPath(path != nullptr ? path : ".");
  return false;
}

// A larger count becomes 0xFFFFFFFF; a bare cast would wrap, turning 0x100000001 into 1.
DWORD ClampToDword(uint64_t value) { return static_cast<DWORD>(std::min<uint64_t>(value, 0xFFFFFFFFu)); }
}  // namespace

namespace platform {

// With current "/x/y", the name "../b/./c/" joins to "/x/y/../b/./c/", leaves the parts x, b and
// c, and gives "/x/b/c/".
std::string FullPath(const std::string& name, const std::string& current) {
  std::string joined = name.empty() || name[0] != '/' ? current + "/" + name : name;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    std::string part = joined.substr(start, slash - start);
    if (part == "..") {
      // A ".." at the root has nothing to remove and stays at the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  bool endsWithSlash = !joined.empty() && joined.back() == '/';
  // With no parts left the answer is the root itself; otherwise a slash at the end of the input is
  // kept.
  if (full.empty() || endsWithSlash) full += "/";
  return full;
}

}  // namespace platform

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  std::string current;
  if (!CurrentDirectory(&current)) {
    platform::SetLastErrorFromErrno();
    return 0;
  }
  return platform::CopyStringOut(current, buffer, bufferLength);
}

DWORD GetFullPathNameA(LPCSTR name, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (name == nullptr || name[0] == '\0') {
    SetLastError(name == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_NAME);
    return 0;
  }
  std::string current;
  // An absolute name does not depend on the current directory, so a failing getcwd cannot spoil
  // it.
  if (name[0] != '/' && !CurrentDirectory(&current)) {
    platform::SetLastErrorFromErrno();
    return 0;
  }
  std::string full = platform::FullPath(name, current);
  DWORD answer = platform::CopyStringOut(full, buffer, bufferLength);
  if (filePart != nullptr && answer < bufferLength) {
    // The file part is what follows the last slash: "/a/b.txt" points at "b.txt", while "/a/" has
    // none and gives null.
    size_t slash = full.find_last_of('/');
    *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
  }
  return answer;
}

BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters) {
  struct statvfs info {};
  if (!FileSystemOf(root, &info)) return FALSE;
  // statvfs counts blocks in units of f_frsize; f_bsize stands in when that is zero.
  uint64_t cluster = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  // A 4096-byte cluster is told as 8 sectors of 512. A size that 512 does not divide becomes one
  // sector of the whole cluster, so sectors times bytes still equals the cluster.
  uint64_t sector = cluster % kSectorSize == 0 ? kSectorSize : cluster;
  if (sectorsPerCluster != nullptr) *sectorsPerCluster = static_cast<DWORD>(cluster / sector);
  if (bytesPerSector != nullptr) *bytesPerSector = static_cast<DWORD>(sector);
  if (freeClusters != nullptr) *freeClusters = ClampToDword(info.f_bavail);
  if (totalClusters != nullptr) *totalClusters = ClampToDword(info.f_blocks);
  return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                         ULARGE_INTEGER* totalFreeBytes) {
  struct statvfs info {};
  if (!FileSystemOf(directory, &info)) return FALSE;
  uint64_t cluster = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  // f_bavail is what unprivileged users may still take; f_bfree, used for the total below, also
  // counts reserved blocks.
  if (freeToCaller != nullptr) freeToCaller->QuadPart = info.f_bavail * cluster;
  if (totalBytes != nullptr) totalBytes->QuadPart = info.f_blocks * cluster;
  if (totalFreeBytes != nullptr) totalFreeBytes->QuadPart = info.f_bfree * cluster;
  return TRUE;
}
