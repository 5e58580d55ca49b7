// Parts of POSIX paths: folders end at '/', the extension is what follows the
// last '.' of the file name.
#pragma once

#include "framework/core/base/String.h"

// The text up to and including the last '/'; 0x30002 when there is none.
int GetDirectoryPart(const char* path, String& directory);
// The text after the last '/'; 0x30002 when there is none.
int GetFileNamePart(const char* path, String& name);
// Empty when the file name holds no '.'.
int GetFileExtension(const char* path, String& extension);
// The whole path when the file name holds no '.'.
int RemoveFileExtension(const char* path, String& stem);
int IsAbsolutePath(const char* path);
// 0 when the path already is absolute; otherwise 1, with the current folder
// put in front (the path stays as it is when that folder cannot be read).
int MakeAbsolutePath(String& path);
// A name free of the characters no file name may hold; an empty name is valid.
int IsValidFileName(const char* name);
