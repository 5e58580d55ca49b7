// File-system questions and changes the program asks through the platform:
// existence, sizes, free space, unique temporary names, folder trees, bulk
// deletion and moves.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "platform/kernel.h"

// 1 when the name or pattern finds an entry, file or folder.
int FileExists(const char* pattern);
// Asks the file system directly; the process's current folder, which other
// threads resolve relative paths against, is never changed.
int DirectoryExists(const char* path);
// 1 with the first match's name, 0 (name empty) when nothing matches.
int FindFirstFileName(const char* pattern, String& name);
// 0 when the file cannot be opened for reading or its size cannot be read.
int64_t GetFileSize64(const char* name);
// Free space for the folder of path (the current folder without one); outputs may be null.
int GetDiskSpace(const char* path, uint64_t* freeToCaller, uint64_t* totalBytes, uint64_t* freeBytes);

// Deletes every file the pattern matches; answers how many went.
int DeleteFiles(const char* pattern);

constexpr uint32_t kMoveReplaceExisting = 1;
constexpr uint32_t kMoveCopyAcrossDevices = 2;
int MoveFileWithFallback(const char* from, const char* to, uint32_t flags);

// Reserves "<directory>/<prefix><4 hex digits>.<extension>" by creating it
// empty; the counter starts at seed (timeGetTime for 0). 0 or 0x640002.
int MakeUniqueFileName(const char* directory, const char* prefix, uint32_t seed, const char* extension,
                       String& name);
// 1 when every folder of the path exists afterwards.
int CreateDirectoryTree(const char* path, LPSECURITY_ATTRIBUTES security);
