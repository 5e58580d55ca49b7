/*
 * Turns platform error numbers into English sentences, frees the blocks those sentences may be
 * handed out in, and reports the name of the current user. FormatMessageA looks the number up in a
 * constant table and either fills the caller's buffer or allocates a block, which it records in a
 * set shared with LocalFree. LocalFree releases only what that set holds, so the two must stay in
 * step. Failures are reported through SetLastError together with a zero, FALSE or the unfreed
 * pointer.
 */
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <set>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/kernel.h"

namespace {

struct ErrorText {
  DWORD number;
  const char* text;
};

// One text for each number the platform reports, in the usual wording.
constexpr ErrorText kErrorTexts[] = {
    {0, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
    {ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format."},
    {ERROR_OUTOFMEMORY, "Not enough storage is available to complete this operation."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BUFFER_OVERFLOW, "The file name is too long."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_NEGATIVE_SEEK,
     "An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_NOT_LOCKED, "The segment is already unlocked."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_ENVVAR_NOT_FOUND, "The system could not find the environment option that was entered."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller."},
    {ERROR_PARTIAL_COPY, "Only part of a ReadProcessMemory or WriteProcessMemory request was completed."},
    {ERROR_MR_MID_NOT_FOUND,
     "The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_BADKEY, "The configuration registry key is invalid."},
    {ERROR_CANTOPEN, "The configuration registry key could not be opened."},
    {ERROR_CANTREAD, "The configuration registry key could not be read."},
    {ERROR_CANTWRITE, "The configuration registry key could not be written."},
    {ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_DLL_INIT_FAILED, "A dynamic link library (DLL) initialization routine failed."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_INVALID_MENU_HANDLE, "Invalid menu handle."},
    {ERROR_TLW_WITH_WSCHILD, "Cannot create a top-level child window."},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class."},
    {ERROR_WINDOW_OF_OTHER_THREAD, "Invalid window; it belongs to other thread."},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows."},
    {ERROR_INVALID_INDEX, "Invalid index."},
    {ERROR_CONTROL_ID_NOT_FOUND, "Control ID not found."},
    {ERROR_INVALID_THREAD_ID, "The thread identifier is invalid."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file."},
    {0x80004001u, "Not implemented."},
    {0x80004002u, "No such interface supported."},
    {0x80004003u, "Invalid pointer."},
    {0x80004004u, "Operation aborted."},
    {0x80004005u, "Unspecified error."},
    {0x8000FFFFu, "Catastrophic failure."},
    {0x80070005u, "Access is denied."},
    {0x80070006u, "The handle is invalid."},
    {0x8007000Eu, "Not enough storage is available to complete this operation."},
    {0x80070057u, "The parameter is incorrect."},
    {0x80040110u, "Class does not support aggregation (or class object is remote)."},
    {0x80040111u, "ClassFactory cannot supply requested class."},
    {0x80040154u, "Class not registered."},
    {0x800401F0u, "CoInitialize has not been called."},
    {0x800401F8u, "DLL for class not found."},
    {0x800401F9u, "Error in the DLL."},
    {0x800401F3u, "Invalid class string."},
    {0x80010106u, "Cannot change thread mode after it is set."},
    {ERROR_REGISTRY_CORRUPT, "The registry is corrupted."},
    {ERROR_NO_SUCH_PRIVILEGE, "A specified privilege does not exist."},
};

// The blocks handed out by FormatMessageA, so LocalFree refuses any other pointer.
std::mutex g_blocksLock;
// Guarded by g_blocksLock. A block is in the set from just before the caller receives it until
// LocalFree takes it out.
std::set<void*> g_blocks;

// Searches from the top and returns the first match, so a number entered twice would show only its
// earlier text. The result points at a string literal and must not be freed; null means the number
// has no entry.
const char* FindText(DWORD number) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.number == number) {
      return entry.text;
    }
  }
  return nullptr;
}

}  // namespace

// Only system texts are served. The source, language and argument parameters are ignored, so a
// text is copied exactly as it stands in the table. The result is the length without the
// terminator, and 0 always means failure.
DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, va_list*) {
  const char* text = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? FindText(messageId) : nullptr;
  if (!text) {
    // Two different failures meet here: a system lookup that found nothing, and a call that did
    // not ask for system texts at all.
    SetLastError(flags & FORMAT_MESSAGE_FROM_SYSTEM ? ERROR_MR_MID_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t length = std::strlen(text);
  // In this mode buffer is really the address of a char pointer that receives the block, and size
  // is not looked at.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (!buffer) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // One byte more than the length, for the terminator: "Access is denied." has 17 characters, so
    // 18 bytes are allocated and 17 is returned.
    char* block = static_cast<char*>(std::malloc(length + 1));
    if (!block) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(block, text, length + 1);
    {
      // Recorded before the caller gets the pointer, because LocalFree refuses a block it cannot
      // find here. The lock covers the set alone; the text was copied while the block was still
      // private to this call.
      std::lock_guard<std::mutex> hold(g_blocksLock);
      g_blocks.insert(block);
    }
    *reinterpret_cast<char**>(buffer) = block;
    return static_cast<DWORD>(length);
  }
  // The terminator must fit as well, so a size equal to the length is refused: for the 17
  // characters of "Access is denied." a size of 17 fails and 18 succeeds. Nothing is written to
  // the buffer on failure.
  if (!buffer || size <= length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text, length + 1);
  return static_cast<DWORD>(length);
}

// Follows the convention that null means success and the pointer itself comes back on failure. A
// null block counts as success and leaves the last error alone.
LPVOID LocalFree(LPVOID block) {
  if (!block) {
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> hold(g_blocksLock);
    // Looking up and removing in one step under the lock means that, of two threads releasing the
    // same block, only one gets past this point; the other is told the handle is invalid.
    if (g_blocks.erase(block) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return block;
    }
  }
  // Must come after the erase. Were the memory freed first, malloc could give the same address to
  // another FormatMessageA call, and the erase would then drop that call's new entry.
  std::free(block);
  return nullptr;
}

// On success, and when the buffer is missing or too small, size receives the length with its
// terminator, so a caller can ask with a null buffer first and allocate from the answer.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  passwd entry{};
  passwd* found = nullptr;
  // The name found below points into this array, so it has to be copied out before the function
  // returns.
  char scratch[4096];
  // getpwuid_r returns 0 with a null result when the user has no entry, so the return code alone
  // is not enough. The effective user is asked for, not the real one.
  if (getpwuid_r(geteuid(), &entry, scratch, sizeof(scratch), &found) != 0 || !found || !found->pw_name) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const DWORD needed = static_cast<DWORD>(std::strlen(found->pw_name) + 1);
  // The name "anna" needs 5: a size of 4 fails and is changed to 5, while a size of 5 succeeds.
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, found->pw_name, needed);
  *size = needed;
  return TRUE;
}
