// A dialog's last state, kept as the REG_BINARY value "Data" of its key under
// "Dialogs": loaded only when type and size match, else the record's default
// stays whole; saved on OK, write failures ignored.
#pragma once

#include <array>

#include "app/dialogs/common/DialogKey.h"

template <typename Record>
Record LoadRememberedRecord(const char* keyName) {
  Record record;
  std::array<uint8_t, Record::kSize> bytes{};
  const DialogKey key(keyName, DialogKey::Access::kRead);
  if (key.ReadBinary("Data", bytes.data(), Record::kSize)) record.Unpack(bytes.data());
  return record;
}

template <typename Record>
void SaveRememberedRecord(const char* keyName, const Record& record) {
  std::array<uint8_t, Record::kSize> bytes{};
  record.Pack(bytes.data());
  DialogKey key(keyName, DialogKey::Access::kWrite);
  key.WriteBinary("Data", bytes.data(), Record::kSize);
}
