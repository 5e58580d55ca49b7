/*
 * Answers questions about files and folders and creates, moves and deletes them through Win32
 * calls. The functions share no state. Those that take a pattern run through ForEachMatch, whose
 * visitor returns false to end the search early. Yes-or-no functions answer 1 or 0, while
 * MakeUniqueFileName answers a status code with 0 for success.
 */
#include "framework/core/io/FileSystem.h"

#include <cstring>

#include "framework/core/io/FilePath.h"
#include "framework/core/io/FileStatus.h"
#include "platform/timers.h"

namespace {

constexpr uint32_t kUniqueNames = 0x10000;

// Calls visit with every name the pattern matches; answers how many matched.
template <typename Visit>
int ForEachMatch(const char* pattern, Visit visit) {
  // The match that stops the search is counted too, so callers can test for a result above 0.
  WIN32_FIND_DATAA data;
  const HANDLE search = FindFirstFileA(pattern, &data);
  if (search == INVALID_HANDLE_VALUE) {
    return 0;
  }
  int matches = 0;
  do {
    ++matches;
    if (!visit(data)) {
      break;
    }
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return matches;
}

// Creates the folder unless it is there already.
bool EnsureDirectory(const char* path, LPSECURITY_ATTRIBUTES security) {
  return DirectoryExists(path) || CreateDirectoryA(path, security);
}

}  // namespace

int FileExists(const char* pattern) {
  return ForEachMatch(pattern, [](const WIN32_FIND_DATAA&) { return false; }) > 0 ? 1 : 0;
}

int DirectoryExists(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, the folder bit included, so it has to be ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int FindFirstFileName(const char* pattern, String& name) {
  name.Empty();
  return ForEachMatch(pattern, [&name](const WIN32_FIND_DATAA& data) {
           name = data.cFileName;
           return false;
         }) > 0
             ? 1
             : 0;
}

// 0 stands for an empty file as well as for one that cannot be opened. Sharing writes lets a file
// be measured while another handle writes to it.
int64_t GetFileSize64(const char* name) {
  const HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE) {
    return 0;
  }
  LARGE_INTEGER size;
  const BOOL known = GetFileSizeEx(file, &size);
  CloseHandle(file);
  return known ? size.QuadPart : 0;
}

int GetDiskSpace(const char* path, uint64_t* freeToCaller, uint64_t* totalBytes, uint64_t* freeBytes) {
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD totalClusters = 0;
  const BOOL known = GetDiskFreeSpaceA(path, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters);
  // Widened before multiplying: 8 sectors of 512 bytes make 4096, and 10000000 such clusters need
  // 40960000000, more than 32 bits hold.
  const uint64_t cluster = known ? uint64_t{sectorsPerCluster} * bytesPerSector : 0;
  if (freeToCaller) {
    *freeToCaller = cluster * freeClusters;
  }
  if (totalBytes) {
    *totalBytes = cluster * totalClusters;
  }
  if (freeBytes) {
    *freeBytes = cluster * freeClusters;
  }
  return known ? 1 : 0;
}

int DeleteFiles(const char* pattern) {
  // Matches carry no folder, so the pattern's own is put in front; without a '/' it stays empty
  // and names are taken from the current folder.
  String directory;
  GetDirectoryPart(pattern, directory);
  int deleted = 0;
  ForEachMatch(pattern, [&](const WIN32_FIND_DATAA& data) {
    if (DeleteFileA(directory + data.cFileName)) {
      ++deleted;
    }
    return true;
  });
  return deleted;
}

int MoveFileWithFallback(const char* from, const char* to, uint32_t flags) {
  const bool replace = (flags & kMoveReplaceExisting) != 0;
  if (replace) {
    DeleteFileA(to);
  }
  // Without MOVEFILE_COPY_ALLOWED a move to another device fails, and only
  // flag 2 turns it into a copy.
  if (MoveFileExA(from, to, 0)) {
    return 1;
  }
  // GetLastError still belongs to the failed move, so no other call may come between them.
  if ((flags & kMoveCopyAcrossDevices) && GetLastError() == ERROR_NOT_SAME_DEVICE) {
    return CopyFileA(from, to, replace ? FALSE : TRUE) ? 1 : 0;
  }
  return 0;
}

int MakeUniqueFileName(const char* directory, const char* prefix, uint32_t seed, const char* extension,
                       String& name) {
  String folder(directory);
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/') {
    folder += '/';
  }
  // The 65536 tries cover each four-digit value once, wrapping from ffff to 0000: seed 0x1FFFF
  // with prefix "ab" starts at abffff and goes on with ab0000.
  uint32_t counter = (seed != 0 ? seed : timeGetTime()) & 0xFFFF;
  for (uint32_t tried = 0; tried < kUniqueNames; ++tried, counter = (counter + 1) & 0xFFFF) {
    String candidate;
    candidate.Format("%s%s%.4x.%s", folder.c_str(), prefix, counter, extension);
    // CREATE_NEW tests and creates in one step, so two callers cannot get the same name. The empty
    // file is left in place for the caller.
    const HANDLE file = CreateFileA(candidate, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NORMAL, HANDLE());
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      name = candidate;
      return 0;
    }
    const DWORD error = GetLastError();
    // Another error, such as a missing folder, would meet the next names as well, so the search
    // ends.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      return kFileWriteFailed;
    }
  }
  return kFileWriteFailed;
}

int CreateDirectoryTree(const char* path, LPSECURITY_ATTRIBUTES security) {
  const String whole(path);
  // The root itself always exists; every later '/' ends one folder.
  for (int i = 1; i < whole.GetLength(); ++i) {
    // For "/a/b/c" the loop ensures "/a/" and "/a/b/", and the last folder follows after it.
    // Folders already made stay when a later one fails.
    if (whole[i] == '/' && !EnsureDirectory(whole.Left(i + 1), security)) {
      return 0;
    }
  }
  return EnsureDirectory(whole, security) ? 1 : 0;
}
