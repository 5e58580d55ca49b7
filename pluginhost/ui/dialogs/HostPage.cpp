/*
 * Swaps a property page's placeholder for a container dialog of the same place and id, driven by
 * one constant table entry per page. Initialising the page builds the container, so Container()
 * gives null before that.
 */
#include "pluginhost/ui/dialogs/HostPage.h"

#include "app/preferences/PreferenceKey.h"
#include "framework/controls/fields/Placeholder.h"
#include "pluginhost/ui/dialogs/PluginComboItems.h"
#include "platform/window.h"

namespace {

constexpr UINT kContainerTemplate = 143;

}  // namespace

const HostPageKind kSaveOptionsPageKind = {190, 1251, 6, "PPSaveOptions", true};
const HostPageKind kColorPageKind = {193, 1272, 6, "PPColor", true};
const HostPageKind kModifySelectionPageKind = {204, 1310, 7, "PPModifySelection", false};

BOOL HostPage::OnInitPage() {
  m_container.slot = m_kind.containerKind;
  // The record's key exists from the first use on.
  { PreferenceKey key(DialogsApplicationKey(), "Dialogs", m_kind.subkey, PreferenceKey::Mode::kSave, true); }
  const HWND page = GetHandle();
  RECT rect{};
  const HWND placeholder = FindPlaceholder(page, static_cast<UINT>(m_kind.placeholderId), &rect);
  // Without a container the page stays an empty area.
  if (placeholder &&
      m_container.CreateModeless(kContainerTemplate, page,
                                 m_kind.idAtCreation ? static_cast<UINT>(m_kind.placeholderId) : 0) == 0) {
    // The container takes the placeholder's rectangle, read before the swap, and is shown only
    // once it is in place.
    MoveWindow(m_container.GetHandle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    ReplacePlaceholder(placeholder, m_container.GetHandle());
    ShowWindow(m_container.GetHandle(), SW_SHOW);
    // Where idAtCreation is false, as for 1310, the container was created with 0 and is given its
    // id here.
    SetWindowLongPtrA(m_container.GetHandle(), GWLP_ID, m_kind.placeholderId);
  }
  return TRUE;
}

// The single zero byte carries no setting; nothing from the page or its container goes into it.
void HostPage::OnApply() {
  PreferenceKey key(DialogsApplicationKey(), "Dialogs", m_kind.subkey, PreferenceKey::Mode::kSave, true);
  const uint8_t data = 0;
  key.WriteBinary("Data", &data, 1);
}

HWND HostPage::Container() const { return m_container.GetHandle() ? m_container.GetHandle() : HWND(); }
