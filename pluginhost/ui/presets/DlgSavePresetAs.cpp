/*
 * Asks for a preset name and for a place, after the current preset or at the end. The constructor
 * prepares the offered name, OnInitDialog fills the list and checks the last used place, and edits
 * or list picks decide whether OK is enabled. OnOk stores the place for the next time, and
 * OnDestroy takes the name from the combo box.
 */
#include "pluginhost/ui/presets/DlgSavePresetAs.h"

#include "app/preferences/PreferenceKey.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "pluginhost/ui/presets/PresetTexts.h"

namespace {

constexpr char kInsertValue[] = "Insert";

const char* ApplicationKey() {
  ModuleContext* module = ModuleContext::Get();
  return module ? module->GetShortName().c_str() : "";
}

uint32_t ReadPlacement() {
  PreferenceKey key(ApplicationKey(), "Dialogs", "DlgSavePresetAs", PreferenceKey::Mode::kLoad, false);
  uint32_t stored = 0;
  // A missing or zero entry means the end; any other number means after the current preset.
  return key.ReadDword(kInsertValue, stored) && stored != 0 ? DlgSavePresetAs::kAfterCurrent
                                                              : DlgSavePresetAs::kAtEnd;
}

void WritePlacement(uint32_t placement) {
  PreferenceKey key(ApplicationKey(), "Dialogs", "DlgSavePresetAs", PreferenceKey::Mode::kSave, true);
  key.WriteDword(kInsertValue, placement);
}

}  // namespace

DlgSavePresetAs::DlgSavePresetAs(const char* offeredName, const PresetGroup& presets)
    : m_name(offeredName ? offeredName : ""), m_presets(presets) {
  // Cuts from the first mark to the end, so text behind the mark goes too.
  const size_t mark = m_name.find(kEditedMark);
  if (mark != std::string::npos) m_name.erase(mark);
}

void DlgSavePresetAs::OnInitDialog(HWND window) {
  const HWND combo = GetDlgItem(window, kNameId);
  for (int32_t i = 0; i < m_presets.GetCount(); ++i) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_presets.GetAt(i)->name.c_str()));
  }
  SetWindowTextA(combo, m_name.c_str());
  EnableWindow(GetDlgItem(window, IDOK), !m_name.empty() && m_name != LoadText(kStringUntitled));
  // A high word of 0xFFFF extends the selection to the end of the text, so typing replaces the
  // offered name.
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  CheckDlgButton(window, ReadPlacement() ? kAfterCurrentId : kAtEndId, BST_CHECKED);
  SetFocus(combo);
}

void DlgSavePresetAs::OnEditChange(HWND window) {
  const std::string text = ComboText(GetDlgItem(window, kNameId), -1);
  // Typed names are held to more than list picks: the kStringCurrent text and any asterisk are
  // refused as well.
  const bool valid = !text.empty() && text != LoadText(kStringUntitled) && text != LoadText(kStringCurrent) &&
                     text.find('*') == std::string::npos;
  EnableWindow(GetDlgItem(window, IDOK), valid);
}

void DlgSavePresetAs::OnSelChange(HWND window) {
  const HWND combo = GetDlgItem(window, kNameId);
  LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index < 0) {
    index = 0;
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
  }
  // The edit part does not hold the new choice yet when CBN_SELCHANGE arrives, so the text is read
  // by index.
  const std::string text = ComboText(combo, static_cast<int>(index));
  EnableWindow(GetDlgItem(window, IDOK), !text.empty() && text != LoadText(kStringUntitled));
}

void DlgSavePresetAs::OnOk(HWND window) {
  SetFocus(GetDlgItem(window, IDOK));
  m_placement = IsDlgButtonChecked(window, kAfterCurrentId) == BST_CHECKED ? kAfterCurrent : kAtEnd;
  WritePlacement(m_placement);
  EndModal(window, 1);
}

// Unlike the placement, the name is replaced after a cancel too, so the caller must go by the
// result, 1 for OK and 0 for cancel.
void DlgSavePresetAs::OnDestroy() { m_name = ComboText(GetDlgItem(GetHandle(), kNameId), -1); }

INT_PTR DlgSavePresetAs::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window);
      // FALSE keeps the focus that OnInitDialog has set; TRUE would let Windows choose the
      // control.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          OnOk(window);
          return TRUE;
        case IDCANCEL:
          EndModal(window, 0);
          return TRUE;
        case kNameId:
          if (HIWORD(wParam) == CBN_EDITCHANGE) OnEditChange(window);
          if (HIWORD(wParam) == CBN_SELCHANGE) OnSelChange(window);
          return TRUE;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
