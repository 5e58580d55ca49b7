// The cross-process half of a named mutex: a lock file in the per-user
// runtime folder with three one-byte lock ranges (open-file-description
// locks, so the kernel drops them when the holder dies):
//   byte 0  guard, held briefly while a process opens the mutex;
//   byte 1  presence, held shared by every process that has it open;
//   byte 2  ownership, held exclusively by the owning process.
// The file's first data byte is '1' while an owner holds it and '0' after a
// clean release, so whoever takes ownership after a dead owner learns that
// the mutex was abandoned.
#pragma once

#include <memory>
#include <string>

namespace platform {

class NamedMutexFile {
 public:
  // Opens (creating) the lock file of the name; alreadyExists tells whether
  // another process has the mutex open. Null with errno set on failure.
  static std::unique_ptr<NamedMutexFile> Open(const std::string& name, bool* alreadyExists);
  ~NamedMutexFile();

  // Takes ownership without blocking; abandoned tells that the previous
  // owner died holding it.
  bool TryLock(bool* abandoned);
  // Gives ownership back; a clean release marks the mutex as released, an
  // abandoning one (owner thread ended) leaves it marked as held.
  void Unlock(bool clean);

  NamedMutexFile(const NamedMutexFile&) = delete;
  NamedMutexFile& operator=(const NamedMutexFile&) = delete;

 private:
  explicit NamedMutexFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
