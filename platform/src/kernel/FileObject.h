// An open file: its descriptor and what it was opened for.
#pragma once

#include "core/HandleTable.h"
#include "platform/types.h"

namespace platform {

// Owns the descriptor from construction on, so nobody else may close it. Copying is deleted
// because two owners would close the same number twice.
class FileObject : public PlatformObject {
 public:
  FileObject(int fd, DWORD access, DWORD shareMode, DWORD attributes)
      : fd_(fd), access_(access), shareMode_(shareMode), attributes_(attributes) {}
  ~FileObject() override;

  int Fd() const { return fd_; }
  bool CanRead() const;
  bool CanWrite() const;
  DWORD ShareMode() const { return shareMode_; }
  DWORD Attributes() const { return attributes_; }

  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

 private:
  int fd_;
  // Access as requested at opening; CanRead and CanWrite test these bits, not the file's
  // permissions.
  DWORD access_;
  DWORD shareMode_;
  DWORD attributes_;
};

}  // namespace platform
