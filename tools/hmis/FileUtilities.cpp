// File and folder helpers of the installation script.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupRegistry.h"
#include "tools/hmis/SetupText.h"

using namespace hmsetup;

namespace {

using FolderIdentity = std::pair<dev_t, ino_t>;

// Sums the low 32 bits of every size below the folder; a folder reached
// twice (through a link, or a loop of links) counts once.
DWORD FolderSize(const std::string& folder, std::set<FolderIdentity>& visited) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !visited.insert({info.st_dev, info.st_ino}).second) return 0;
  // The folder's path with its separator, in the buffer the paths live in.
  char buffer[kSetupPathCapacity];
  if (folder.size() >= sizeof buffer) return 0;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  if (EnsureTrailingBackslash(buffer, kSetupPathCapacity) == 0) return 0;
  std::string prefix = buffer;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((prefix + "*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  DWORD total = 0;
  do {
    if (found.cFileName[0] == '.') continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      total += FolderSize(prefix + found.cFileName, visited);
    } else {
      total += found.nFileSizeLow;
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return total;
}

}  // namespace

extern "C" int HmRenameDirectory(char* oldPath, char* newPath) {
  if (oldPath != nullptr && newPath != nullptr) std::rename(oldPath, newPath);
  return 0;
}

extern "C" BOOL HMSetup_CopyFile(char* source, char* target, int failIfExists) {
  if (source == nullptr || target == nullptr) return FALSE;
  return CopyFileA(source, target, failIfExists != 0 ? TRUE : FALSE);
}

extern "C" DWORD HMSetup_GetCopyFileSize(char* directory) {
  if (directory == nullptr || directory[0] == '\0') return 0;
  std::set<FolderIdentity> visited;
  return FolderSize(directory, visited);
}

extern "C" int HMSetup_GetParentDirectory(char* path, char* out, int outSize) {
  if (path == nullptr || out == nullptr) return 0;
  const char* last = std::strrchr(path, kPathSeparator);
  if (last == nullptr) return 0;
  int length = static_cast<int>(last - path) + 1;
  if (length >= outSize) return 0;
  std::memcpy(out, path, static_cast<size_t>(length));
  out[length] = '\0';
  return length;
}

extern "C" int HMSetup_GetDLLPathFromCLSID(char* clsid, char* out, int outSize) {
  if (clsid == nullptr || out == nullptr || outSize <= 0) return 0;
  std::string keyPath;
  std::string server;
  HKEY key;
  if (FormatPath(keyPath, "CLSID\\%s\\InprocServer32", clsid) &&
      RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    ReadText(key, nullptr, server);
    RegCloseKey(key);
  }
  // A bare name is found the way LoadLibraryA would find it, without
  // loading it: loading would run the library's code.
  if (!server.empty() && server.find(kPathSeparator) == std::string::npos) {
    char resolved[kSetupPathCapacity];
    DWORD length = PlatformModulePath(server.c_str(), resolved, sizeof resolved);
    server = length > 0 && length < sizeof resolved ? std::string(resolved, length) : std::string();
  }
  // A path the buffer cannot hold is refused, never cut.
  if (server.size() >= static_cast<size_t>(outSize)) return 0;
  std::memcpy(out, server.c_str(), server.size() + 1);
  return static_cast<int>(server.size());
}
