// A dialog's last state, kept as the REG_BINARY value "Data" of its key under
// "Dialogs": loaded only when type and size match, else the record's default
// stays whole; saved on OK, write failures ignored. Presets carry the same bytes.
#pragma once

#include <array>

#include "app/dialogs/common/DialogKey.h"
#include "framework/core/base/Memory.h"
#include "framework/core/dialogs/Dialog.h"
#include "imaging/base/Status.h"
#include "platform/window.h"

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

// A preset's copy of the record, in the framework's allocator for the pane to free.
template <typename Record>
Status CopyRecordForPreset(const Record& record, void** block, uint32_t* size) {
  if (block == nullptr || size == nullptr) return kStatusFailed;
  void* copy = MemAlloc(Record::kSize);
  if (copy == nullptr) return kStatusOutOfMemory;
  record.Pack(static_cast<uint8_t*>(copy));
  *block = copy;
  *size = static_cast<uint32_t>(Record::kSize);
  return kStatusOk;
}

// A preset's record, taken only at its exact size.
template <typename Record>
Status RecordFromPreset(const void* block, uint32_t size, Record& record) {
  if (block == nullptr || size != Record::kSize) return kStatusFailed;
  record.Unpack(static_cast<const uint8_t*>(block));
  return kStatusOk;
}

// OK lets read() take the controls into the record, stores it and ends the
// dialog with 1; Cancel ends it with 0 and stores nothing. False for any
// other command.
template <typename Record, typename Read>
bool EndRememberedDialog(HWND window, WPARAM wParam, const Record& record, Read read) {
  if (LOWORD(wParam) == IDOK) {
    // Focus moves first, so a field being typed in commits.
    SetFocus(GetDlgItem(window, IDOK));
    read();
    SaveRememberedRecord(Record::kKey, record);
    Dialog::EndModal(window, 1);
    return true;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    Dialog::EndModal(window, 0);
    return true;
  }
  return false;
}
