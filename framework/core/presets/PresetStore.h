// The program's named presets: binary records, each tagged with the group of
// the dialog or page it belongs to, kept in memory and stored in one chunk
// file. Used on the user-interface thread only.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/ObjPtrArray.h"
#include "framework/core/base/RefObject.h"
#include "framework/core/base/String.h"

struct PresetStoreEntry {
  PresetStoreEntry() = default;
  PresetStoreEntry(const PresetStoreEntry&) = delete;
  PresetStoreEntry& operator=(const PresetStoreEntry&) = delete;
  virtual ~PresetStoreEntry();

  // A copy of name and data; null without memory.
  PresetStoreEntry* Clone(uint32_t group) const;
  // Takes a copy of size bytes (no block for 0); false without memory.
  bool SetData(const void* bytes, uint32_t size);

  String name;
  void* data = nullptr;
  uint32_t dataSize = 0;
  uint32_t groupId = 0;
};

class PresetEntryArray : public ObjPtrArray<PresetStoreEntry> {
 public:
  PresetEntryArray() : ObjPtrArray<PresetStoreEntry>(16, 16) {}
};

class PresetStore : public RefObject {
 public:
  PresetStore();
  // Saves while a path is set.
  ~PresetStore() override;

  // Resolves the file among the user files and loads it. The resolution's
  // error comes back at once, then Load's; otherwise the resolution's answer
  // (0, or 0x60001 when the installed file is used).
  Status Open(const char* fileName, String* resolvedPath);
  // 0; 0x40002 without a path; the chunk file's status when it cannot be
  // opened. A record failing a check is skipped.
  Status Load();
  // Written beside the file and renamed over it, so a failed save leaves the
  // old file whole. 0x40002 without a path, for a read-only file, or when any
  // record, the write or the rename fails.
  Status Save();
  // Saves, then forgets the path and the entries; answers the save's status.
  Status Close();

  // Copies of the group's entries, in store order.
  Status GetGroup(uint32_t groupId, PresetEntryArray& entries) const;
  // Replaces the group's entries by copies of the given ones.
  Status SetGroup(uint32_t groupId, const PresetEntryArray& entries);

  const String& GetPath() const { return m_path; }
  int32_t GetCount() const { return m_entries.GetCount(); }

 private:
  Status SetAsideDamagedFile();
  Status WriteRecords(const char* name);

  String m_path;
  PresetEntryArray m_entries;
  // Set when the file exists but could not be read, so it is kept aside
  // before anything is saved in its place.
  bool m_loadFailed = false;
};
