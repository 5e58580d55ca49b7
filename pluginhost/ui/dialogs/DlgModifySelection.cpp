/*
 * Runs a modal sheet with a combo box of selection filters and the settings page of the chosen
 * one. WM_INITDIALOG fills the combo and the parameter sets in m_sets, picks an item and lets
 * SelectPlugin build its page. From then on edits reach m_sets through OnChange, and OnOK carries
 * them on to the catalogue and the preferences. m_current is the catalogue index whose page is
 * shown, -1 for none, and m_creatingPage mutes OnChange while the dialog itself fills the page.
 */
#include "pluginhost/ui/dialogs/DlgModifySelection.h"

#include <cstring>

#include "app/preferences/PreferenceKey.h"
#include "framework/core/base/Memory.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "platform/listcontrols.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "pluginhost/ui/dialogs/PluginComboItems.h"

namespace {

constexpr char kSubkey[] = "DlgModifySelection";
constexpr uint32_t kPresetGroup = 11;
constexpr UINT kNoModifiersText = 5396;
constexpr UINT kProgramTitle = 5033;
constexpr uint32_t kBoxFlags = 9;

}  // namespace

DlgModifySelection::DlgModifySelection(PluginCatalog& catalog, uint32_t documentKind, const CLSID* preset)
    : PropSheet(false), m_catalog(catalog), m_presets(PresetPane::kNoMnemonic), m_documentKind(documentKind) {
  if (preset) m_presetClsid = *preset;
}

DlgModifySelection::~DlgModifySelection() = default;

INT_PTR DlgModifySelection::AddPages(HWND owner) {
  AddPage(&m_page, -1);
  return DoModalAt(kTemplate, owner, 0);
}

HWND DlgModifySelection::Combo() const { return GetDlgItem(GetHandle(), kComboId); }

bool DlgModifySelection::FillCombo(HWND window) {
  return FillPluginCombo(m_catalog, GetDlgItem(window, kComboId), kCategory, m_documentKind, IID_ISelectionFilter, m_sets);
}

void DlgModifySelection::Preselect() {
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", kSubkey, PreferenceKey::Mode::kLoad, true);
  ModifySelectionRecord stored;
  if (key.ReadBinary("Data", &stored, sizeof(stored))) {
    // The bytes come from storage, so the end is forced: 100 non-zero characters are read as 99
    // instead of running past the field.
    stored.progId[sizeof(stored.progId) - 1] = 0;
    m_record = stored;
  }
  int32_t index = -1;
  const CLSID none{};
  // A preset wins over the stored class, which is not even read when the caller gave one.
  if (std::memcmp(&m_presetClsid, &none, sizeof(CLSID)) != 0) {
    m_catalog.FindByClsid(&index, m_presetClsid, kCategory);
  } else {
    // Only the stored class picks the plug-in, never the record's index.
    String clsid;
    key.Value("Clsid", clsid, "", PreferenceKey::Saved::kNo);
    if (m_catalog.FindByClsidString(clsid, kCategory, &index) != kStatusOk) index = -1;
  }
  // Item 0 stands in when no plug-in was found or the one found is not in the combo.
  int32_t item = 0;
  if (index < 0 || m_catalog.FindComboItem(Combo(), index, &item) != kStatusOk) item = 0;
  // CB_SETCURSEL sends no CBN_SELCHANGE, so SelectPlugin has to be called by hand.
  SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  SelectPlugin();
}

// Swaps the hosted page for that of the combo's plug-in. The new plug-in is asked for its settings
// interface before the old page is touched, so one that cannot answer leaves the page and
// m_current as they were.
void DlgModifySelection::SelectPlugin() {
  const int32_t index = SelectedPluginIndex(Combo());
  if (index == m_current || index < 0) return;
  PluginEntry* entry = m_catalog.entry(index);
  IPluginSettings* settings = nullptr;
  if (!entry || !entry->instance ||
      FAILED(entry->instance->QueryInterface(IID_IPluginSettings, reinterpret_cast<void**>(&settings)))) {
    return;
  }
  if (m_current >= 0) {
    BOOL changed = FALSE;
    // The old page is read into m_sets while it still exists; if that fails it stays up and only
    // the new reference is given back.
    if (m_catalog.CaptureComboParams(Combo(), m_current, m_sets, &changed) != kStatusOk) {
      settings->Release();
      return;
    }
    IPluginSettings* old = nullptr;
    if (SUCCEEDED(m_catalog.entry(m_current)->instance->QueryInterface(IID_IPluginSettings,
                                                                       reinterpret_cast<void**>(&old)))) {
      old->DestroyPage();
      old->Release();
    }
  }
  m_current = index;
  // The new page may report changes while it is built and filled; OnChange ignores them until the
  // flag is cleared, so a half-filled page is not captured.
  m_creatingPage = 1;
  // Without a container the page area stays empty and the rest still works.
  if (m_page.Container()) settings->CreatePage(static_cast<IHostUI*>(this), m_page.Container());
  m_catalog.PushComboParams(Combo(), m_current, m_sets);
  m_creatingPage = 0;
  settings->Release();
}

void DlgModifySelection::OnInitDialog(HWND window) {
  m_presets.SetOwnerSettings(kPresetGroup, this);
  PlacePresetPane(window, kPresetId, m_presets);
  if (!FillCombo(window)) {
    MsgBox::Show(window, ResourceString(kNoModifiersText).c_str(), ResourceString(kProgramTitle).c_str(), MB_ICONHAND, kBoxFlags, 0);
    EndModal(window, IDCANCEL);
    return;
  }
  Preselect();
  // The flag starts at 1, and SelectPlugin clears it only when it gets as far as building a page.
  // This covers its early returns.
  m_creatingPage = 0;
}

HRESULT DlgModifySelection::OnChange() {
  if (m_creatingPage) return S_OK;
  BOOL changed = FALSE;
  if (m_catalog.CaptureComboParams(Combo(), m_current, m_sets, &changed) != kStatusOk) return E_FAIL;
  if (m_presets.GetHandle()) m_presets.SetModified(TRUE);
  return S_OK;
}

void DlgModifySelection::OnOK() {
  // Taking the focus away from a field lets it finish its edit before the page is captured.
  SetFocus(GetDlgItem(GetHandle(), IDOK));
  BOOL changed = FALSE;
  m_catalog.CaptureComboParams(Combo(), m_current, m_sets, &changed);
  ApplyAll();
  PluginEntry* entry = m_catalog.entry(m_current);
  if (entry) {
    // The fresh record is all zero and at most 99 characters are copied, so progId ends in a zero
    // even for a longer name.
    m_record = ModifySelectionRecord{};
    m_record.index = static_cast<uint32_t>(m_current);
    std::strncpy(m_record.progId, entry->name, sizeof(m_record.progId) - 1);
    PreferenceKey key(DialogsApplicationKey(), "Dialogs", kSubkey, PreferenceKey::Mode::kSave, true);
    key.WriteBinary("Data", &m_record, sizeof(m_record));
    String clsid;
    if (m_catalog.ClsidString(m_current, clsid) == kStatusOk) {
      key.Value("Clsid", clsid, "", PreferenceKey::Saved::kYes);
    }
  }
  m_catalog.StoreComboSets(Combo(), m_sets);
  EndModal(GetHandle(), IDOK);
}

Status DlgModifySelection::GetData(void** block, uint32_t* size) {
  return SnapshotShownItem(m_catalog, Combo(), m_current, m_sets, block, size);
}

Status DlgModifySelection::SetData(const void* block, uint32_t size) {
  int32_t index = -1;
  const Status status = RestoreShownItem(m_catalog, Combo(), kCategory, m_sets, block, size, &index);
  if (status != kStatusOk) return status;
  // The set belongs to the page already shown, so the page is refilled in place and not rebuilt.
  if (index == m_current) {
    m_creatingPage = 1;
    m_catalog.PushComboParams(Combo(), m_current, m_sets);
    m_creatingPage = 0;
    return kStatusOk;
  }
  // The loaded set must not be overwritten by the page being left.
  if (m_current >= 0) {
    IPluginSettings* old = nullptr;
    if (SUCCEEDED(m_catalog.entry(m_current)->instance->QueryInterface(IID_IPluginSettings,
                                                                       reinterpret_cast<void**>(&old)))) {
      old->DestroyPage();
      old->Release();
    }
    // With -1 SelectPlugin skips its capture and cannot take the new index for the one already
    // shown.
    m_current = -1;
  }
  SelectPlugin();
  return kStatusOk;
}

INT_PTR DlgModifySelection::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const INT_PTR answer = PropSheet::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      return answer;
    }
    case WM_CLOSE:
      EndModal(window, 0);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        OnOK();
        return 1;
      }
      if (LOWORD(wParam) == kComboId) {
        if (HIWORD(wParam) == CBN_SELCHANGE) {
          if (m_presets.GetHandle()) m_presets.SetModified(TRUE);
          SelectPlugin();
        }
        return 1;
      }
      return PropSheet::DialogProc(window, message, wParam, lParam);
    default:
      return PropSheet::DialogProc(window, message, wParam, lParam);
  }
}

void DlgModifySelection::OnDestroy() {
  if (PluginEntry* entry = m_catalog.entry(m_current)) {
    IPluginSettings* settings = nullptr;
    if (SUCCEEDED(entry->instance->QueryInterface(IID_IPluginSettings, reinterpret_cast<void**>(&settings)))) {
      settings->DestroyPage();
      settings->Release();
    }
  }
  PropSheet::OnDestroy();
}
