/*
 * Forwards to one process-wide handle table, created on first use and never destroyed, so handles
 * can still be looked up while static objects are being torn down.
 */
#include "kernel/KernelHandles.h"

namespace platform {

namespace {
constexpr uint32_t kFirstKernelHandle = 0x00100000;

HandleTable& Table() {
  static HandleTable* table = new HandleTable(kFirstKernelHandle);
  return *table;
}
}  // namespace

HANDLE KernelHandles::Insert(std::shared_ptr<PlatformObject> object) { return HANDLE(Table().Insert(std::move(object))); }

std::shared_ptr<PlatformObject> KernelHandles::Find(HANDLE handle) { return Table().Find(handle.raw()); }

std::shared_ptr<PlatformObject> KernelHandles::Remove(HANDLE handle) { return Table().Remove(handle.raw()); }

}  // namespace platform
