/*
 * Keeps icons and cursors in one handle table, which shares ownership with whoever has looked one
 * up.
 */
#include "resource/Icon.h"

namespace platform {

namespace {
constexpr uint32_t kFirstIconHandle = 0x00600000;

HandleTable& Table() {
  static HandleTable* table = new HandleTable(kFirstIconHandle);
  return *table;
}
}  // namespace

HICON Icon::Add(std::shared_ptr<Icon> icon) { return HICON(Table().Insert(std::move(icon))); }

std::shared_ptr<Icon> Icon::Find(HICON icon) { return Table().FindAs<Icon>(icon.raw()); }

bool Icon::Remove(HICON handle) {
  auto icon = Find(handle);
  if (icon == nullptr) return false;
  // A shared icon stays in the table, yet the call still reports success.
  if (!icon->shared) Table().Remove(handle.raw());
  return true;
}

}  // namespace platform
