/*
 * Opens, reads, writes, positions and sizes files on POSIX descriptors. CreateFileA turns access
 * and disposition into open flags and puts the descriptor into a FileObject behind a handle; the
 * other calls look that object up again and stop when there is none. Reads, writes and seeks share
 * the position the system keeps for the descriptor, so SetEndOfFile cuts the file where the last
 * of them stopped.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel/ErrnoMapping.h"
#include "kernel/FileObject.h"
#include "kernel/KernelHandles.h"
#include "platform/kernel.h"

using platform::FileObject;
using platform::KernelHandles;

namespace {
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kReadOnlyFileMode = 0444;

int OpenFlags(DWORD access) {
  bool read = (access & GENERIC_READ) != 0;
  bool write = (access & GENERIC_WRITE) != 0;
  // With neither access bit set the file is still opened read-only, which is enough to ask for its
  // size; CanRead then refuses ReadFile.
  return (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY) | O_CLOEXEC;
}

// Opens by disposition; *existed tells whether the file was there before.
int OpenByDisposition(const char* name, int flags, DWORD disposition, mode_t mode, bool* existed) {
  *existed = false;
  switch (disposition) {
    case CREATE_NEW:
      return open(name, flags | O_CREAT | O_EXCL, mode);
    case OPEN_EXISTING:
      *existed = true;
      return open(name, flags);
    case TRUNCATE_EXISTING:
      *existed = true;
      return open(name, flags | O_TRUNC);
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // The exclusive create settles in one step whether this call made the file. Testing for the
      // file first would leave a gap in which another process could create it.
      int fd = open(name, flags | O_CREAT | O_EXCL, mode);
      if (fd >= 0 || errno != EEXIST) return fd;
      *existed = true;
      return open(name, flags | (disposition == CREATE_ALWAYS ? O_TRUNC : 0));
    }
    default:
      errno = EINVAL;
      return -1;
  }
}

// Gate for the calls that change or flush a file: null means the caller returns FALSE at once.
std::shared_ptr<FileObject> WritableFile(HANDLE handle) {
  auto file = KernelHandles::Lookup<FileObject>(handle);
  if (file != nullptr && !file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return file;
}

constexpr LONGLONG kNoLimit = INT64_MAX;
constexpr LONGLONG kLow32Limit = 0xFFFFFFFFll;

// Moves the position; a target beyond limit fails without moving.
bool Seek(HANDLE handle, LONGLONG distance, DWORD method, LONGLONG limit, LONGLONG* position) {
  auto file = KernelHandles::Lookup<FileObject>(handle);
  if (file == nullptr) return false;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // Must come before kWhence is indexed, as the table has entries for methods 0 to 2 alone.
  if (method > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  off_t base = method == FILE_BEGIN ? 0 : lseek(file->Fd(), 0, kWhence[method]);
  if (base < 0 || (distance < 0 && base + distance < 0)) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  // Subtracting from the limit avoids overflow in base + distance. With the 32-bit limit
  // 4294967295, base 4294967000 and distance 300, the bound is 4294966995, so the move is refused.
  // The second test catches a zero or negative distance from a base that already lies too far out.
  if ((distance > 0 && base > limit - distance) || base + distance > limit) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  off_t result = lseek(file->Fd(), base + distance, SEEK_SET);
  if (result < 0) {
    platform::SetLastErrorFromErrno();
    return false;
  }
  *position = result;
  return true;
}

bool SizeOf(HANDLE handle, LONGLONG* size) {
  auto file = KernelHandles::Lookup<FileObject>(handle);
  if (file == nullptr) return false;
  struct stat info {};
  if (fstat(file->Fd(), &info) != 0) {
    platform::SetLastErrorFromErrno();
    return false;
  }
  *size = info.st_size;
  return true;
}
}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
  // Truncating changes the file, so it is refused without write access.
  if (name == nullptr || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
      (disposition == TRUNCATE_EXISTING && (access & GENERIC_WRITE) == 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (name[0] == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Matters when the file is created, and the umask still applies. A new file made with 0444 can
  // be written through this descriptor, since the mode is checked on later opens.
  mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? kReadOnlyFileMode : kNewFileMode;
  bool existed = false;
  int fd = OpenByDisposition(name, OpenFlags(access), disposition, mode, &existed);
  if (fd < 0) {
    // Reached by CREATE_NEW; the other creating dispositions handle EEXIST themselves by opening
    // the existing file.
    if (errno == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      platform::SetLastErrorForPath(name);
    }
    return INVALID_HANDLE_VALUE;
  }
  struct stat info {};
  // Opening a folder read-only succeeds on POSIX, so folders have to be turned away here, and the
  // descriptor closed because no FileObject owns it yet.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // From here the FileObject owns the descriptor and closes it in its destructor.
  HANDLE handle = KernelHandles::Insert(std::make_shared<FileObject>(fd, access, shareMode, flagsAndAttributes));
  // The call succeeds either way; the last error is how the caller learns that the file was
  // already there.
  bool reportsExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID overlapped) {
  // Cleared before any check, so an early failure reports zero bytes.
  if (bytesRead != nullptr) *bytesRead = 0;
  auto file = KernelHandles::Lookup<FileObject>(handle);
  if (file == nullptr) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && bytesToRead > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  // One read may return less than asked, so the loop goes on until the request is met or the file
  // ends. Asking for 100 bytes with 40 left gives TRUE and a count of 40; at the end of the file
  // it gives TRUE and 0.
  while (done < bytesToRead) {
    ssize_t got = read(file->Fd(), static_cast<char*>(buffer) + done, bytesToRead - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Bytes read before the failure are still counted, since the position has moved past them.
      if (bytesRead != nullptr) *bytesRead = done;
      platform::SetLastErrorFromErrno();
      return FALSE;
    }
    if (got == 0) break;
    done += static_cast<DWORD>(got);
  }
  if (bytesRead != nullptr) *bytesRead = done;
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID overlapped) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  auto file = WritableFile(handle);
  if (file == nullptr) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && bytesToWrite > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD done = 0;
  while (done < bytesToWrite) {
    ssize_t put = write(file->Fd(), static_cast<const char*>(buffer) + done, bytesToWrite - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (bytesWritten != nullptr) *bytesWritten = done;
      // A write that returns 0 sets no errno, so one is supplied for the mapping; stopping here
      // also keeps the loop from spinning.
      if (put == 0) errno = ENOSPC;
      platform::SetLastErrorFromErrno();
      return FALSE;
    }
    done += static_cast<DWORD>(put);
  }
  if (bytesWritten != nullptr) *bytesWritten = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method) {
  // Without a high part the distance is sign-extended. With one, both halves go through unsigned
  // types so that the low half cannot spill its sign into the high half: high -1 and low -10 join
  // to the 64-bit value -10.
  LONGLONG move = distanceHigh == nullptr
                      ? distance
                      : static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                              static_cast<uint32_t>(distance));
  // Without a high part the caller cannot take a position past 4 GiB.
  LONGLONG position = 0;
  if (!Seek(handle, move, method, distanceHigh == nullptr ? kLow32Limit : kNoLimit, &position)) {
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
  // The low half of a valid position can equal INVALID_SET_FILE_POINTER, for example at
  // 4294967295, so a caller tells success from failure by NO_ERROR.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(position);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD method) {
  LONGLONG position = 0;
  if (!Seek(handle, distance.QuadPart, method, kNoLimit, &position)) return FALSE;
  if (newPosition != nullptr) newPosition->QuadPart = position;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  LONGLONG size = 0;
  if (!SizeOf(handle, &size)) return INVALID_FILE_SIZE;
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size) >> 32);
  // Needed for the same reason as in SetFilePointer: a low half of 0xFFFFFFFF is also
  // INVALID_FILE_SIZE.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size) {
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return SizeOf(handle, &size->QuadPart) ? TRUE : FALSE;
}

BOOL SetEndOfFile(HANDLE handle) {
  auto file = WritableFile(handle);
  if (file == nullptr) return FALSE;
  off_t position = lseek(file->Fd(), 0, SEEK_CUR);
  // Shortens the file or extends it with zeros; the position itself stays where it is.
  if (position < 0 || ftruncate(file->Fd(), position) != 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  auto file = WritableFile(handle);
  if (file == nullptr) return FALSE;
  if (fsync(file->Fd()) != 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}
