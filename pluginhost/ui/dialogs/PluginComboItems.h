// What the plug-in dialogs share in filling their plug-in lists and reading
// their records: the entries that answer a dialog's interface, each listed
// by its first name with its catalogue index as item data, and the
// program's key name under which "Dialogs" lies, and their tab texts.
#pragma once

#include <vector>

#include "framework/core/base/String.h"
#include "imaging/document/ParameterSet.h"
#include "platform/com.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/catalog/PluginEntry.h"
#include "pluginhost/ui/presets/PresetPane.h"

bool AnswersInterface(const PluginEntry& entry, REFIID iid);
// The plug-in's first name, at most 100 characters.
void AddPluginItem(HWND combo, const PluginEntry& entry, int32_t index);
// The category's entries for the document kind that answer iid, one set
// each; false when there are none.
bool FillPluginCombo(PluginCatalog& catalog, HWND combo, uint32_t category, uint32_t documentKind, REFIID iid,
                     std::vector<ParameterSet>& sets);
// The preset pane in the placeholder's place, shown.
void PlacePresetPane(HWND dialog, int placeholderId, PresetPane& pane);
// The shown plug-in's set with the page's values, as a preset record.
Status SnapshotShownItem(PluginCatalog& catalog, HWND combo, int32_t current, std::vector<ParameterSet>& sets,
                         void** block, uint32_t* size);
// The catalogue index of the chosen item (of the first when none is chosen).
int32_t SelectedPluginIndex(HWND combo);
// A preset record's set taken into its item, which is then chosen; *index its catalogue index.
Status RestoreShownItem(PluginCatalog& catalog, HWND combo, uint32_t category, std::vector<ParameterSet>& sets,
                        const void* block, uint32_t size, int32_t* index);
// Inserts or renames the tab control's tab.
void SetTabText(HWND tabs, int index, const String& text, bool insert);
const char* DialogsApplicationKey();
String ResourceString(UINT id);
