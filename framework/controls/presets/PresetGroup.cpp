/*
 * Edits one group's presets in memory, between a Load that fills the list and a Save that hands it
 * to the store. Lookups by name share FindName, which is case-sensitive and returns the first
 * match. Without a store, Load and Save both fail, yet still empty the list.
 */
#include "framework/controls/presets/PresetGroup.h"

#include <cstring>
#include <memory>

#include "framework/core/app/AppModule.h"

PresetStore* ModulePresetStore() {
  AppModule* module = AppModule::Get();
  return module ? dynamic_cast<PresetStore*>(module->GetPresetStore()) : nullptr;
}

Status PresetGroup::Load() {
  m_entries.Clear();
  return m_store ? m_store->GetGroup(m_groupId, m_entries) : kStatusFailed;
}

Status PresetGroup::Save() {
  const Status status = m_store ? m_store->SetGroup(m_groupId, m_entries) : kStatusFailed;
  // Runs even when the store reported failure, so further edits need a fresh Load.
  m_entries.Clear();
  return status;
}

Status PresetGroup::Add(const char* name, const void* data, uint32_t size, int32_t index) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > m_entries.GetCount()) {
    return kStatusBadArgument;
  }
  auto entry = std::make_unique<PresetStoreEntry>();
  entry->name = name;
  entry->groupId = m_groupId;
  if (!entry->SetData(data, size)) {
    return kStatusOutOfMemory;
  }
  // Until release hands the entry to the list, the unique_ptr frees it on an early return.
  m_entries.InsertAt(entry.release(), index);
  return 0;
}

PresetStoreEntry* PresetGroup::FindName(const char* name) const {
  for (int32_t i = 0; i < m_entries.GetCount(); ++i) {
    if (std::strcmp(m_entries.GetAt(i)->name.c_str(), name) == 0) {
      return m_entries.GetAt(i);
    }
  }
  return nullptr;
}

Status PresetGroup::SetData(const char* name, const void* data, uint32_t size) {
  PresetStoreEntry* entry = FindName(name);
  if (!entry) {
    return kStatusFailed;
  }
  return entry->SetData(data, size) ? 0 : kStatusOutOfMemory;
}

Status PresetGroup::NameExists(const char* name) const { return FindName(name) ? kStatusFailed : 0; }

Status PresetGroup::RemoveAt(int32_t index) {
  if (index >= 0 && index < m_entries.GetCount()) {
    // Freed while its slot can still be read; an index out of range changes nothing and still
    // returns 0.
    delete m_entries.GetAt(index);
    m_entries.RemoveAt(index, 1);
  }
  return 0;
}
