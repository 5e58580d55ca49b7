/*
 * Runs the file dialog with a list of plug-in indices kept parallel to its file types. The hook
 * follows the type shown while the dialog is open, and the Options button uses it to find the
 * plug-in whose sheet to run. When the sheet ends on another plug-in, the hook records that type's
 * position and cancels the system dialog, and the run loop opens it again there. Types must be
 * added before a run. Filter indices from the system count from 1, while list positions and
 * preselected types count from 0.
 */
#include "app/dialogs/files/DocFileDlg.h"

#include <sys/stat.h>

#include "app/dialogs/common/DialogKey.h"
#include "app/preferences/FrameSettings.h"
#include "platform/common_dialogs.h"
#include "platform/window.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/PluginCategory.h"

namespace {

constexpr uint32_t kMaxPathBytes = 260;

// Gives each dialog kind its own key, such as "DlgFile0" for Open and "DlgFile2" for Save As.
String LastPathKey(int32_t kind) {
  String name;
  name.Format("DlgFile%d", kind);
  return name;
}

bool IsFolder(const String& path) {
  struct stat info {};
  return !path.IsEmpty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool AnswersExportWriter(PluginCatalog& catalog, int32_t index) {
  const PluginEntry* entry = catalog.entry(index);
  if (entry == nullptr || entry->instance == nullptr) return false;
  void* writer = nullptr;
  if (FAILED(entry->instance->QueryInterface(IID_IExportWriter, &writer)) || writer == nullptr) return false;
  // A successful QueryInterface adds a reference; only the answer matters here, so it is given
  // back at once.
  static_cast<IUnknown*>(writer)->Release();
  return true;
}

}  // namespace

DocFileDlg::DocFileDlg(PluginCatalog* catalog, SaveOptionsSheet* options) : m_catalog(catalog), m_options(options) {}

Status DocFileDlg::AddPluginType(const char* name, const char* pattern, int32_t pluginIndex) {
  const Status status = AddFileType(name, pattern, new FileTypeTag(pluginIndex));
  // Recorded only after the type was accepted, since a refused type would shift each later plug-in
  // against its filter index.
  if (status == kStatusOk) m_typePlugins.push_back(pluginIndex);
  return status;
}

void DocFileDlg::SetSource(int32_t docKind, RefPtr<DocData> data, const FrameLayerSelection& frames) {
  m_docKind = docKind;
  m_source = data;
  m_sourceFrames = frames;
}

int32_t DocFileDlg::PluginOfType(uint32_t filterIndex) const {
  // Filter index 3 reads position 2. Index 0, which names no type, is treated like 1, and an index
  // past the list gives -1.
  const uint32_t index = filterIndex == 0 ? 0 : filterIndex - 1;
  return index < m_typePlugins.size() ? m_typePlugins[index] : -1;
}

int32_t DocFileDlg::ChosenPlugin() const { return PluginOfType(GetFilterIndex()); }

uint32_t DocFileDlg::PositionOfPlugin(int32_t plugin) const {
  for (size_t type = 0; type < m_typePlugins.size(); ++type) {
    if (m_typePlugins[type] == plugin) return static_cast<uint32_t>(type);
  }
  // 0 is also the position of the first type, so a caller cannot tell "not found" from "first" by
  // this result.
  return 0;
}

void DocFileDlg::LoadLastPath(int32_t kind) { LoadLastPathFrom(LastPathKey(kind)); }

void DocFileDlg::SaveLastPath(int32_t kind) const { SaveLastPathTo(LastPathKey(kind)); }

void DocFileDlg::LoadLastPathFrom(const char* keyName) {
  String folder;
  const DialogKey key(keyName, DialogKey::Access::kRead);
  if (!key.ReadText("LastPath", folder, kMaxPathBytes) || !IsFolder(folder)) folder.Empty();
  // With the preference off, the dialog's folder is left as it was. Saving does not look at the
  // preference, so the key stays current for when it is turned on.
  if (Preferences().DlgFile_RememberLastPath != 0) SetFolder(folder);
}

void DocFileDlg::SaveLastPathTo(const char* keyName) const {
  DialogKey key(keyName, DialogKey::Access::kWrite);
  key.WriteText("LastPath", GetFolder(), false);
}

int DocFileDlg::Run(int32_t kind, const char* initialName, uint32_t preselected) {
  LoadLastPath(kind);
  const int32_t templateId = kind == kSaveKind || kind == 3 ? kOptionsTemplate : -1;
  const int result = RunRestarting(kind, initialName, templateId, preselected, 0, nullptr);
  // A cancelled dialog leaves the stored folder alone.
  if (result != 0) SaveLastPath(kind);
  return result;
}

int DocFileDlg::RunRestarting(int32_t kind, const char* initialName, int32_t templateId, uint32_t preselected,
                              DWORD extraFlags, const char* title) {
  m_kind = kind;
  uint32_t index = preselected;
  int result = 0;
  for (;;) {
    m_restart = 0;
    result = DlgFile::Run(kind, initialName, templateId, index, extraFlags, title);
    m_shownType = 0;
    // The restart flag is tested before the result counts: a switch closes the dialog through
    // Cancel, and that must not end the loop as a user's cancel would.
    if (m_restart == 0) break;
    index = m_restartIndex;
  }
  m_restart = 0;
  return result;
}

void DocFileDlg::PlaceTemplate(HWND hookWindow, bool alignOptions) {
  const HWND dialog = GetParent(hookWindow);
  RECT client{};
  GetClientRect(dialog, &client);
  RECT own{};
  GetWindowRect(hookWindow, &own);
  SetWindowPos(hookWindow, HWND{}, 0, 0, client.right - client.left, own.bottom - own.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const HWND options = GetDlgItem(hookWindow, kOptionsButton);
  const HWND ok = GetDlgItem(dialog, IDOK);
  if (alignOptions && options != HWND{} && ok != HWND{}) {
    RECT okRect{};
    GetWindowRect(ok, &okRect);
    RECT button{};
    GetWindowRect(options, &button);
    // Takes the left edge from OK and the top from the button itself, both in screen coordinates.
    // With OK at 600 to 690 and the template's client area starting at 200, the button goes to x
    // 400 with width 90.
    POINT place{okRect.left, button.top};
    ScreenToClient(hookWindow, &place);
    SetWindowPos(options, HWND{}, place.x, place.y, okRect.right - okRect.left, button.bottom - button.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  UpdateOptionsButton(hookWindow);
}

void DocFileDlg::UpdateOptionsButton(HWND hookWindow) {
  // Every type may have options, so the button stays usable throughout.
  EnableWindow(GetDlgItem(hookWindow, kOptionsButton), TRUE);
}

void DocFileDlg::RunOptions(HWND hookWindow) {
  if (m_catalog == nullptr || m_options == nullptr || m_shownType == 0) return;
  const int32_t plugin = PluginOfType(m_shownType);
  // The negative test also stops the combined entry, whose index is -2, before the catalogue is
  // asked.
  if (plugin < 0 || !AnswersExportWriter(*m_catalog, plugin)) return;
  SaveOptionsSheet::Outcome outcome;
  if (m_options->Run(hookWindow, m_docKind, plugin, m_source.Get(), m_sourceFrames, outcome) == 0) return;
  // Refreshes the dialog's sets from the catalogue, because the caller of Run reads the changed
  // values through Sets().
  if (outcome.paramsChanged) m_catalog->CopyAllStartParams(m_sets);
  int32_t chosen = -1;
  if (outcome.pluginName.IsEmpty() ||
      m_catalog->FindByName(&chosen, outcome.pluginName, kCategoryExport) != kStatusOk || chosen == plugin) {
    return;
  }
  // A plug-in that has no type in this dialog matches nothing here, and the dialog stays open on
  // its present type.
  for (size_t type = 0; type < m_typePlugins.size(); ++type) {
    if (m_typePlugins[type] != chosen) continue;
    m_restart = 1;
    m_restartIndex = static_cast<uint32_t>(type);
    // Posted rather than sent, so the system dialog closes after this hook call has returned
    // instead of in the middle of it.
    PostMessageA(GetParent(hookWindow), WM_COMMAND, IDCANCEL, 0);
    return;
  }
}

UINT_PTR DocFileDlg::OnNotify(HWND hookWindow, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* record = reinterpret_cast<const OPENFILENAMEA*>(lParam);
    // The initial type comes from the dialog's own record, since no type-change notice has arrived
    // yet.
    m_shownType = record != nullptr ? record->nFilterIndex : 1;
    if (GetDlgItem(hookWindow, kOptionsButton) != HWND{}) PlaceTemplate(hookWindow, m_kind == kSaveKind);
  } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_TYPECHANGE) {
    const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (notice->lpOFN != nullptr) m_shownType = notice->lpOFN->nFilterIndex;
    if (m_kind == kSaveKind) UpdateOptionsButton(hookWindow);
  } else if (message == WM_COMMAND && LOWORD(wParam) == kOptionsButton) {
    RunOptions(hookWindow);
    return 1;
  }
  return DlgFile::OnNotify(hookWindow, message, wParam, lParam);
}
