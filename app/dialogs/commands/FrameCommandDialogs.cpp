/*
 * Runs three small modal dialogs on one pattern: WM_INITDIALOG makes the controls, loads the
 * remembered record and shows it, and OK reads the controls back, stores the record and ends the
 * dialog through EndRememberedDialog. Two of them also serve presets, with ShowRecord and
 * ReadRecord carrying values between record and controls: GetData reads before it copies, and
 * SetData unpacks before it shows. ShowRecord raises m_updating while it fills the controls, so
 * notifications sent meanwhile are not taken for the user's edits. The controls must exist before
 * ShowRecord runs.
 */
#include "app/dialogs/commands/FrameCommandDialogs.h"

#include <algorithm>

#include "app/dialogs/common/PresetPlacement.h"
#include "app/dialogs/common/RememberedRecord.h"
#include "framework/core/base/String.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "imaging/base/Status.h"
#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "platform/notify.h"
#include "platform/window.h"

namespace {

constexpr UINT kSlideLeftText = 5265;
constexpr UINT kSlideRightText = 5266;

uint32_t Whole(const NumEdit& field) { return static_cast<uint32_t>(field.GetValue()); }

}  // namespace

DlgInsertFrames::DlgInsertFrames() : m_lengthDelay(0) {}

INT_PTR DlgInsertFrames::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Dialog::DialogProc(window, message, wParam, lParam);
    m_lengthDelay.Create(window, kLengthDelay);
    m_record = LoadRememberedRecord<InsertFramesRecord>(InsertFramesRecord::kKey);
    m_lengthDelay.SelectDelayUnit(static_cast<int32_t>(m_record.delayUnit));
    m_lengthDelay.SetDelay(TimeSpan(m_record.delay));
    m_lengthDelay.SelectLengthUnit(static_cast<int32_t>(m_record.lengthUnit));
    m_lengthDelay.SetLength(TimeSpan(m_record.length));
    // Any nonzero stored flag counts as set, so the record always maps to one button of each pair.
    CheckRadioButton(window, kEmpty, kDuplicates, m_record.duplicates != 0 ? kDuplicates : kEmpty);
    CheckRadioButton(window, kBefore, kAfter, m_record.after != 0 ? kAfter : kBefore);
    return TRUE;
  }
  // EndRememberedDialog looks only at wParam, so the message has to be tested first. It runs the
  // lambda on OK alone, and it holds m_record by reference, so what it stores afterwards is what
  // the lambda has just written.
  if (message == WM_COMMAND &&
      EndRememberedDialog(window, wParam, m_record, [this, window] {
        TimeSpan length;
        m_lengthDelay.GetLength(length);
        m_record.length = length.nanoseconds;
        m_record.delay = m_lengthDelay.GetDelay().nanoseconds;
        m_record.lengthUnit = static_cast<uint32_t>(m_lengthDelay.GetLengthUnit());
        m_record.delayUnit = static_cast<uint32_t>(m_lengthDelay.GetDelayUnitKind());
        // At least one frame is inserted: a length that comes to 0 frames gives a count of 1, and
        // one past 32 bits is held at UINT32_MAX instead of wrapping in the cast.
        m_record.count = static_cast<uint32_t>(std::clamp<int64_t>(m_lengthDelay.GetLengthInFrames(), 1, UINT32_MAX));
        m_record.after = IsDlgButtonChecked(window, kAfter) == BST_CHECKED ? 1 : 0;
        m_record.duplicates = IsDlgButtonChecked(window, kDuplicates) == BST_CHECKED ? 1 : 0;
      })) {
    return TRUE;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

// A count of 0 is raised to 1, which keeps the range 1 .. m_frameCount from being empty;
// ShowRecord's std::clamp also needs its upper bound to be no less than its lower.
DlgLayerSlide::DlgLayerSlide(uint32_t frameCount)
    : m_frameCount(std::max<uint32_t>(frameCount, 1)),
      m_left(1, m_frameCount, 1, NF_PLAIN, 0, 1, 10, 0),
      m_right(1, m_frameCount, 1, NF_PLAIN, 0, 1, 10, 0) {}

DlgLayerSlide::~DlgLayerSlide() = default;

void DlgLayerSlide::ShowRecord() {
  m_updating = true;
  const uint32_t right = m_record.right != 0 ? 1 : 0;
  SendDlgItemMessageA(GetHandle(), kDirection, CB_SETCURSEL, right, 0);
  // Stored amounts are held to the document's frames before they are shown.
  m_left.SetValue(std::clamp<uint32_t>(m_record.left, 1, m_frameCount), FALSE);
  // With 10 frames, a stored 50 shows as 10 and a stored 0 as 1.
  m_right.SetValue(std::clamp<uint32_t>(m_record.rightAmount, 1, m_frameCount), FALSE);
  // Only 0, 1 and 2 are accepted from the record; a stored 7, for example, becomes 1.
  m_layers.SetValue(m_record.layers <= 2 ? m_record.layers : 1);
  // Both fields keep their values, but just the one for the chosen direction is visible.
  ShowWindow(m_left.GetHandle(), right == 0 ? SW_SHOW : SW_HIDE);
  ShowWindow(m_right.GetHandle(), right != 0 ? SW_SHOW : SW_HIDE);
  m_updating = false;
}

// Takes both amounts, the hidden one too, so switching direction and back loses nothing. With no
// selection the combo box answers CB_ERR, which reads as left.
void DlgLayerSlide::ReadRecord() {
  const auto direction = SendDlgItemMessageA(GetHandle(), kDirection, CB_GETCURSEL, 0, 0);
  m_record.right = direction == 1 ? 1 : 0;
  m_record.left = Whole(m_left);
  m_record.rightAmount = Whole(m_right);
  m_record.layers = m_layers.GetValue();
}

// Reads the controls first, so a preset saves what is on show and not the record as last loaded.
Status DlgLayerSlide::GetData(void** block, uint32_t* size) {
  ReadRecord();
  return CopyRecordForPreset(m_record, block, size);
}

// A block of the wrong size is refused before the record or the controls are touched. An accepted
// one passes through ShowRecord, which fits its amounts to this document's frames.
Status DlgLayerSlide::SetData(const void* block, uint32_t size) {
  if (RecordFromPreset(block, size, m_record) != kStatusOk) return kStatusFailed;
  ShowRecord();
  return kStatusOk;
}

INT_PTR DlgLayerSlide::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      Dialog::DialogProc(window, message, wParam, lParam);
      // The right text goes in second because ShowRecord and ReadRecord treat index 1 as right.
      for (UINT text : {kSlideLeftText, kSlideRightText}) {
        String loaded;
        loaded.LoadString(text);
        SendDlgItemMessageA(window, kDirection, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loaded.c_str()));
      }
      // Both fields are made without WS_VISIBLE; ShowRecord decides which one appears.
      m_left.CreateInPlace(kLeftAmount, window, WS_CHILD | WS_TABSTOP | WS_BORDER);
      m_right.CreateInPlace(kRightAmount, window, WS_CHILD | WS_TABSTOP | WS_BORDER);
      m_layers.Create(window, kLayersPane);
      m_presets = CreatePresetPane(window, kPresets, kPresetGroup, this);
      m_record = LoadRememberedRecord<LayerSlideRecord>(LayerSlideRecord::kKey);
      ShowRecord();
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto from = static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->idFrom);
      // Notifications from the preset pane itself must not mark the preset as modified, and those
      // sent while ShowRecord is filling controls are no edits.
      if (m_updating || from == kPresets) return TRUE;
      // Reading and then showing puts the limited values back into the fields after each change.
      ReadRecord();
      ShowRecord();
      if (from != kLayersPane && m_presets) m_presets->SetModified(TRUE);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kDirection && HIWORD(wParam) == CBN_SELCHANGE) {
        if (m_updating) return TRUE;
        ReadRecord();
        ShowRecord();
        if (m_presets) m_presets->SetModified(TRUE);
        return TRUE;
      }
      if (EndRememberedDialog(window, wParam, m_record, [this] { ReadRecord(); })) return TRUE;
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

DlgAdvancedFrameSelection::DlgAdvancedFrameSelection(uint32_t selectedFrames)
    : m_selectedFrames(selectedFrames),
      m_select(1, 100000, 1, NF_PLAIN, 0, 1, 5, 0),
      m_skip(1, 100000, 1, NF_PLAIN, 0, 1, 5, 0) {}

DlgAdvancedFrameSelection::~DlgAdvancedFrameSelection() = default;

// Stored numbers are brought into 1 .. 100000, the same limits the fields are built with, and a
// frames value other than 1 becomes 2.
void DlgAdvancedFrameSelection::ShowRecord() {
  m_updating = true;
  m_frames.SetValue(m_record.frames == 1 ? 1 : 2);
  m_select.SetValue(std::clamp<uint32_t>(m_record.select, 1, 100000), FALSE);
  m_skip.SetValue(std::clamp<uint32_t>(m_record.skip, 1, 100000), FALSE);
  m_updating = false;
}

void DlgAdvancedFrameSelection::ReadRecord() {
  m_record.frames = m_frames.GetValue() == 1 ? 1 : 2;
  m_record.select = Whole(m_select);
  m_record.skip = Whole(m_skip);
}

Status DlgAdvancedFrameSelection::GetData(void** block, uint32_t* size) {
  ReadRecord();
  return CopyRecordForPreset(m_record, block, size);
}

Status DlgAdvancedFrameSelection::SetData(const void* block, uint32_t size) {
  const uint32_t frames = m_record.frames;
  if (RecordFromPreset(block, size, m_record) != kStatusOk) return kStatusFailed;
  m_record.frames = frames;
  ShowRecord();
  return kStatusOk;
}

INT_PTR DlgAdvancedFrameSelection::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      m_select.CreateInPlace(kSelect, window, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
      m_skip.CreateInPlace(kSkip, window, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
      m_frames.Create(window, kFramesPane);
      // Selecting within one frame means nothing.
      m_frames.EnableChoice(0, FALSE);
      m_presets = CreatePresetPane(window, kPresets, kPresetGroup, this);
      m_record = LoadRememberedRecord<FrameSelectionRecord>(FrameSelectionRecord::kKey);
      // The selection decides the frames choice each time the dialog opens, whatever was
      // remembered: 0 or 1 selected frames give 2, and 5 give 1.
      m_record.frames = m_selectedFrames < 2 ? 2 : 1;
      ShowRecord();
      return TRUE;
    case WM_NOTIFY:
      // An edit only marks the preset here; the controls are read later, by GetData or on OK. The
      // pointer is still null while the first controls are being made.
      if (!m_updating && reinterpret_cast<const NMHDR*>(lParam)->idFrom != kPresets && m_presets) {
        m_presets->SetModified(TRUE);
      }
      return TRUE;
    case WM_COMMAND:
      if (EndRememberedDialog(window, wParam, m_record, [this] { ReadRecord(); })) return TRUE;
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
