/*
 * Finds catalogue entries by walking entries_ in stored order, so the first match wins, and asks
 * the found plug-in for its names, extension, companion or parameter count. Two mask tests apply:
 * Next and AnyMatch want all of an entry's category bits inside the mask, while name, class id and
 * ordinal lookups need one shared bit. Command ids reach an entry through the range table and
 * NthIndex. An index stays meaningful only while the order of entries_ does not change.
 */
#include <strings.h>

#include <algorithm>

#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

// Lookups that take a category mask see an entry when its category shares a bit with it.
bool InMask(const PluginEntry& entry, uint32_t categoryMask) { return (entry.category & categoryMask) != 0; }

// A walk of Next: no category bit outside the mask, and a shared kind.
bool Passes(const PluginEntry& entry, uint32_t categoryMask, uint32_t kindMask) {
  // A category of 6 fails a mask of 2 here, because 6 & 2 is 2, while InMask accepts it.
  return (entry.category & categoryMask) == entry.category && (entry.docKinds & kindMask) != 0;
}

// Menu command ranges: the n-th entry of the range's categories.
struct CommandRange {
  uint32_t first;
  uint32_t last;
  uint32_t categoryMask;
};
// Both ends belong to a range and no two overlap, so at most one matches a command id; ids from
// 12000 to 15999 match none.
constexpr CommandRange kCommandRanges[] = {
    {9000, 9999, kCategoryTool},          {10000, 10999, kCategorySelection},
    {11000, 11999, kCategoryPath},        {16000, 16199, kCategoryEffect},
    {16200, 16399, kCategoryColorAdjustment}, {16400, 16599, kCategoryDeformation},
    {16600, 16799, kCategoryRender},
};
// Menu and status texts are cut to this many bytes.
constexpr int kCommandTextBytes = 200;

// The name the entry shows in its category, as 8-bit text of at most maxBytes.
Status EntryName(const PluginEntry& entry, String& name, int maxBytes) {
  PluginNames names;
  names.Clear();
  if (FAILED(entry.instance->GetNames(&names))) return kStatusFailed;
  // Each name is zero-terminated within its field, even when the plug-in filled it up.
  for (auto& field : names.names) field[PluginNames::kNameLength - 1] = 0;
  char text[PluginNames::kNameLength * 4];
  // The smaller of the caller's limit and the buffer holds. The int is spelled out because the two
  // arguments differ in type.
  WideToMultiByte(text, names.NameFor(entry.category), std::min<int>(maxBytes, sizeof text));
  name = text;
  return kStatusOk;
}

}  // namespace

// Resumes after *cursor; -1 or less starts at the first entry. The instance comes with a reference
// that the caller must release, and is null when the walk ends.
Status PluginCatalog::Next(int32_t* cursor, uint32_t categoryMask, uint32_t kindMask, IPlugin** instance) const {
  *instance = nullptr;
  for (int32_t index = std::max(*cursor + 1, 0); index < count(); ++index) {
    const PluginEntry& found = *entries_[static_cast<size_t>(index)];
    if (!Passes(found, categoryMask, kindMask)) continue;
    *cursor = index;
    found.instance->AddRef();
    *instance = found.instance;
    return kStatusOk;
  }
  *cursor = kNoEntry;
  return kStatusFailed;
}

int PluginCatalog::AnyMatch(uint32_t categoryMask, uint32_t kindMask) const {
  for (const auto& found : entries_) {
    if (Passes(*found, categoryMask, kindMask)) return 1;
  }
  return 0;
}

// The name compared is the listed one; DisplayName leads from it to the one the plug-in shows.
Status PluginCatalog::FindByName(int32_t* index, const char* name, uint32_t categoryMask) const {
  for (int32_t n = 0; n < count(); ++n) {
    const PluginEntry& found = *entries_[static_cast<size_t>(n)];
    if (InMask(found, categoryMask) && strcasecmp(found.name, name) == 0) {
      *index = n;
      return kStatusOk;
    }
  }
  *index = kNoEntry;
  return kStatusFailed;
}

Status PluginCatalog::FindByClsid(int32_t* index, REFCLSID clsid, uint32_t categoryMask) const {
  for (int32_t n = 0; n < count(); ++n) {
    const PluginEntry& found = *entries_[static_cast<size_t>(n)];
    if (InMask(found, categoryMask) && found.clsid == clsid) {
      *index = n;
      return kStatusOk;
    }
  }
  *index = kNoEntry;
  return kStatusFailed;
}

Status PluginCatalog::FindByClsidString(const String& text, uint32_t categoryMask, int32_t* index) const {
  WCHAR wide[CHARS_IN_GUID + 1];
  CLSID clsid;
  // A braced class id is 38 characters, one less than CHARS_IN_GUID, so longer text is refused
  // before it reaches the fixed buffer.
  if (text.IsEmpty() || text.GetLength() >= CHARS_IN_GUID || !MultiByteToWide(wide, text.c_str(), CHARS_IN_GUID + 1) ||
      FAILED(CLSIDFromString(wide, &clsid))) {
    *index = kNotFound;
    return kStatusFailed;
  }
  return FindByClsid(index, clsid, categoryMask);
}

// Ignores the category, so of several entries sharing a class id the first is returned.
int32_t PluginCatalog::IndexOfClsid(REFCLSID clsid) const {
  for (int32_t n = 0; n < count(); ++n) {
    if (entries_[static_cast<size_t>(n)]->clsid == clsid) return n;
  }
  return kNotFound;
}

// Compares pointers without querying, so only the very interface pointer the entry keeps is found.
int32_t PluginCatalog::IndexOfInstance(const IUnknown* instance) const {
  for (int32_t n = 0; n < count(); ++n) {
    if (entries_[static_cast<size_t>(n)]->instance == instance) return n;
  }
  return kNotFound;
}

Status PluginCatalog::NthIndex(int32_t n, int32_t* index, uint32_t categoryMask) const {
  for (int32_t at = 0; at < count(); ++at) {
    // n drops only at entries in the mask. With matches at 1, 4 and 6, n = 2 becomes 1, then 0,
    // and index 6 is returned; a negative n finds nothing.
    if (InMask(*entries_[static_cast<size_t>(at)], categoryMask) && n-- == 0) {
      *index = at;
      return kStatusOk;
    }
  }
  *index = kNoEntry;
  return kStatusFailed;
}

// Counterpart of NthIndex: counts matches from -1 up to and including index, so with matches at 1,
// 4 and 6, index 4 gives 1. An index between matches gives the ordinal of the match before it.
Status PluginCatalog::OrdinalOf(int32_t index, int32_t* ordinal, uint32_t categoryMask) const {
  *ordinal = -1;
  if (index < 0 || index >= count()) return kStatusFailed;
  for (int32_t at = 0; at <= index; ++at) {
    if (InMask(*entries_[static_cast<size_t>(at)], categoryMask)) ++*ordinal;
  }
  return *ordinal < 0 ? kStatusFailed : kStatusOk;
}

// Each failure, from a missing entry to a class id that is not in the catalogue, comes back as
// kNotFound.
int32_t PluginCatalog::CompanionIndex(int32_t index) const {
  const PluginEntry* found = entry(index);
  if (!found) return kNotFound;
  IFileFilter* filter = QueryPlugin<IFileFilter>(found->instance, IID_IFileFilter);
  if (!filter) return kNotFound;
  CLSID companion;
  const HRESULT hr = filter->GetCompanionClsid(&companion);
  filter->Release();
  return FAILED(hr) ? kNotFound : IndexOfClsid(companion);
}

Status PluginCatalog::ExportExtension(int32_t index, String& extension) const {
  extension.Empty();
  const PluginEntry* found = entry(index);
  if (!found) return kStatusFailed;
  IExportFilter* filter = QueryPlugin<IExportFilter>(found->instance, IID_IExportFilter);
  if (!filter) return kStatusFailed;
  PluginFileType type = {};
  const HRESULT hr = filter->GetFileType(&type);
  filter->Release();
  if (FAILED(hr)) return kStatusFailed;
  type.extension[PluginFileType::kExtensionLength - 1] = 0;
  extension = type.extension;
  return kStatusOk;
}

Status PluginCatalog::DisplayName(String& name, const char* pluginName) const {
  name.Empty();
  int32_t index = kNoEntry;
  if (FindByName(&index, pluginName, ~0u) != kStatusOk) return kStatusFailed;
  if (EntryName(*entries_[static_cast<size_t>(index)], name, PluginNames::kNameLength * 4) != kStatusOk) {
    name.Empty();
    return kStatusFailed;
  }
  return kStatusOk;
}

Status PluginCatalog::CommandText(String& text, uint32_t commandId) const {
  // Stays as the text when no range matches or a later step fails.
  text = "Tool";
  for (const CommandRange& range : kCommandRanges) {
    if (commandId < range.first || commandId > range.last) continue;
    int32_t index = kNoEntry;
    // The offset in the range is the ordinal: 16205 - 16200 = 5 asks for the sixth colour
    // adjustment entry.
    if (NthIndex(static_cast<int32_t>(commandId - range.first), &index, range.categoryMask) != kStatusOk) {
      return kStatusFailed;
    }
    String name;
    if (EntryName(*entries_[static_cast<size_t>(index)], name, kCommandTextBytes) != kStatusOk) return kStatusFailed;
    text = name;
    String key;
    const bool keyed = range.categoryMask == kCategoryTool || range.categoryMask == kCategorySelection;
    // The name "Lasso" with the key "L" reads "Lasso (L)"; without shortcuts_ or a key the bare
    // name stays.
    if (keyed && shortcuts_ && shortcuts_->GetShortcutText(commandId, key) == kStatusOk) {
      text += " (";
      text += key;
      text += ")";
    }
    return kStatusOk;
  }
  return kStatusFailed;
}

Status PluginCatalog::ClsidString(int32_t index, String& text) const {
  text.Empty();
  const PluginEntry* found = entry(index);
  if (!found) return kStatusFailed;
  WCHAR wide[CHARS_IN_GUID];
  if (!StringFromGUID2(found->clsid, wide, CHARS_IN_GUID)) return kStatusFailed;
  text = wide;
  return kStatusOk;
}

Status PluginCatalog::GetParamCount(int32_t index, int32_t* n) const {
  *n = 0;
  const PluginEntry* found = entry(index);
  if (!found) return kStatusFailed;
  IPluginSettings* settings = QueryPlugin<IPluginSettings>(found->instance, IID_IPluginSettings);
  if (!settings) return kStatusFailed;
  const HRESULT hr = settings->GetParamCount(n);
  settings->Release();
  if (FAILED(hr)) {
    *n = 0;
    return kStatusFailed;
  }
  return kStatusOk;
}

// Gives one set per entry, empty where nothing is stored, and replaces sets only once all copies
// succeeded.
Status PluginCatalog::CopyAllStartParams(std::vector<ParameterSet>& sets) const {
  std::vector<ParameterSet> copies(entries_.size());
  for (size_t n = 0; n < entries_.size(); ++n) {
    if (!entries_[n]->StartParams.empty() && copies[n].CopyFrom(entries_[n]->StartParams) != kStatusOk) {
      return kStatusOutOfMemory;
    }
  }
  sets = std::move(copies);
  return kStatusOk;
}

// Matches sets to entries by position, so entries_ must have kept its order since
// CopyAllStartParams. Surplus sets or entries are left alone, and a failed copy leaves the earlier
// ones stored.
Status PluginCatalog::StoreAllStartParams(const std::vector<ParameterSet>& sets) {
  for (size_t n = 0; n < sets.size() && n < entries_.size(); ++n) {
    Status status = entries_[n]->StartParams.CopyFrom(sets[n]);
    if (status != kStatusOk) return status;
  }
  return kStatusOk;
}
