/*
 * Collects the catalog's file types when the page is built, shows them as a check list and turns
 * the check marks into registry changes on OK. m_types and the list items run in parallel: Fill
 * makes item n from type n, and ShowOwner and OnApply go back from an item to its type by that
 * same index, so both must keep one order. Changing a check mark touches only the list; the
 * registry follows in OnApply.
 */
#include "app/dialogs/preferences/PPFileAssociations.h"

#include <cstring>

#include "app/dialogs/files/FileTypes.h"
#include "app/dialogs/preferences/ProgramFileTypes.h"
#include "framework/core/app/Application.h"
#include "framework/core/shell/FileTypes.h"
#include "platform/commctrl_views.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace {

constexpr UINT kErrorsText = 5423;
constexpr UINT kNoOwnerText = 5426;
constexpr UINT kTitleText = 5033;
constexpr uint32_t kImageKinds = 3;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

// The previous owner must be read before its record is deleted. The extension is pointed elsewhere
// or cleared before the program's own type key goes, so it does not name a deleted type in
// between.
void GiveBack(const String& extension, const String& progId) {
  String previous;
  GetPreviousFileHandler(extension, previous);
  // A previous owner that no longer exists would leave the extension naming nothing.
  if (!previous.IsEmpty() && ClassesKeyExists(previous)) {
    SetExtensionProgId(extension, previous, 0);
  } else {
    ClearExtensionProgId(extension, 0);
  }
  DeletePreviousFileHandler(extension);
  DeleteProgIdKey(progId);
}

}  // namespace

PPFileAssociations::PPFileAssociations(const PreferenceTargets& targets) : PreferencePage(kTemplateId, targets) {
  const PluginCatalog* catalog = targets.catalog;
  // Without a catalog m_types stays empty, HasTypes answers false and MakePage drops the page.
  if (catalog == nullptr) return;
  ForEachFileType(*catalog, true, kImageKinds, [&](int32_t index, const String& description, const String& extension) {
    m_types.push_back(FileType{description, extension, index});
  });
}

void PPFileAssociations::Fill() {
  m_view.CreateInPlace(GetHandle(), kList, kListStyle, 0);
  std::vector<CheckListItem> items(m_types.size());
  for (size_t n = 0; n < m_types.size(); ++n) {
    String text;
    text.Format("%s (%s)", m_types[n].description, m_types[n].extension);
    std::strncpy(items[n].text, text, sizeof items[n].text - 1);
    items[n].data = static_cast<uint32_t>(m_types[n].pluginIndex);
    items[n].checked = IsExtensionRegisteredTo(m_types[n].extension, ProgramProgId(m_types[n].extension));
  }
  m_view.SetItems(items);
  // Replaces the marks just set from the registrations: a type nobody handles is then checked as
  // well.
  if (m_targets.frame->ShowFileAssociations != 0) SelectUnused();
  m_view.SelectItem(0);
  // Notices are ignored during Fill, so selecting the first item does not bring the owner text by
  // itself.
  ShowOwner();
}

void PPFileAssociations::SelectUnused() {
  for (size_t n = 0; n < m_types.size(); ++n) {
    m_view.SetChecked(static_cast<int>(n), ExtensionUnusedByOthers(m_types[n].extension));
  }
}

void PPFileAssociations::OnControl(int id) {
  if (id == kSelectAll) m_view.SetAllChecked(true);
  if (id == kSelectNone) m_view.SetAllChecked(false);
  if (id == kSelectUnused) SelectUnused();
  // List notices arrive here too, with an id that matches none of the buttons, so the owner text
  // follows the selection.
  ShowOwner();
}

void PPFileAssociations::ShowOwner() {
  const int selected = m_view.GetFocusedItem();
  String owner;
  if (selected < 0 || static_cast<size_t>(selected) >= m_types.size()) {
    owner.LoadString(kTitleText);
  } else if (GetExtensionOpenCommand(m_types[static_cast<size_t>(selected)].extension, owner) != 0) {
    owner.LoadString(kNoOwnerText);
  }
  const HWND field = GetDlgItem(GetHandle(), kOwner);
  RECT client{};
  GetClientRect(field, &client);
  owner.EllipsizeToWidth(client.right, HFONT(static_cast<uint32_t>(SendMessageA(field, WM_GETFONT, 0, 0))));
  char shown[MAX_PATH] = {};
  GetWindowTextA(field, shown, sizeof shown);
  // This runs on every click and notice; leaving equal text alone spares the field needless
  // repainting.
  if (std::strcmp(shown, owner) != 0) SetWindowTextA(field, owner);
}

void PPFileAssociations::OnApply() {
  String programPath;
  int errors = 0;
  if (GetModuleFilePath(&programPath) != 0) {
    ++errors;
  } else {
    const std::vector<CheckListItem>& items = m_view.Items();
    for (size_t n = 0; n < items.size() && n < m_types.size(); ++n) {
      const String& extension = m_types[n].extension;
      const String progId = ProgramProgId(extension);
      if (items[n].checked == 0) {
        // An unchecked type that is not registered to this program is left as it is.
        if (IsExtensionRegisteredTo(extension, progId)) GiveBack(extension, progId);
      } else if (!TakeOverExtension(extension, programPath)) {
        // The loop goes on after a failure: three failed types still give one message.
        ++errors;
      }
    }
  }
  if (errors > 0) {
    String text;
    String caption;
    text.LoadString(kErrorsText);
    caption.LoadString(kTitleText);
    MessageBoxA(GetHandle(), text, caption, MB_ICONSTOP | MB_OK);
  }
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
