// A file written beside its target and renamed over it only when whole, so
// a failed or cancelled save leaves the target as it was (or absent).
#pragma once

#include <string>

namespace platform {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file exclusively in the target's folder; false
  // with errno set when it cannot.
  bool Open(const std::string& target);
  int Descriptor() const { return file_; }
  // Flushes the file and its folder, gives it the target's permission bits
  // when the target exists, and renames it over the target.
  bool Commit();

 private:
  void Abandon();
  std::string target_;
  std::string temporary_;
  int file_ = -1;
};

}  // namespace platform
