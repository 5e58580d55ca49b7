/*
 * Keeps the insert options as three byte ranges of one packed record, each stored under a key
 * named after its page and the sheet kind. Loading lays the stored ranges over packed defaults,
 * while copying and saving go through the same packed form so that the other pages' bytes stay
 * untouched.
 */
#include "app/dialogs/frames/InsertOptionsStore.h"


#include "app/dialogs/common/DialogKey.h"
#include "framework/core/base/String.h"

namespace {

struct PageBytes {
  const char* keyFormat;
  size_t offset;
  size_t size;
};
// Indexed by the InsertPage value, so the rows must keep that order. The ranges join without gaps:
// 0 + 20 = 20, 20 + 4 = 24, 24 + 12 = 36.
constexpr PageBytes kPages[] = {
    {"PPInsertMethod%d", 0, 20},
    {"PPInsertDimensions%d", 20, 4},
    {"PPInsertPlacement%d", 24, 12},
};
static_assert(20 + 4 + 12 == InsertOptions::kStoredSize);

// Pages start from their own defaults: placement position, not the sheet's stretch.
InsertOptions PageDefaults() {
  InsertOptions options = DefaultInsertOptions();
  options.placement = 0;
  return options;
}

String KeyName(const PageBytes& page, uint32_t kind) {
  String name;
  name.Format(page.keyFormat, kind);
  return name;
}

}  // namespace

// Fields not set here stay zero from the value initialisation; the delay of 100000000 ns is 100
// ms.
InsertOptions DefaultInsertOptions() {
  InsertOptions options{};
  options.frameDelayNs = 100000000;
  options.delayUnitKind = 1;
  options.placement = 1;
  options.anchor = 0x101;
  options.keepAspect = 1;
  return options;
}

InsertOptions LoadInsertOptions(uint32_t kind) {
  InsertOptions::Bytes bytes = PageDefaults().Store();
  for (const PageBytes& page : kPages) {
    const DialogKey key(KeyName(page, kind), DialogKey::Access::kRead);
    key.ReadBinary("Data", bytes.data() + page.offset, static_cast<uint32_t>(page.size));
  }
  return InsertOptions::Restore(bytes);
}

void CopyInsertPage(InsertPage page, const InsertOptions& from, InsertOptions& into) {
  const PageBytes& part = kPages[static_cast<uint32_t>(page)];
  const InsertOptions::Bytes source = from.Store();
  InsertOptions::Bytes target = into.Store();
  for (size_t i = part.offset; i < part.offset + part.size; ++i) target[i] = source[i];
  into = InsertOptions::Restore(target);
}

void SaveInsertPage(uint32_t kind, InsertPage page, const InsertOptions& options) {
  const PageBytes& stored = kPages[static_cast<uint32_t>(page)];
  const InsertOptions::Bytes bytes = options.Store();
  DialogKey key(KeyName(stored, kind), DialogKey::Access::kWrite);
  key.WriteBinary("Data", bytes.data() + stored.offset, static_cast<uint32_t>(stored.size));
}
