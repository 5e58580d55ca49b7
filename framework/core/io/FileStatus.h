// Status codes of file work, told apart so callers can say what went wrong.
#pragma once

#include <cstdint>

constexpr int32_t kFileFailed = 0x40002;       // not found, not open, or invalid
constexpr int32_t kFileShortWrite = 0x90002;   // the disk is full
constexpr int32_t kFileWriteFailed = 0x640002; // cannot be created or written
constexpr int32_t kFileReadFailed = 0x650002;  // cannot be read or is too short
constexpr int32_t kFileTooLarge = 0x660002;    // an INI-style file over its size limit
constexpr int32_t kFileMissingOrEmpty = 0x670002;
