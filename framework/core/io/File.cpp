/*
 * Wraps one Win32 file handle and turns call results into status codes. Opening sets the handle,
 * transfers then run at its current position, and closing resets it to INVALID_HANDLE_VALUE, the
 * mark of a closed object. Long reads and writes are cut into pieces, and the block methods are
 * built on them.
 */
#include "framework/core/io/File.h"

#include <algorithm>

#include "framework/core/io/FileStatus.h"

namespace {

// ReadFile and WriteFile move at most a DWORD of bytes per call.
constexpr uint64_t kLargestTransfer = 0x40000000;

}  // namespace

File::~File() {
  Close();
}

int File::Open(const char* name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD disposition,
               DWORD flagsAndAttributes, HANDLE templateFile) {
  // An object holds one handle at most, so the previous file is closed even if the new one then
  // fails to open.
  Close();
  m_handle = CreateFileA(name, access, shareMode, security, disposition, flagsAndAttributes, templateFile);
  return IsOpen() ? 0 : kFileFailed;
}

int File::OpenRead(const char* name) {
  return Open(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, HANDLE());
}

int File::CreateWrite(const char* name) {
  return Open(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
}

int File::Close() {
  if (!IsOpen()) {
    return 0;
  }
  const BOOL closed = CloseHandle(m_handle);
  // Reset even after a failure, so a second Close or the destructor cannot close the same handle
  // again.
  m_handle = INVALID_HANDLE_VALUE;
  return closed ? 0 : kFileFailed;
}

int File::Read(void* buffer, uint64_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    const auto piece = static_cast<DWORD>(std::min(size, kLargestTransfer));
    DWORD read = 0;
    // ReadFile succeeds with fewer bytes at the end of the file, so the count has to be compared
    // as well.
    if (!ReadFile(m_handle, out, piece, &read, nullptr) || read != piece) {
      return kFileReadFailed;
    }
    out += piece;
    size -= piece;
  }
  return 0;
}

int File::Write(const void* data, uint64_t size) {
  const auto* in = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const auto piece = static_cast<DWORD>(std::min(size, kLargestTransfer));
    DWORD written = 0;
    if (!WriteFile(m_handle, in, piece, &written, nullptr)) {
      return kFileWriteFailed;
    }
    if (written != piece) {
      return kFileShortWrite;
    }
    in += piece;
    size -= piece;
  }
  return 0;
}

int File::Seek(int64_t offset, DWORD method) {
  // The offset goes in as two halves: 0x100000010 becomes high 1 and low 0x10. A low half of
  // 0xFFFFFFFF can also be a valid position, so GetLastError has to tell it from a failure.
  LONG high = static_cast<LONG>(offset >> 32);
  const DWORD low = SetFilePointer(m_handle, static_cast<LONG>(offset & 0xFFFFFFFF), &high, method);
  return low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR ? kFileFailed : 0;
}

int File::GetPosition(int64_t* position) {
  LONG high = 0;
  const DWORD low = SetFilePointer(m_handle, 0, &high, FILE_CURRENT);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
    *position = 0;
    return kFileFailed;
  }
  *position = static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low);
  return 0;
}

int File::GetSize(int64_t* size) {
  LARGE_INTEGER value;
  if (!GetFileSizeEx(m_handle, &value)) {
    *size = 0;
    return kFileFailed;
  }
  *size = value.QuadPart;
  return 0;
}

int File::WriteBlock(const void* data, uint64_t length) {
  uint8_t bytes[8];
  // Shifting fixes the byte order whatever the host's: a length of 0x0102 is stored as 02 01 and
  // six zero bytes.
  for (int i = 0; i < 8; ++i) {
    bytes[i] = static_cast<uint8_t>(length >> (8 * i));
  }
  const int result = Write(bytes, sizeof(bytes));
  return result != 0 ? result : Write(data, length);
}

int File::ReadBlockLength(uint64_t* length) {
  uint8_t bytes[8];
  const int result = Read(bytes, sizeof(bytes));
  if (result != 0) {
    return result;
  }
  *length = 0;
  for (int i = 0; i < 8; ++i) {
    *length |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  }
  return 0;
}

// Follows ReadBlockLength and needs a buffer of at least the length passed in.
int File::ReadBlockData(void* buffer, uint64_t length) {
  return Read(buffer, length);
}
