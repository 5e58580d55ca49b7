/*
 * Asks for a frame name and the frames it applies to. ChooseFrameName runs the dialog and hands
 * back its record. On opening, the remembered record fills the controls first, and the names of
 * the selected frames then take the place of the remembered name. m_record is refreshed from the
 * controls by ReadRecord when the frames choice changes, when a preset is saved and when the
 * dialog ends, so text typed in between is not yet in it.
 */
#include "app/dialogs/commands/DlgFrameName.h"

#include <cstring>

#include "app/dialogs/commands/CommandValues.h"
#include "app/dialogs/common/RememberedRecord.h"
#include "app/dialogs/common/PresetPlacement.h"
#include "imaging/base/Status.h"
#include "platform/notify.h"
#include "platform/window.h"

Status ChooseFrameName(HWND owner, std::vector<String> selectedNames, FrameNameRecord& result) {
  DlgFrameName dialog(std::move(selectedNames));
  // Any outcome other than 1 leaves the caller's result untouched.
  if (dialog.Run(owner) != 1) return kStatusFailed;
  result = dialog.Result();
  return kStatusOk;
}

DlgFrameName::DlgFrameName(std::vector<String> selectedNames)
    : m_selectedNames(std::move(selectedNames)), m_nameFilter(String(kFrameNameRefused)) {}

DlgFrameName::~DlgFrameName() = default;

void DlgFrameName::OnInitDialog(HWND window) {
  const HWND name = GetDlgItem(window, kNameField);
  m_nameFilter.Attach(name);
  // The record keeps 39 characters and its zero, so the field takes no more.
  SendMessageA(name, EM_LIMITTEXT, kFrameNameLength, 0);
  m_frames.Create(window, kFramesPane);
  m_presets = CreatePresetPane(window, kPresets, kPresetGroup, this);

  m_record = LoadRememberedRecord<FrameNameRecord>(FrameNameRecord::kKey);
  ShowRecord();
  if (!m_selectedNames.empty()) {
    const String& first = m_selectedNames.front();
    bool same = true;
    // Frames named "Tile" and "Tile" show "Tile"; "Tile" and "Logo" leave the field empty, as
    // there is no common name to start from.
    for (const String& other : m_selectedNames) same = same && std::strcmp(other, first) == 0;
    // Setting the text raises EN_CHANGE, which would otherwise mark the preset as modified before
    // the user has typed.
    m_updating = true;
    SetDlgItemTextA(window, kNameField, same ? first.c_str() : "");
    m_updating = false;
  }
  SetFocus(name);
}

void DlgFrameName::ShowRecord() {
  m_updating = true;
  m_frames.SetValue(m_record.frames <= 2 ? m_record.frames : 1);
  SetDlgItemTextA(GetHandle(), kNameField, m_record.name.data());
  m_updating = false;
}

void DlgFrameName::ReadRecord() {
  m_record.frames = m_frames.GetValue();
  // Clears what a longer earlier name left behind the new zero, since the whole array is packed
  // and compared.
  m_record.name.fill('\0');
  // The count includes the zero: 39 characters and 1 make the 40 bytes of the array.
  GetDlgItemTextA(GetHandle(), kNameField, m_record.name.data(), static_cast<int>(kFrameNameLength + 1));
}

Status DlgFrameName::GetData(void** block, uint32_t* size) {
  ReadRecord();
  return CopyRecordForPreset(m_record, block, size);
}

Status DlgFrameName::SetData(const void* block, uint32_t size) {
  if (RecordFromPreset(block, size, m_record) != kStatusOk) return kStatusFailed;
  ShowRecord();
  return kStatusOk;
}

INT_PTR DlgFrameName::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      // OnInitDialog has set the focus itself; TRUE would let Windows move it to the default
      // control.
      return FALSE;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->idFrom == kFramesPane && !m_updating) ReadRecord();
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kNameField && HIWORD(wParam) == EN_CHANGE) {
        if (!m_updating && m_presets) m_presets->SetModified(TRUE);
        return TRUE;
      }
      if (EndRememberedDialog(window, wParam, m_record, [this] { ReadRecord(); })) return TRUE;
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
