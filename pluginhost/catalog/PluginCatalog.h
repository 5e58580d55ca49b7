// The installed plug-ins as the plug-in server lists them under
// HKEY_LOCAL_MACHINE: one entry, with its own kept instance, per plug-in and
// category. Built on the user-interface thread at start-up and unchanged
// afterwards, so worker threads may look entries up without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/base/String.h"
#include "imaging/document/DocDataBase.h"
#include "imaging/document/ParameterSet.h"
#include "imaging/base/Status.h"
#include "platform/com.h"
#include "pluginhost/catalog/PluginEntry.h"
#include "pluginhost/catalog/PluginFoundSink.h"
#include "pluginhost/catalog/ShortcutTexts.h"
#include "pluginhost/contract/IHostUI.h"

class PluginCatalog {
 public:
  static constexpr const char* kPluginListKey = "SOFTWARE\\Harrowmere\\Corvane\\1.5\\Plugins";
  static constexpr const char* kServerModule = "CorvMain.dll";
  // The server's self-registration export.
  static constexpr WORD kRegisterOrdinal = 4;
  // The program's registry name, under which the presets are kept.
  static constexpr const char* kApplicationName = "Corvane";
  static constexpr int32_t kNoEntry = -1;
  static constexpr int32_t kNotFound = -2;

  // eraseFlag: non-zero when the user discarded the stored preferences at start-up.
  explicit PluginCatalog(uint32_t eraseFlag = 0);
  virtual ~PluginCatalog();
  PluginCatalog(const PluginCatalog&) = delete;
  PluginCatalog& operator=(const PluginCatalog&) = delete;

  // Starts from an empty catalogue; entries that cannot be read are skipped.
  // 0, or 0x40002 when the key cannot be opened or a preset cannot be loaded.
  Status Load(const char* keyPath);
  // Load, and when that fails or finds nothing, let the server register
  // itself and load again. 0x40002 when there is still no plug-in.
  Status LoadRegistering(const char* keyPath, const char* serverModule);
  // Each kept instance receives its host information when it is made (erase
  // flag 0, the main window known so far); this sends it again with the main
  // window and the start-up erase flag.
  Status ResendHostInfo(HWND mainWindow);
  // Saves the presets, terminates and releases every kept instance, empties the catalogue.
  void Shutdown();

  // A new instance for one operation; the caller owns the reference.
  HRESULT CreateInstance(int32_t index, REFIID iid, void** instance);

  int32_t count() const { return static_cast<int32_t>(entries_.size()); }
  PluginEntry* entry(int32_t index) const;

  // cursor starts at -1; at the end it is -1 again and the answer 0x40002.
  Status Next(int32_t* cursor, uint32_t categoryMask, uint32_t kindMask, IPlugin** instance) const;
  int AnyMatch(uint32_t categoryMask, uint32_t kindMask) const;
  Status FindByName(int32_t* index, const char* name, uint32_t categoryMask) const;
  Status FindByClsid(int32_t* index, REFCLSID clsid, uint32_t categoryMask) const;
  // -2 for an empty or unreadable text, -1 for a class not found.
  Status FindByClsidString(const String& text, uint32_t categoryMask, int32_t* index) const;
  int32_t IndexOfClsid(REFCLSID clsid) const;
  int32_t IndexOfInstance(const IUnknown* instance) const;
  Status NthIndex(int32_t n, int32_t* index, uint32_t categoryMask) const;
  Status OrdinalOf(int32_t index, int32_t* ordinal, uint32_t categoryMask) const;
  int32_t CompanionIndex(int32_t index) const;
  Status ExportExtension(int32_t index, String& extension) const;
  Status DisplayName(String& name, const char* pluginName) const;
  Status ClsidString(int32_t index, String& text) const;
  // The entry a plug-in menu command names, by its name in its category,
  // tools and selection tools followed by " (key)" when a shortcut runs them;
  // 0x40002 with "Tool" when there is none.
  Status CommandText(String& text, uint32_t commandId) const;
  // The table the key texts come from; null shows none.
  void SetShortcutTexts(const ShortcutTexts* shortcuts) { shortcuts_ = shortcuts; }
  Status GetParamCount(int32_t index, int32_t* count) const;

  // The entry's stored start values, or the plug-in's defaults while none are
  // stored. 0x40002 when the plug-in has no settings.
  Status CurrentParams(int32_t index, IHostUI* hostUI, ParameterSet& values) const;
  // The values a freshly made settings page shows, read from a hidden window
  // owned by the main window; an export writer shows its options page too,
  // so its colour-reduction values are included. 0x40002 when a page fails.
  Status DefaultParams(IPluginSettings* settings, IHostUI* hostUI, ParameterSet& values) const;
  // The save options an export filter starts with for a content. When the
  // content was read by the companion of that filter and translateFileParams
  // is set (the user's "Save.TransferImportParams" is 0), a fresh instance of
  // the filter turns the file's own parameters into its options; otherwise,
  // or when that fails, the entry's current parameters and their status.
  Status LoadSaveOptions(const DocDataBase& content, int32_t exportIndex, bool translateFileParams, IHostUI* hostUI,
                         ParameterSet& options);

  // One copy of each entry's start values, in entry order; 0x20002 out of memory.
  Status CopyAllStartParams(std::vector<ParameterSet>& sets) const;
  // Entry i's start values become a copy of set i; the first failing copy ends it.
  Status StoreAllStartParams(const std::vector<ParameterSet>& sets);

  // The panel preset record of the plug-in's current values, allocated with
  // MemAlloc for the caller to free; 0x40002 when the plug-in cannot be asked.
  Status SnapshotParams(void** record, uint32_t* size, int32_t index, uint32_t categoryMask) const;
  // Finds the record's plug-in within its mask, tells sink, then pushes the
  // values with page update. 0x40002 for an unknown name or a damaged record,
  // else the sink's answer or 0.
  Status RestoreParams(const void* record, uint32_t size, uint32_t* categoryMask, int32_t* index,
                       PluginFoundSink* sink);

  // A dialog's plug-in combo box carries catalogue indices as item data, and
  // the dialog keeps one set per item in sets. Operations that take an index
  // find its item by that data and answer 0x40002, touching nothing, when no
  // item has it, the index names no entry or the item has no set.
  Status FindComboItem(HWND combo, int32_t index, int32_t* item) const;
  // sets becomes n sets, set i a copy of item i's entry's start values;
  // 0x40002 with sets unchanged when one of the first n items names no entry,
  // 0x20002 out of memory.
  Status InitComboSets(HWND combo, std::vector<ParameterSet>& sets, int32_t n) const;
  // Each item's entry's start values become a copy of the item's set. Checked
  // first: 0x40002 with nothing stored when an item names no entry or has no set.
  Status StoreComboSets(HWND combo, const std::vector<ParameterSet>& sets);
  // The plug-in's current values replace the item's set when they differ from
  // it (in count, type, number, bytes or text; limits and flags do not count),
  // and changed says whether they did.
  Status CaptureComboParams(HWND combo, int32_t index, std::vector<ParameterSet>& sets, BOOL* changed);
  // An empty set is filled from the plug-in's current values; any other is
  // pushed into the plug-in with page update. 0x40002 when it refuses.
  Status PushComboParams(HWND combo, int32_t index, std::vector<ParameterSet>& sets);
  // The dialog preset record of the item's set, allocated with MemAlloc for
  // the caller to free; 0x20002 when it cannot be allocated.
  Status SnapshotComboItem(void** record, uint32_t* size, HWND combo, int32_t index,
                           const std::vector<ParameterSet>& sets) const;
  // Reads the record's set into the combo item of the plug-in it names within
  // the mask (a set of no values leaves the item's set as it was). 0x40002 with
  // item -1 and every set unchanged for an unknown name, a plug-in not in the
  // combo or a damaged record.
  Status RestoreComboItem(const void* record, uint32_t size, HWND combo, uint32_t categoryMask,
                          std::vector<ParameterSet>& sets, int32_t* item);

  // The entry's stored sets under HKEY_CURRENT_USER. A preset that does not
  // fit is ignored and the defaults stay; 0x20002 out of memory.
  Status LoadPresets(PluginEntry& entry);
  Status SavePresets(const PluginEntry& entry);

 private:
  void Clear();
  Status LoadClass(REFCLSID clsid, const char* name);
  void CheckStoredCounts(PluginEntry& entry);
  HostInfo HostInfoFor(const PluginEntry& entry, uint32_t eraseFlag) const;
  // The combo item of an entry index, bounded by the number of sets.
  Status ComboItemOf(HWND combo, int32_t index, size_t setCount, int32_t* item) const;

  std::vector<std::unique_ptr<PluginEntry>> entries_;
  uint32_t eraseFlag_;
  HWND mainWindow_ = nullptr;
  const ShortcutTexts* shortcuts_ = nullptr;
};
