// One open file handle with the framework's status codes: 0x650002 for a
// failed or short read, 0x640002 for a failed write, 0x90002 for a short
// write (disk full), 0x40002 for the rest.
#pragma once

#include <cstdint>

#include "platform/kernel.h"

class File {
 public:
  File() = default;
  virtual ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  int Open(const char* name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD disposition,
           DWORD flagsAndAttributes, HANDLE templateFile);
  int OpenRead(const char* name);
  // An existing file is truncated.
  int CreateWrite(const char* name);
  // 0 when nothing is open or the handle closes; the handle is gone either way.
  int Close();
  bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

  // 0 only when exactly size bytes were read.
  int Read(void* buffer, uint64_t size);
  int Write(const void* data, uint64_t size);
  int Seek(int64_t offset, DWORD method);
  int GetPosition(int64_t* position);
  int GetSize(int64_t* size);

  // A block is its length as 8 little-endian bytes followed by the data.
  int WriteBlock(const void* data, uint64_t length);
  int ReadBlockLength(uint64_t* length);
  int ReadBlockData(void* buffer, uint64_t length);

 private:
  HANDLE m_handle = INVALID_HANDLE_VALUE;
};
