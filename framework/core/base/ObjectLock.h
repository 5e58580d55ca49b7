// A re-entrant lock owned by one object; uncontended locking stays in user mode.
#pragma once

#include <mutex>

class ObjectLock {
 public:
  ObjectLock() = default;
  ObjectLock(const ObjectLock&) = delete;
  ObjectLock& operator=(const ObjectLock&) = delete;
  virtual ~ObjectLock() = default;

  void Lock() { m_section.lock(); }
  void Unlock() { m_section.unlock(); }

 private:
  std::recursive_mutex m_section;
};
