/*
 * Hands out temporary folder paths and file names. The folders come from TempFolder, where an
 * empty path means failure. GetTempFileNameA forms names with TempName and passes them through
 * Answer, which holds them to MAX_PATH. Given a nonzero number it only forms the name; given zero
 * it looks for a free number and leaves an empty file behind to reserve it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "kernel/ErrnoMapping.h"
#include "kernel/StringOut.h"
#include "kernel/TempFolder.h"
#include "platform/kernel.h"

namespace {
constexpr size_t kPrefixLength = 3;
constexpr UINT kUniqueRange = 0x10000;

// Takes at most three characters of the prefix and the low 16 bits of the number in hex: "/tmp",
// "abcdef" and 0x1234F give "/tmp/abc234F.TMP".
std::string TempName(const std::string& folder, LPCSTR prefix, UINT unique) {
  char number[8];
  std::snprintf(number, sizeof number, "%X", unique & 0xFFFFu);
  std::string name = folder;
  if (name.empty() || name.back() != '/') name += '/';
  name.append(prefix != nullptr ? prefix : "", 0, kPrefixLength);
  return name + number + ".TMP";
}

// The name and its closing zero must fit in MAX_PATH bytes, the room the caller's buffer has to
// offer.
UINT Answer(const std::string& name, UINT unique, LPSTR out) {
  if (name.size() >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  platform::CopyStringOut(name, out, MAX_PATH);
  return unique;
}
}  // namespace

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  const std::string& path = platform::TempFolder::Path();
  if (path.empty()) {
    platform::SetLastErrorFromErrno();
    return 0;
  }
  return platform::CopyStringOut(path, buffer, bufferLength);
}

DWORD PlatformPrivateFolderIn(LPCSTR parent, LPSTR buffer, DWORD bufferLength) {
  if (parent == nullptr || parent[0] != '/') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string& path = platform::TempFolder::PathIn(parent);
  if (path.empty()) {
    platform::SetLastErrorFromErrno();
    return 0;
  }
  return platform::CopyStringOut(path, buffer, bufferLength);
}

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (path == nullptr || tempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (unique != 0) return Answer(TempName(path, prefix, unique), unique, tempFileName);
  // Numbers start somewhere different each time, so processes that share a
  // folder rarely meet; every candidate is created exclusively.
  UINT start = (GetTickCount() ^ static_cast<UINT>(getpid())) % (kUniqueRange - 1) + 1;
  for (UINT tried = 0; tried < kUniqueRange - 1; ++tried) {
    // Visits each number from 1 to 0xFFFF once, wrapping at the end: a start of 0xFFFF is followed
    // by 1. Zero is left out because an answer of 0 means failure.
    UINT number = (start + tried - 1) % (kUniqueRange - 1) + 1;
    std::string name = TempName(path, prefix, number);
    // Answer refuses a name this long and sets the error, so the call ends before any file is
    // created.
    if (name.size() >= MAX_PATH) return Answer(name, 0, tempFileName);
    // With O_EXCL an existing name fails with EEXIST, so two processes cannot both be given the
    // same file.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      close(fd);
      return Answer(name, number, tempFileName);
    }
    // Only a taken name is worth another number; other errors end the search at once.
    if (errno != EEXIST) {
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_DIRECTORY : platform::ErrorFromErrno(errno));
      return 0;
    }
  }
  // Reached only when all 65535 candidates already exist.
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
