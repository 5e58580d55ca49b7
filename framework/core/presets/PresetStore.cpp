/*
 * Loads preset records from a chunk file into heap entries the store owns, hands groups of them
 * out as copies, and writes the whole set back through a temporary file. Open settles the path and
 * calls Load; Save, Close and the destructor depend on that path, and an empty one means there is
 * nowhere to save. EntryFromRecord checks and unpacks the layout that WriteRecords builds: header,
 * UTF-16 name, data. A file that exists but will not open sets m_loadFailed, which makes the next
 * Save move it aside first.
 */
#include "framework/core/presets/PresetStore.h"

#include <cstring>
#include <new>
#include <vector>

#include "framework/core/base/Memory.h"
#include "framework/core/io/ChunkFile.h"
#include "framework/core/io/FilePath.h"
#include "framework/core/io/FileSystem.h"
#include "framework/core/presets/PresetRecord.h"
#include "framework/core/presets/UserFiles.h"
#include "platform/kernel.h"

namespace {

constexpr int64_t kMaxRecordSize = int64_t{1} << 32;
// One UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair needs four for its two units,
// so the bound holds there too.
constexpr int kUtf8BytesPerUnit = 3;
constexpr const char kDamagedSuffix[] = ".bad";
constexpr const char kTemporaryPrefix[] = "cps";

// The name as UTF-8, read only inside its nameBytes even when its
// terminator is missing.
String NameFromUtf16(const uint8_t* bytes, uint32_t nameBytes) {
  size_t units = nameBytes / 2;
  // The extra zeroed unit terminates the name even if the record's own terminator is missing.
  std::vector<WCHAR> wide(units + 1, 0);
  std::memcpy(wide.data(), bytes, units * sizeof(WCHAR));
  std::vector<char> text(units * kUtf8BytesPerUnit + 1, 0);
  WideToMultiByte(text.data(), wide.data(), static_cast<int>(text.size()));
  return String(text.data());
}

// Load has already checked that size reaches kPresetHeaderSize, so the header can be copied out
// before anything in it is trusted.
PresetStoreEntry* EntryFromRecord(const uint8_t* record, int64_t size, uint32_t type) {
  PresetRecordHeader header;
  std::memcpy(&header, record, sizeof header);
  // The lengths must add up to the record size exactly, which keeps the name and data copies below
  // inside the record. The sum is made in 64 bits so two large 32-bit lengths cannot wrap: 8 name
  // bytes and 100 data bytes need a record of kPresetHeaderSize + 108.
  if (header.headerSize != kPresetHeaderSize || header.version != kPresetVersion || header.reserved != 0 ||
      header.nameBytes < 2 || header.nameBytes % 2 != 0 ||
      size != int64_t{kPresetHeaderSize} + header.nameBytes + header.dataBytes) {
    return nullptr;
  }
  auto* entry = new (std::nothrow) PresetStoreEntry;
  if (entry == nullptr) return nullptr;
  entry->name = NameFromUtf16(record + kPresetHeaderSize, header.nameBytes);
  entry->groupId = type;
  if (!entry->SetData(record + kPresetHeaderSize + header.nameBytes, header.dataBytes)) {
    delete entry;
    return nullptr;
  }
  return entry;
}

}  // namespace

PresetStoreEntry::~PresetStoreEntry() { MemFree(data); }

// The old block is freed before the new one is filled, so bytes must not point into this entry's
// own data. After a failed allocation the entry is empty with dataSize 0, never a size without a
// block.
bool PresetStoreEntry::SetData(const void* bytes, uint32_t size) {
  MemFree(data);
  data = nullptr;
  dataSize = 0;
  if (size == 0) return true;
  data = MemAlloc(size);
  if (data == nullptr) return false;
  std::memcpy(data, bytes, size);
  dataSize = size;
  return true;
}

PresetStoreEntry* PresetStoreEntry::Clone(uint32_t group) const {
  auto* copy = new (std::nothrow) PresetStoreEntry;
  if (copy == nullptr) return nullptr;
  copy->name = name;
  copy->groupId = group;
  if (!copy->SetData(data, dataSize)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

PresetStore::PresetStore() = default;

PresetStore::~PresetStore() {
  // Close empties the path, so a store closed explicitly is not written a second time here.
  if (!m_path.IsEmpty()) Save();
}

Status PresetStore::Open(const char* fileName, String* resolvedPath) {
  String path;
  Status resolved = ResolvePresetFile(path, fileName);
  m_path = path;
  if (resolvedPath != nullptr) *resolvedPath = path;
  // The low two bits tell an error from a notice: 0x40002 and 0xf0002 give 2 and stop here, while
  // 0x60001 gives 1 and the installed file is loaded.
  if ((resolved & 3) == 2) return resolved;
  Status loaded = Load();
  return loaded != 0 ? loaded : resolved;
}

Status PresetStore::Load() {
  m_entries.DeleteAll();
  m_loadFailed = false;
  if (m_path.IsEmpty()) return kStatusFailed;
  ChunkFile file;
  int opened = file.Open(m_path);
  if (opened != 0) {
    // Only a file that is really there counts as damaged; a missing one leaves nothing to keep.
    m_loadFailed = FileExists(m_path) != 0;
    return static_cast<Status>(opened);
  }
  for (int64_t position = 0; position < file.GetRecordCount(); ++position) {
    int64_t size = 0;
    // The upper bound keeps the size within 32 bits, and the lower one guarantees a whole header
    // for EntryFromRecord.
    if (file.GetRecordSizeAt(position, &size) != 0 || size < kPresetHeaderSize || size >= kMaxRecordSize) continue;
    auto* record = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
    if (record == nullptr) continue;
    uint32_t type = 0;
    PresetStoreEntry* entry = nullptr;
    if (file.ReadRecordAt(position, record, size, &type) == 0) entry = EntryFromRecord(record, size, type);
    MemFree(record);
    // The array owns an entry only once Add has succeeded; until then it must be deleted here.
    if (entry != nullptr && m_entries.Add(entry) != 0) delete entry;
  }
  file.Close();
  return 0;
}

Status PresetStore::SetAsideDamagedFile() {
  if (!m_loadFailed || !FileExists(m_path)) return 0;
  String aside = m_path + kDamagedSuffix;
  if (!MoveFileExA(m_path, aside, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return kStatusFailed;
  // Cleared so that a later save does not set aside the good file written in the meantime.
  m_loadFailed = false;
  return 0;
}

Status PresetStore::WriteRecords(const char* name) {
  ChunkFile file;
  if (file.Create(name) != 0) return kStatusFailed;
  bool failed = false;
  for (int32_t i = 0; i < m_entries.GetCount(); ++i) {
    const PresetStoreEntry* entry = m_entries.GetAt(i);
    int units = entry->name.GetLength() + 1;
    uint32_t nameBytes = 0;
    std::vector<WCHAR> wide(static_cast<size_t>(units), 0);
    int written = MultiByteToWide(wide.data(), entry->name, units);
    // At least one unit is stored even when the conversion yields nothing, because EntryFromRecord
    // refuses a name under 2 bytes. A three-letter ASCII name takes 4 units with its terminator,
    // so 8 bytes.
    nameBytes = static_cast<uint32_t>(written > 0 ? written : 1) * sizeof(WCHAR);
    int64_t size = int64_t{kPresetHeaderSize} + nameBytes + entry->dataSize;
    auto* record = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
    if (record == nullptr) {
      failed = true;
      // The remaining entries are still written, but the failure is remembered and Save then
      // throws the temporary file away.
      continue;
    }
    PresetRecordHeader header{kPresetHeaderSize, kPresetVersion, 0, nameBytes, entry->dataSize};
    std::memcpy(record, &header, sizeof header);
    std::memcpy(record + kPresetHeaderSize, wide.data(), nameBytes);
    // An entry without data has a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (entry->dataSize != 0) std::memcpy(record + kPresetHeaderSize + nameBytes, entry->data, entry->dataSize);
    if (file.WriteRecord(entry->groupId, record, size) != 0) failed = true;
    MemFree(record);
  }
  if (file.Close() != 0) failed = true;
  return failed ? kStatusFailed : 0;
}

Status PresetStore::Save() {
  if (m_path.IsEmpty()) return kStatusFailed;
  DWORD attributes = GetFileAttributesA(m_path);
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  // A read-only file is the user's choice that this session saves nothing.
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return kStatusFailed;
  if (SetAsideDamagedFile() != 0) return kStatusFailed;
  // Asked again because setting the damaged file aside may just have removed it, and the answer
  // picks the call below.
  exists = FileExists(m_path) != 0;
  String folder;
  if (GetDirectoryPart(m_path, folder) != 0) folder = "./";
  char temporary[MAX_PATH] = {};
  // The temporary file goes into the target's own folder so that the final step is a rename on one
  // volume, not a copy.
  if (GetTempFileNameA(folder, kTemporaryPrefix, 0, temporary) == 0) return kStatusFailed;
  bool saved = WriteRecords(temporary) == 0;
  if (saved) {
    // ReplaceFileA needs an existing target, so a first save has to use MoveFileExA instead.
    saved = exists ? ReplaceFileA(m_path, temporary, nullptr, 0, nullptr, nullptr)
                   : MoveFileExA(temporary, m_path, MOVEFILE_WRITE_THROUGH);
  }
  if (!saved) DeleteFileA(temporary);
  return saved ? 0 : kStatusFailed;
}

Status PresetStore::Close() {
  Status status = Save();
  m_path.Empty();
  m_entries.DeleteAll();
  return status;
}

Status PresetStore::GetGroup(uint32_t groupId, PresetEntryArray& entries) const {
  entries.DeleteAll();
  for (int32_t i = 0; i < m_entries.GetCount(); ++i) {
    const PresetStoreEntry* entry = m_entries.GetAt(i);
    if (entry->groupId != groupId) continue;
    PresetStoreEntry* copy = entry->Clone(groupId);
    if (copy != nullptr && entries.Add(copy) != 0) delete copy;
  }
  return 0;
}

Status PresetStore::SetGroup(uint32_t groupId, const PresetEntryArray& entries) {
  // Runs backwards because RemoveAt shifts the later entries down: with groups 5, 7, 5 and group 5
  // replaced, indexes 2 and 0 go and index 1 is still visited. The new copies then land at the end
  // of the store.
  for (int32_t i = m_entries.GetCount() - 1; i >= 0; --i) {
    if (m_entries.GetAt(i)->groupId != groupId) continue;
    delete m_entries.GetAt(i);
    m_entries.RemoveAt(i, 1);
  }
  for (int32_t i = 0; i < entries.GetCount(); ++i) {
    PresetStoreEntry* copy = entries.GetAt(i)->Clone(groupId);
    if (copy != nullptr && m_entries.Add(copy) != 0) delete copy;
  }
  return 0;
}
