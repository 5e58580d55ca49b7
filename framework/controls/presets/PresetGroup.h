// The presets of one dialog or plug-in page, edited in memory and handed
// back whole to the preset store.
#pragma once

#include <cstdint>

#include "framework/core/presets/PresetStore.h"

// The module's store, or null when it has none.
PresetStore* ModulePresetStore();

class PresetGroup {
 public:
  explicit PresetGroup(uint32_t groupId, PresetStore* store = ModulePresetStore())
      : m_groupId(groupId), m_store(store) {}
  virtual ~PresetGroup() = default;

  // Replaces the list by copies of the group's stored presets.
  Status Load();
  // The store takes copies of the list, which is then emptied.
  Status Save();
  // 0; 0x30002 for an index beyond the count; 0x20002 when the copy fails.
  Status Add(const char* name, const void* data, uint32_t size, int32_t index);
  // 0, or 0x40002 when no entry has exactly that name.
  Status SetData(const char* name, const void* data, uint32_t size);
  // 0x40002 when an entry of exactly that name exists, else 0.
  Status NameExists(const char* name) const;
  Status RemoveAt(int32_t index);

  int32_t GetCount() const { return m_entries.GetCount(); }
  const PresetStoreEntry* GetAt(int32_t index) const { return m_entries.GetAt(index); }

 private:
  PresetStoreEntry* FindName(const char* name) const;

  uint32_t m_groupId;
  PresetStore* m_store;
  PresetEntryArray m_entries;
};
