// The preset records, little-endian and without padding, both led by the
// entry's name. The panel record carries the caller's category mask and the
// plug-in's current values: a bytes or text value as its length and content,
// any other value as the whole in-memory record. The dialog record carries
// the combo item's set as a parameter blob.
#include <cstring>

#include "framework/core/base/Memory.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"

namespace {

// Covers the struct as laid out in memory, so a record fits only a build with the same ParamValue
// layout.
constexpr uint32_t kInlineValueSize = sizeof(ParamValue);

// The name field: twice the name's length plus 2 bytes, zero-padded.
uint32_t NameFieldSize(const char* name) { return static_cast<uint32_t>(2 * std::strlen(name) + 2); }

// The buffer must be zeroed beforehand, as the rest of the field supplies the terminator TakeName
// looks for. "Blur" gives a field of 2 * 4 + 2 = 10 bytes, and the cursor moves 14 with the size
// word.
uint8_t* PutNameField(uint8_t* at, const char* name, uint32_t nameBytes) {
  std::memcpy(at, &nameBytes, 4);
  std::memcpy(at + 4, name, std::strlen(name));
  return at + 4 + nameBytes;
}

// These types keep their content behind a pointer, so the content is written out instead of the
// struct.
bool HasBlock(uint32_t type) { return type == kParamBytes || type == kParamWideString; }

// Must add up exactly what SnapshotParams writes. The sum is 64-bit so that a large record exceeds
// UINT32_MAX instead of wrapping. One integer value under the name "Blur" takes 4 + 10 + 4 + 4 + 4
// = 26 bytes plus kInlineValueSize.
uint64_t RecordSize(uint32_t nameBytes, const ParamValue* values, int32_t count) {
  uint64_t size = 4 + uint64_t{nameBytes} + 4 + 4;
  for (int32_t n = 0; n < count; ++n) {
    const ParamValue& v = values[n];
    size += 4;
    if (v.type == kParamBytes) {
      size += 4 + uint64_t{v.bytes.data ? v.bytes.size : 0u};
    } else if (v.type == kParamWideString) {
      // Text takes two bytes per character plus a terminator: length 3 needs 8 bytes after the
      // size word.
      size += 4 + (v.str.text ? uint64_t{v.str.length} * 2 + 2 : 0u);
    } else {
      size += kInlineValueSize;
    }
  }
  return size;
}

// Reads within the record's size only.
class RecordReader {
 public:
  RecordReader(const uint8_t* data, uint32_t size) : data_(data), left_(size) {}

  bool Get(uint32_t* value) { return Read(value, sizeof *value); }
  bool Read(void* out, uint32_t size) {
    const uint8_t* at = Take(size);
    if (!at) return false;
    // Copied bytewise because a word in the record may lie at any alignment.
    std::memcpy(out, at, size);
    return true;
  }
  const uint8_t* Take(uint32_t size) {
    // Checked before either member moves, so a failed read consumes nothing. Size 0 succeeds even
    // at the record's end, which lets an empty block through.
    if (left_ < size) return nullptr;
    const uint8_t* at = data_;
    data_ += size;
    left_ -= size;
    return at;
  }
  uint32_t left() const { return left_; }

 private:
  const uint8_t* data_;
  uint32_t left_;
};

// 0, 0x20002 for a block that cannot be allocated, 0x40002 for a damaged record.
Status ReadSnapshotValue(RecordReader& reader, ParamValue& value) {
  uint32_t type = 0;
  if (!reader.Get(&type)) return kStatusFailed;
  if (HasBlock(type)) {
    uint32_t size = 0;
    if (!reader.Get(&size)) return kStatusFailed;
    const uint8_t* data = reader.Take(size);
    if (!data) return kStatusFailed;
    const int stored = type == kParamBytes ? value.SetBytes(data, size) : value.SetWideString(data, size);
    // The record holds no flags for block values, so they get fixed ones.
    value.animatable = 0;
    value.enabled = 1;
    return stored ? kStatusOk : kStatusOutOfMemory;
  }
  const uint8_t* whole = reader.Take(kInlineValueSize);
  if (!whole) return kStatusFailed;
  std::memcpy(static_cast<void*>(&value), whole, kInlineValueSize);
  // The stored record's own type word could name a block type, and the
  // pointer beside it is no block of ours.
  value.type = type;
  return kStatusOk;
}

// The name, or null for a field that runs past the record or holds no end.
const char* TakeName(RecordReader& reader) {
  uint32_t nameBytes = 0;
  if (!reader.Get(&nameBytes)) return nullptr;
  const uint8_t* name = reader.Take(nameBytes);
  // Without a zero inside the field, the name comparison in FindByName would run on past it.
  if (!name || std::memchr(name, 0, nameBytes) == nullptr) return nullptr;
  return reinterpret_cast<const char*>(name);
}

}  // namespace

// Measures the record first, then fills a single MemAlloc block that belongs to the caller on
// success; on failure *record is null.
Status PluginCatalog::SnapshotParams(void** record, uint32_t* size, int32_t index, uint32_t categoryMask) const {
  *record = nullptr;
  *size = 0;
  const PluginEntry* found = entry(index);
  if (!found) return kStatusFailed;
  ParamValue* values = nullptr;
  int32_t count = 0;
  if (CurrentPluginValues(found->instance, &values, &count) != kStatusOk) return kStatusFailed;

  const uint32_t nameBytes = NameFieldSize(found->name);
  const uint64_t total = RecordSize(nameBytes, values, count);
  if (total > UINT32_MAX) return kStatusFailed;
  auto* out = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(total)));
  if (!out) return kStatusFailed;
  std::memset(out, 0, static_cast<size_t>(total));
  uint8_t* at = PutNameField(out, found->name, nameBytes);
  auto put = [&at](const void* data, size_t bytes) {
    // A null block has 0 bytes, and memcpy must not be given a null pointer.
    if (bytes) std::memcpy(at, data, bytes);
    at += bytes;
  };
  put(&categoryMask, 4);
  put(&count, 4);
  for (int32_t n = 0; n < count; ++n) {
    const ParamValue& v = values[n];
    put(&v.type, 4);
    if (v.type == kParamBytes) {
      const uint32_t bytes = v.bytes.data ? v.bytes.size : 0;
      put(&bytes, 4);
      put(v.bytes.data, bytes);
    } else if (v.type == kParamWideString) {
      // Text must have its terminator right after length characters, since it is copied along. The
      // sum cannot wrap, as the total checked above already includes it.
      const uint32_t bytes = v.str.text ? v.str.length * 2 + 2 : 0;
      put(&bytes, 4);
      put(v.str.text, bytes);
    } else {
      put(&v, kInlineValueSize);
    }
  }
  *record = out;
  *size = static_cast<uint32_t>(total);
  return kStatusOk;
}

// Finds the plug-in by the record's name within the record's own mask, reads all values aside,
// then lets sink decide before the plug-in gets them. A damaged value thus changes no setting.
Status PluginCatalog::RestoreParams(const void* record, uint32_t size, uint32_t* categoryMask, int32_t* index,
                                    PluginFoundSink* sink) {
  *index = kNoEntry;
  RecordReader reader(static_cast<const uint8_t*>(record), record ? size : 0);
  const char* name = TakeName(reader);
  if (!name || !reader.Get(categoryMask)) return kStatusFailed;
  if (FindByName(index, name, *categoryMask) != kStatusOk) return kStatusFailed;
  IPluginSettings* settings =
      QueryPlugin<IPluginSettings>(entries_[static_cast<size_t>(*index)]->instance, IID_IPluginSettings);
  if (!settings) return kStatusFailed;

  uint32_t count = 0;
  ParamValue* values = nullptr;
  Status status = kStatusOk;
  // Every value takes at least its type word.
  if (!reader.Get(&count) || count > reader.left() / 4 || count > INT32_MAX) {
    status = kStatusFailed;
  } else if (count > 0 && !(values = ParamValue::NewArray(count))) {
    status = kStatusFailed;
  }
  for (uint32_t n = 0; status == kStatusOk && n < count; ++n) {
    if (ReadSnapshotValue(reader, values[n]) != kStatusOk) status = kStatusFailed;
  }
  if (status == kStatusOk && sink) status = sink->OnPluginFound(*index);
  if (status == kStatusOk) settings->SetParams(values, static_cast<int32_t>(count), TRUE);
  // Reached on failure too, which is why the steps above set status instead of returning.
  ParamValue::DestroyArray(values);
  settings->Release();
  return status;
}

// Records the item's kept set, not the plug-in's current values; edits still in the plug-in get
// here only after CaptureComboParams.
Status PluginCatalog::SnapshotComboItem(void** record, uint32_t* size, HWND combo, int32_t index,
                                        const std::vector<ParameterSet>& sets) const {
  *record = nullptr;
  *size = 0;
  int32_t item = kNoEntry;
  if (ComboItemOf(combo, index, sets.size(), &item) != kStatusOk) return kStatusFailed;
  const ParameterSet& set = sets[static_cast<size_t>(item)];
  const char* name = entry(index)->name;
  const uint32_t nameBytes = NameFieldSize(name);
  uint32_t blobSize = 0;
  set.BlobSize(&blobSize);
  // "Blur" with a blob of 100 bytes takes 4 + 10 + 4 + 100 = 118.
  const uint64_t total = 4 + uint64_t{nameBytes} + 4 + blobSize;
  if (total > UINT32_MAX) return kStatusFailed;
  auto* out = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(total)));
  if (!out) return kStatusOutOfMemory;
  std::memset(out, 0, static_cast<size_t>(total));
  uint8_t* at = PutNameField(out, name, nameBytes);
  std::memcpy(at, &blobSize, 4);
  set.WriteBlob(at + 4, blobSize);
  *record = out;
  *size = static_cast<uint32_t>(total);
  return kStatusOk;
}

// Changes the item's set only; the plug-in itself receives it when PushComboParams runs.
Status PluginCatalog::RestoreComboItem(const void* record, uint32_t size, HWND combo, uint32_t categoryMask,
                                       std::vector<ParameterSet>& sets, int32_t* item) {
  *item = kNoEntry;
  RecordReader reader(static_cast<const uint8_t*>(record), record ? size : 0);
  const char* name = TakeName(reader);
  int32_t index = kNoEntry;
  if (!name || FindByName(&index, name, categoryMask) != kStatusOk) return kStatusFailed;
  int32_t found = kNoEntry;
  // The position goes to a local first, so *item names an item only after full success.
  if (ComboItemOf(combo, index, sets.size(), &found) != kStatusOk) return kStatusFailed;
  uint32_t blobSize = 0;
  const uint8_t* blob = nullptr;
  if (!reader.Get(&blobSize) || !(blob = reader.Take(blobSize))) return kStatusFailed;
  // Read aside, so a damaged blob leaves the item's set as it was.
  ParameterSet read;
  const Status status = read.ReadBlob(blob, blobSize);
  if (status != kStatusOk) return status;
  // An empty set in the record leaves the item's set alone, yet the call succeeds.
  if (!read.empty()) sets[static_cast<size_t>(found)] = std::move(read);
  *item = found;
  return kStatusOk;
}
