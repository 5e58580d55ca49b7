/*
 * Creates mutexes behind handles and releases them. An unnamed mutex is built directly; a named
 * one goes through a process-wide table of weak references, so the table alone keeps no mutex
 * alive. The object is then inserted into KernelHandles, where ReleaseMutex finds it again by its
 * handle. Who owns the mutex is settled in MutexObject by thread id.
 */
#include <map>
#include <mutex>
#include <string>

#include "kernel/ErrnoMapping.h"
#include "kernel/KernelHandles.h"
#include "kernel/KernelSync.h"
#include "kernel/MutexObject.h"
#include "kernel/ThreadState.h"
#include "platform/kernel.h"

using platform::KernelHandles;
using platform::MutexObject;

namespace {
// Named mutexes this process has open, so a second CreateMutexA of the name
// in the same process reaches the same object.
struct NamedMutexes {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<MutexObject>> byName;
};

// The table is never deleted, so threads or destructors still running at process exit can use it.
NamedMutexes& Named() {
  static NamedMutexes* named = new NamedMutexes;
  return *named;
}

std::shared_ptr<MutexObject> OpenNamed(const std::string& name, bool* alreadyExists) {
  NamedMutexes& named = Named();
  std::lock_guard lock(named.lock);
  auto found = named.byName.find(name);
  if (found != named.byName.end()) {
    if (auto mutex = found->second.lock()) {
      *alreadyExists = true;
      return mutex;
    }
  }
  // An expired entry also comes here and is overwritten below. The table lock stays held from
  // lookup to insert, so two threads opening one name cannot each make an object.
  auto file = platform::NamedMutexFile::Open(name, alreadyExists);
  if (file == nullptr) return nullptr;
  auto mutex = std::make_shared<MutexObject>(std::move(file));
  named.byName[name] = mutex;
  return mutex;
}
}  // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  bool alreadyExists = false;
  std::shared_ptr<MutexObject> mutex;
  if (name == nullptr) {
    mutex = std::make_shared<MutexObject>();
  } else {
    mutex = OpenNamed(name, &alreadyExists);
    if (mutex == nullptr) {
      platform::SetLastErrorFromErrno();
      return nullptr;
    }
  }
  // An existing mutex is opened as it stands, owned by whoever owns it.
  if (initialOwner && !alreadyExists) {
    // TryAcquire changes the owner fields without locking, so the kernel lock has to be held
    // around it.
    std::lock_guard lock(platform::KernelSync::Lock());
    mutex->TryAcquire(platform::ThreadState::Current().ThreadId());
  }
  HANDLE handle = KernelHandles::Insert(mutex);
  SetLastError(alreadyExists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReleaseMutex(HANDLE handle) {
  auto mutex = KernelHandles::Lookup<MutexObject>(handle);
  if (mutex == nullptr) return FALSE;
  if (!mutex->Release(platform::ThreadState::Current().ThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
