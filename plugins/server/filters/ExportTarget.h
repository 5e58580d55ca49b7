// The file an export filter writes: a temporary file created exclusively
// beside the target and renamed over it only when the whole file was
// written, so a failed or cancelled export leaves the old target as it was.
#pragma once

#include <string>

#include "platform/types.h"

class ExportTarget {
 public:
  ExportTarget() = default;
  ~ExportTarget();
  ExportTarget(const ExportTarget&) = delete;
  ExportTarget& operator=(const ExportTarget&) = delete;

  // Drops an earlier temporary file, then creates one; E_FAIL when it cannot.
  HRESULT Open(const std::string& target, const char* prefix);
  bool IsOpen() const { return !temporary_.empty(); }
  const std::string& TemporaryPath() const { return temporary_; }
  // Whether the temporary file now holds the whole new file.
  void SetWritten(bool written) { written_ = written; }
  // Renames a written file over the target (an existing one keeps its
  // permission bits); otherwise removes the temporary file. S_OK when
  // nothing was open.
  HRESULT Commit();
  void Abandon();

 private:
  std::string target_;
  std::string temporary_;
  bool written_ = false;
};
