/*
 * Lists the catalogue's matching plug-ins in a combo box and moves parameter sets between the
 * shown item and a preset record. The combo itself holds the link back to the catalogue: an item's
 * position differs from its catalogue index as soon as an entry is skipped, so the choice is read
 * through the item data. The list has to be filled first, because capturing, snapshotting and
 * restoring work on its items.
 */
#include "pluginhost/ui/dialogs/PluginComboItems.h"

#include "framework/controls/fields/Placeholder.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_views.h"
#include "platform/listcontrols.h"
#include "platform/window.h"

namespace {

constexpr size_t kComboNameLength = 100;

}  // namespace

// QueryInterface serves as a mere test: the reference it hands out is released at once. An entry
// without an instance answers nothing.
bool AnswersInterface(const PluginEntry& entry, REFIID iid) {
  IUnknown* answer = nullptr;
  if (!entry.instance || FAILED(entry.instance->QueryInterface(iid, reinterpret_cast<void**>(&answer)))) return false;
  answer->Release();
  return true;
}

void AddPluginItem(HWND combo, const PluginEntry& entry, int32_t index) {
  PluginNames names;
  names.Clear();
  entry.instance->GetNames(&names);
  char name[kComboNameLength + 1] = {};
  WideToMultiByte(name, names.names[0], static_cast<int>(kComboNameLength));
  // The conversion is limited to 100 characters and the buffer has 101, so this last place ends
  // the string even when the limit is reached.
  name[kComboNameLength] = 0;
  const LRESULT item = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // The data goes to the position CB_ADDSTRING returned, since a sorted combo may not append the
  // name at the end.
  SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), index);
}

bool FillPluginCombo(PluginCatalog& catalog, HWND combo, uint32_t category, uint32_t documentKind, REFIID iid,
                     std::vector<ParameterSet>& sets) {
  for (int32_t index = 0; index < catalog.count(); ++index) {
    PluginEntry* entry = catalog.entry(index);
    // One shared bit is enough for the document kind: docKinds 6 fits documentKind 2. Asking for
    // the interface also proves there is an instance, which AddPluginItem uses without a check.
    if (!entry || entry->category != category || !(entry->docKinds & documentKind) || !AnswersInterface(*entry, iid)) {
      continue;
    }
    AddPluginItem(combo, *entry, index);
  }
  const auto items = static_cast<int32_t>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  return items > 0 && catalog.InitComboSets(combo, sets, items) == kStatusOk;
}

void PlacePresetPane(HWND dialog, int placeholderId, PresetPane& pane) {
  RECT rect{};
  HWND placeholder = FindPlaceholder(dialog, placeholderId, &rect);
  if (!placeholder || pane.Create(dialog, placeholderId) != 0) return;
  MoveWindow(pane.GetHandle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  ReplacePlaceholder(placeholder, pane.GetHandle());
  ShowWindow(pane.GetHandle(), SW_SHOW);
}

Status SnapshotShownItem(PluginCatalog& catalog, HWND combo, int32_t current, std::vector<ParameterSet>& sets,
                         void** block, uint32_t* size) {
  BOOL changed = FALSE;
  // Captured first, so that the record holds what the page shows now; it is written whether or not
  // anything changed.
  catalog.CaptureComboParams(combo, current, sets, &changed);
  return catalog.SnapshotComboItem(block, size, combo, current, sets);
}

int32_t SelectedPluginIndex(HWND combo) {
  LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is chosen. In an empty combo the data request below fails
  // too, and the result is -1.
  if (item < 0) item = 0;
  return static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

Status RestoreShownItem(PluginCatalog& catalog, HWND combo, uint32_t category, std::vector<ParameterSet>& sets,
                        const void* block, uint32_t size, int32_t* index) {
  int32_t item = -1;
  const Status status = catalog.RestoreComboItem(block, size, combo, category, sets, &item);
  if (status != kStatusOk) return status;
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the caller has to show the new item's page itself.
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  *index = SelectedPluginIndex(combo);
  return kStatusOk;
}

void SetTabText(HWND tabs, int index, const String& text, bool insert) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(tabs, insert ? TCM_INSERTITEMA : TCM_SETITEMA, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&item));
}

const char* DialogsApplicationKey() {
  ModuleContext* module = ModuleContext::Get();
  return module ? module->GetShortName().c_str() : "";
}

String ResourceString(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}
