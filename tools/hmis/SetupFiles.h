// File helpers of the setup libraries.
#pragma once

namespace hmsetup {

// The file opens for reading with read and write sharing, or fails only
// with a sharing violation.
bool IsFilePresent(const char* path);
// Present, and it cannot be opened for reading and writing: a running
// program (ETXTBSY) is in use; a loaded shared library is not.
bool IsFileInUse(const char* path);

}  // namespace hmsetup
