/*
 * Lets the user pick a fill mode and, for one of the modes, a colour. m_mode is the state the rest
 * follows: it decides whether the nested colour pane is enabled, what its swatch shows and whether
 * the colour bit is set in m_enabledStates.
 */
#include "pluginhost/ui/panes/FillModePane.h"

#include "framework/core/menus/DrawHelpers.h"
#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "platform/notify.h"

namespace {

// offeredBit is tested against the mask given to Create: a mask of 0x5 lists mode 0 and then mode
// 2.
struct FillModeItem {
  uint32_t mode;
  UINT textId;
  uint32_t offeredBit;
};

// In the order the combo lists them.
constexpr FillModeItem kFillModes[] = {
    {0, 5411, 0x1}, {1, 5412, 0x2}, {4, 5415, 0x10}, {5, 5444, 0x20}, {3, 5414, 0x8}, {2, 5413, 0x4},
};
constexpr uint32_t kLastMode = 5;

}  // namespace

// The mask is stored first because the combo is filled during window creation.
Status FillModePane::Create(HWND parent, UINT placeholderId, uint32_t offeredModes, DWORD style) {
  m_offeredModes = offeredModes;
  return CreateInPlace(kTemplateId, parent, placeholderId, style);
}

void FillModePane::SetMode(uint32_t mode) {
  const uint32_t was = m_updating;
  m_updating = 1;
  m_mode = mode;
  SelectComboItemByData(Item(kComboId), static_cast<LPARAM>(mode));
  UpdateColorControls();
  m_updating = was;
}

// The colour bit survives only in the custom mode: bits of 3 are stored as 3 in mode 2, but as 1
// in mode 0.
void FillModePane::SetEnabledStates(uint32_t bits) {
  const BOOL modes = (bits & kModesEnabled) != 0;
  EnableWindow(Item(kLabelId), modes);
  EnableWindow(Item(kComboId), modes);
  const bool color = (bits & kColorEnabled) != 0 && m_mode == kCustomColorMode;
  if (m_colorPane.GetHandle()) EnableWindow(m_colorPane.GetHandle(), color);
  m_enabledStates = (bits & kModesEnabled) | (color ? kColorEnabled : 0);
}

// Changes the windows but leaves m_enabledStates alone, so the reported states stay as they were.
void FillModePane::EnableControls(BOOL enable) {
  EnableWindow(Item(kLabelId), enable);
  EnableWindow(Item(kComboId), enable);
  if (m_colorPane.GetHandle()) EnableWindow(m_colorPane.GetHandle(), enable && m_mode == kCustomColorMode);
}

void FillModePane::OnInitDialog() {
  const HWND combo = Item(kComboId);
  for (const FillModeItem& item : kFillModes) {
    if (m_offeredModes & item.offeredBit) ComboAddStringRes(combo, item.textId, static_cast<LPARAM>(item.mode));
  }
  SelectComboItemByData(combo, 0);
  m_colorPane.Create(GetHandle(), kColorPaneId);
  UpdateColorControls();
  m_updating = 0;
}

// Returns early for a mode above 5 or before the colour pane exists, leaving swatch and bits
// unchanged.
void FillModePane::UpdateColorControls() {
  if (m_mode > kLastMode || !m_colorPane.GetHandle()) return;
  const bool custom = m_mode == kCustomColorMode;
  EnableWindow(m_colorPane.GetHandle(), custom);
  m_colorPane.Swatch().SetMode(custom ? CtlSwatch::kModeColor : CtlSwatch::kModeNone, TRUE);
  m_enabledStates = custom ? (m_enabledStates | kColorEnabled) : (m_enabledStates & ~kColorEnabled);
}

BOOL FillModePane::OnPaneMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog();
      *result = TRUE;
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kComboId && HIWORD(wParam) == CBN_SELCHANGE) {
        if (!m_updating) {
          const LRESULT data = ComboSelectedData(Item(kComboId));
          // Stored before the notice, so a parent that calls GetMode in response gets the new
          // mode.
          if (data != CB_ERR) m_mode = static_cast<uint32_t>(data);
          NotifyChange();
          UpdateColorControls();
        }
        return TRUE;
      }
      return FALSE;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->idFrom == kColorPaneId && !m_updating) NotifyChange();
      return TRUE;
    default:
      return FALSE;
  }
}
