/*
 * Shows a group of named presets in a combo and moves settings between that group and the owning
 * dialog. Choosing an entry passes its stored record to the owner's SetData; saving asks the owner
 * for a record through GetData and puts it in the group. Combo index 0 is the untitled entry, so
 * combo index n stands for group entry n - 1, and m_current holds the combo index last applied.
 * The edited mark lives only in the combo text, not in the group. SetOwnerSettings loads the group
 * before the window is created, and OnDestroy saves it.
 */
#include "pluginhost/ui/presets/PresetPane.h"

#include <algorithm>
#include <iterator>

#include "framework/controls/fields/Placeholder.h"
#include "framework/core/base/Memory.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_bars.h"
#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "framework/controls/layout/DlgLayoutRows.h"
#include "pluginhost/ui/panes/ValuePane.h"
#include "pluginhost/ui/presets/DlgSavePresetAs.h"
#include "pluginhost/ui/presets/PresetTexts.h"

namespace {

constexpr DWORD kToolbarStyles = 0x40010B4E;
constexpr int kButtonSize = 16;
constexpr uint32_t kStringOverwrite = 5036;
constexpr uint32_t kStringDelete = 5078;
constexpr uint32_t kStringPluginMissing = 5107;
constexpr uint32_t kOverwriteBox = 16387;
constexpr uint32_t kDeleteBox = 16389;
constexpr uint32_t kPluginMissingBox = 16390;
// Centred box and text; 0x40 would disable the second button and leave No
// unreachable.
constexpr uint32_t kQuestionFlags = kMsgBoxCentre | kMsgBoxCentreText;

int Ask(HWND owner, uint32_t textId, uint32_t type, uint32_t boxId) {
  return MsgBox::Show(owner, LoadText(textId).c_str(), LoadText(kStringPresetsCaption).c_str(), type | MB_ICONQUESTION,
                      kQuestionFlags, boxId);
}

// The mark is two characters long, so "Bass *" is compared from offset 4. The size test comes
// first because compare throws when the offset lies past the end.
bool EndsWithMark(const std::string& text) {
  const size_t mark = sizeof kEditedMark - 1;
  return text.size() >= mark && text.compare(text.size() - mark, mark, kEditedMark) == 0;
}

}  // namespace

PresetPane::PresetPane(uint32_t flags, PresetStore* store) : m_store(store), m_toolbar(ToolbarButtons{}, TRUE), m_flags(flags) {}

// Destroying the window here, not in the base destructor, lets a call to OnDestroy still reach
// this class while m_presets exists.
PresetPane::~PresetPane() { Destroy(); }

void PresetPane::SetOwnerSettings(uint32_t groupId, PresetOwner* owner) {
  m_presets = std::make_unique<PresetGroup>(groupId, m_store);
  m_presets->Load();
  m_owner = owner;
}

HWND PresetPane::Combo() const { return GetDlgItem(GetHandle(), kComboId); }

void PresetPane::MakeToolbar(HWND window) {
  static const TBBUTTON kButtons[2] = {{0, static_cast<int>(kDeleteCommand), TBSTATE_ENABLED, 0, {}, 0, 0},
                                       {1, static_cast<int>(kSaveCommand), TBSTATE_ENABLED, 0, {}, 0, 0}};
  ToolbarButtons bar;
  bar.bitmapInstance = ModuleInstance();
  bar.bitmapCount = 2;
  bar.bitmapId = kButtonsBitmap;
  bar.buttons = kButtons;
  bar.buttonCount = 2;
  bar.buttonWidth = bar.buttonHeight = kButtonSize;
  bar.bitmapWidth = bar.bitmapHeight = kButtonSize;
  m_toolbar.SetButtons(bar);
  RECT rect{};
  const HWND placeholder = FindPlaceholder(window, kToolbarId, &rect);
  if (!placeholder) return;
  if (m_toolbar.Create(TRUE, 0, 0, 0, String(), 0, window, kToolbarId, kToolbarStyles) != 0) {
    DestroyWindow(placeholder);
    return;
  }
  ReplacePlaceholder(placeholder, m_toolbar.GetHandle());
  // As wide as its two buttons, against the pane's right edge.
  RECT client{};
  GetClientRect(window, &client);
  const SIZE buttons = m_toolbar.GetMaxSize();
  const LONG width = buttons.cx > 0 ? buttons.cx : rect.right - rect.left;
  MoveWindow(m_toolbar.GetHandle(), client.right - width, rect.top, width, rect.bottom - rect.top, TRUE);
  ShowWindow(m_toolbar.GetHandle(), SW_SHOW);
}

// The toolbar is made first because FillCombo greys its Delete button, and EnableDelete does
// nothing while there is no toolbar.
void PresetPane::OnInitDialog(HWND window) {
  MakeToolbar(window);
  SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | WS_GROUP);
  FillCombo();
  if (m_flags & kNoMnemonic) {
    char label[128] = {};
    GetDlgItemTextA(window, kLabelId, label, sizeof label);
    if (label[0]) SetDlgItemTextA(window, kLabelId, label + 1);
  }
  const DlgLayoutItem rows[] = {StretchedTo(kComboId, kToolbarId), AtRight(kToolbarId)};
  m_layout.AddItems(rows, static_cast<int>(std::size(rows)));
}

void PresetPane::FillCombo() {
  const HWND combo = Combo();
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(kStringUntitled).c_str()));
  // Group entry i lands at combo index i + 1. That needs a combo that does not sort, since
  // CB_ADDSTRING then appends.
  for (int32_t i = 0; m_presets && i < m_presets->GetCount(); ++i) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_presets->GetAt(i)->name.c_str()));
  }
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  m_current = 0;
  EnableDelete(false);
}

void PresetPane::EnableDelete(bool enable) {
  const HWND toolbar = m_toolbar.GetToolbarControl();
  if (!toolbar) return;
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_STATE;
  info.fsState = enable ? TBSTATE_ENABLED : 0;
  SendMessageA(toolbar, TB_SETBUTTONINFOA, kDeleteCommand, reinterpret_cast<LPARAM>(&info));
}

bool PresetPane::IsMarked(int index) const { return index >= 1 && EndsWithMark(ComboText(Combo(), index)); }

// A combo has no message to change an entry's text, so the entry is deleted and inserted again at
// the same index. The selection is put back afterwards because deleting the selected entry clears
// it. Index 0 is never marked. An entry already in the wanted state is left alone, so the cut
// below removes a mark that is really there: "Bass *" goes from 6 characters to 4.
void PresetPane::SetMark(int index, bool marked) {
  if (index < 1 || IsMarked(index) == marked) return;
  std::string text = ComboText(Combo(), index);
  if (marked) {
    text += kEditedMark;
  } else {
    text.resize(text.size() - (sizeof kEditedMark - 1));
  }
  const LRESULT selection = SendMessageA(Combo(), CB_GETCURSEL, 0, 0);
  SendMessageA(Combo(), CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SendMessageA(Combo(), CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

// Compares whole texts with case, which CB_FINDSTRINGEXACT would ignore. A marked entry does not
// match its plain name.
int PresetPane::FindExact(const std::string& text) const {
  const LRESULT count = SendMessageA(Combo(), CB_GETCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) {
    if (ComboText(Combo(), i) == text) return i;
  }
  return -1;
}

void PresetPane::SetModified(BOOL modified) {
  // While ApplySelected hands a record to the owner, changes the owner reports come from the
  // preset itself and are not edits.
  if (m_updating || m_current < 1) return;
  SetMark(m_current, modified != 0);
}

BOOL PresetPane::IsModified() const { return IsMarked(m_current); }

BOOL PresetPane::HasPreset(const char* name) const { return FindExact(name ? name : "") >= 0; }

Status PresetPane::GetSelectedName(std::string& name) const {
  const LRESULT selection = SendMessageA(Combo(), CB_GETCURSEL, 0, 0);
  if (selection < 1 || IsMarked(static_cast<int>(selection))) return kStatusFailed;
  name = ComboText(Combo(), static_cast<int>(selection));
  return 0;
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so ApplySelected is called by hand. An unknown name clears
// the selection, which ApplySelected turns into the untitled entry. An edited entry is refused,
// since applying it would put the stored record over the edits.
Status PresetPane::SelectByName(const char* name) {
  const std::string wanted = name ? name : "";
  const int index = FindExact(wanted);
  if (index >= 0) {
    SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ApplySelected();
    return 0;
  }
  if (FindExact(wanted + kEditedMark) >= 0) return kStatusFailed;
  SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ApplySelected();
  return 0;
}

// The mark comes off the entry being left while m_current still names it. Choosing the same edited
// entry again therefore drops the mark and restores the stored record. The untitled entry sends
// nothing to the owner, whose settings stay as they are.
void PresetPane::ApplySelected() {
  SetMark(m_current, false);
  LRESULT selection = SendMessageA(Combo(), CB_GETCURSEL, 0, 0);
  if (selection < 0) {
    selection = 0;
    SendMessageA(Combo(), CB_SETCURSEL, 0, 0);
  }
  m_current = static_cast<int32_t>(selection);
  if (m_current < 1) {
    EnableDelete(false);
    return;
  }
  const PresetStoreEntry* entry = m_presets ? m_presets->GetAt(m_current - 1) : nullptr;
  m_updating = 1;
  const Status status = entry && m_owner ? m_owner->SetData(entry->data, entry->dataSize) : kStatusFailed;
  bool deleted = false;
  if (status != 0 && Ask(GetHandle(), kStringPluginMissing, MB_YESNO, kPluginMissingBox) == IDYES) {
    m_updating = 0;
    // Delete selects a neighbour and calls ApplySelected again, which may ask about that one too.
    // Each round removes an entry, so this ends at the untitled one at the latest. The inner call
    // has set the Delete button, so it is not enabled again below.
    Delete(false);
    deleted = true;
  }
  m_updating = 0;
  if (!deleted) EnableDelete(true);
}

void PresetPane::SaveAs() {
  if (!m_presets || !m_owner) return;
  DlgSavePresetAs dialog(ComboText(Combo(), -1).c_str(), *m_presets);
  if (dialog.DoModal(DlgSavePresetAs::kTemplateId, GetHandle()) != 1) return;
  const std::string& name = dialog.GetName();
  void* block = nullptr;
  uint32_t size = 0;
  if (m_presets->NameExists(name.c_str()) == 0) {
    SetMark(m_current, false);
    if (m_owner->GetData(&block, &size) != 0) return;
    const bool after = dialog.GetPlacement() == DlgSavePresetAs::kAfterCurrent;
    const int32_t current = std::max(m_current, 0);
    // With m_current 3, which is group entry 2, the new preset becomes group entry 3 and combo
    // index 4. From the untitled entry it becomes group entry 0 and combo index 1.
    const int32_t at = after ? current : m_presets->GetCount();
    if (m_presets->Add(name.c_str(), block, size, at) == 0) {
      if (after) {
        SendMessageA(Combo(), CB_INSERTSTRING, static_cast<WPARAM>(current + 1),
                     reinterpret_cast<LPARAM>(name.c_str()));
      } else {
        SendMessageA(Combo(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      }
    }
  } else {
    if (Ask(GetHandle(), kStringOverwrite, MB_YESNOCANCEL, kOverwriteBox) != IDYES) return;
    SetMark(m_current, false);
    if (m_owner->GetData(&block, &size) != 0) return;
    m_presets->SetData(name.c_str(), block, size);
  }
  // The block came from GetData and is the caller's to free, also when Add has failed.
  MemFree(block);
  const int index = FindExact(name);
  if (index >= 0) {
    SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    m_current = index;
    EnableDelete(true);
  }
}

void PresetPane::Delete(bool ask) {
  const LRESULT selection = SendMessageA(Combo(), CB_GETCURSEL, 0, 0);
  if (selection < 1 || !m_presets) return;
  if (ask && Ask(GetHandle(), kStringDelete, MB_YESNO, kDeleteBox) != IDYES) return;
  m_presets->RemoveAt(static_cast<int32_t>(selection) - 1);
  SendMessageA(Combo(), CB_DELETESTRING, static_cast<WPARAM>(selection), 0);
  const LRESULT count = SendMessageA(Combo(), CB_GETCOUNT, 0, 0);
  // The entry that slid into the gap is selected, or else the last one. Of untitled, A and B,
  // deleting A selects B at index 1, and deleting B selects A.
  SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(std::min<LRESULT>(selection, count - 1)), 0);
  if (count <= 1) EnableDelete(false);
  // The old index now belongs to another entry or to none, and -1 keeps SetMark off it.
  m_current = -1;
  ApplySelected();
}

void PresetPane::OnDestroy() {
  if (m_presets) m_presets->Save();
}

INT_PTR PresetPane::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT laidOut = 0;
  m_layout.OnMessage(window, message, wParam, lParam, &laidOut, kTemplateId);
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kComboId && HIWORD(wParam) == CBN_SELCHANGE) {
        ApplySelected();
        return TRUE;
      }
      if (LOWORD(wParam) == kDeleteCommand) {
        SetFocus(Combo());
        Delete(true);
        return TRUE;
      }
      if (LOWORD(wParam) == kSaveCommand) {
        SetFocus(Combo());
        SaveAs();
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        ForwardCancelToParent(window);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
