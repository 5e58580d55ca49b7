/*
 * Runs the dialog that sets frame delays, with m_record as the working copy of what the controls
 * show. Opening loads the remembered record, adapts it to the document's frames and puts it into
 * the controls through ShowRecord. A change in a control arrives as WM_NOTIFY and leads to
 * UpdateInfo, which reads the controls back, asks NewFrameDelay for the outcome and shows it.
 * Presets enter and leave through SetData and GetData. m_updating is set while code fills the
 * controls, so that their notifications are not taken for the user's edits.
 */
#include "app/dialogs/commands/DlgFrameDelay.h"

#include "app/dialogs/commands/CommandValues.h"
#include "app/dialogs/common/PresetPlacement.h"
#include "app/dialogs/common/RememberedRecord.h"
#include "app/dialogs/document/TypedFields.h"
#include "imaging/base/Status.h"
#include "platform/notify.h"
#include "platform/window.h"

namespace {

constexpr uint32_t kPercentFormat = 0x20001;
// Indexed by the record's mode: 0 change to, 1 increase by, 2 decrease by. Mode 3 uses the scale
// field instead.
constexpr int kValueIds[3] = {DlgFrameDelay::kToDelay, DlgFrameDelay::kIncrease, DlgFrameDelay::kDecrease};
// 1131 and 1132 are kCurrentDelay and kNewDelay, so the two panes created under those ids belong
// to the info part.
constexpr DetailControl kInfoControls[] = {{5261, 0}, {5262, 0}, {1131, 0}, {1132, 0}};

}  // namespace

DlgFrameDelay::DlgFrameDelay(FrameDelaySource source)
    : m_source(std::move(source)), m_info(kInfoButton), m_scale(1, 3200, 90, kPercentFormat, 0, 1, 10, 0) {
  m_info.AddControls(kInfoControls, static_cast<int>(std::size(kInfoControls)));
}

DlgFrameDelay::~DlgFrameDelay() = default;

int64_t DlgFrameDelay::CurrentDelay() const {
  // An index past the end, as with an empty list, counts as a delay of 0.
  return m_source.current < m_source.delays.size() ? m_source.delays[m_source.current] : 0;
}

void DlgFrameDelay::OnInitDialog(HWND window) {
  // Created without WS_VISIBLE, since the three share the dialog with the scale field and
  // ShowModeField reveals the one the mode needs.
  for (int n = 0; n < 3; ++n) m_values[n].Create(window, static_cast<UINT>(kValueIds[n]), WS_CHILD | WS_TABSTOP);
  m_shown[0].Create(window, kCurrentDelay, WS_CHILD | WS_VISIBLE);
  m_shown[1].Create(window, kNewDelay, WS_CHILD | WS_VISIBLE);
  m_scale.CreateInPlace(kScale, window, WS_CHILD | WS_TABSTOP | WS_BORDER);
  m_frames.Create(window, kFramesPane);
  m_mode.Create(window, kModePane);
  m_presets = CreatePresetPane(window, kPresets, kPresetGroup, this);
  m_record = LoadRememberedRecord<FrameDelayRecord>(FrameDelayRecord::kKey);
  // The remembered choice of frames gives way to the present selection: none or one selected means
  // the current frame, two or more mean the selected ones.
  m_record.frames = m_source.selected.size() < 2 ? 0 : 1;
  m_record.toDelay = CurrentDelay();
  m_info.OnInitDialog(window);
  ShowRecord();
  m_info.SetExpanded(m_record.infoShown != 0, true);
}

void DlgFrameDelay::ShowModeField() {
  const uint32_t mode = static_cast<uint32_t>(m_mode.GetSelection());
  // For modes 0 to 2 the mode is also the index of its pane; mode 3 matches none, so all three are
  // hidden.
  for (uint32_t n = 0; n < 3; ++n) ShowWindow(m_values[n].GetHandle(), n == mode ? SW_SHOW : SW_HIDE);
  ShowWindow(m_scale.GetHandle(), mode == 3 ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(GetHandle(), kPercentLabel), mode == 3 ? SW_SHOW : SW_HIDE);
}

void DlgFrameDelay::ShowRecord() {
  m_updating = true;
  // A stored value outside 0 to 2 falls back to the selected frames; an unknown mode below falls
  // back to "change to".
  m_frames.SetValue(m_record.frames <= 2 ? m_record.frames : 1);
  m_shown[0].SelectUnit(static_cast<int32_t>(m_record.currentUnit));
  m_shown[1].SelectUnit(static_cast<int32_t>(m_record.newUnit));
  const int64_t delays[3] = {m_record.toDelay, m_record.increase, m_record.decrease};
  const uint32_t units[3] = {m_record.toUnit, m_record.increaseUnit, m_record.decreaseUnit};
  for (int n = 0; n < 3; ++n) {
    m_values[n].SelectUnit(static_cast<int32_t>(units[n]));
    m_values[n].SetDelay(TimeSpan(delays[n]));
  }
  m_scale.SetValue(m_record.factor * 100, FALSE);
  m_mode.SetSelection(m_record.mode <= 3 ? static_cast<int32_t>(m_record.mode) : 0);
  ShowModeField();
  // Has to be cleared before UpdateInfo, which returns at once while it is set and would leave the
  // info part stale.
  m_updating = false;
  UpdateInfo();
}

void DlgFrameDelay::ReadRecord() {
  m_record.frames = m_frames.GetValue();
  m_record.currentUnit = static_cast<uint32_t>(m_shown[0].GetUnitKind());
  m_record.newUnit = static_cast<uint32_t>(m_shown[1].GetUnitKind());
  m_record.mode = static_cast<uint32_t>(m_mode.GetSelection());
  m_record.toDelay = m_values[0].GetDelay().nanoseconds;
  m_record.toUnit = static_cast<uint32_t>(m_values[0].GetUnitKind());
  m_record.increase = m_values[1].GetDelay().nanoseconds;
  m_record.increaseUnit = static_cast<uint32_t>(m_values[1].GetUnitKind());
  m_record.decrease = m_values[2].GetDelay().nanoseconds;
  m_record.decreaseUnit = static_cast<uint32_t>(m_values[2].GetUnitKind());
  m_record.factor = m_scale.GetValue() * 0.01;
  m_record.infoShown = m_info.IsExpanded() ? 1 : 0;
}

void DlgFrameDelay::UpdateInfo() {
  if (m_updating || !GetHandle()) return;
  ReadRecord();
  const int64_t current = CurrentDelay();
  // Goes by the current frame's delay alone, whichever frames are chosen. With 100 ms and a factor
  // of 0.9, 100000000 becomes 90000000, or 90 ms.
  m_newDelay = NewFrameDelay(m_record, current);
  m_updating = true;
  m_shown[0].SetDelay(TimeSpan(current));
  m_shown[1].SetDelay(TimeSpan(m_newDelay));
  m_updating = false;
}

Status DlgFrameDelay::GetData(void** block, uint32_t* size) {
  ReadRecord();
  return CopyRecordForPreset(m_record, block, size);
}

Status DlgFrameDelay::SetData(const void* block, uint32_t size) {
  // Taken before the preset overwrites the whole record, so the fields a preset must not change
  // can be put back.
  const FrameDelayRecord kept = m_record;
  if (RecordFromPreset(block, size, m_record) != kStatusOk) return kStatusFailed;
  m_record.frames = kept.frames;
  m_record.currentUnit = kept.currentUnit;
  m_record.newUnit = kept.newUnit;
  m_record.infoShown = kept.infoShown;
  ShowRecord();
  return kStatusOk;
}

INT_PTR DlgFrameDelay::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Passed on ahead of the switch because several cases return without reaching the end.
  m_info.HandleMessage(window, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      return TRUE;
    case WM_NOTIFY: {
      const auto from = static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->idFrom);
      if (m_updating || from == kPresets) return TRUE;
      if (from == kModePane) ShowModeField();
      UpdateInfo();
      // A change of frames or of a display unit refreshes the info part but leaves the preset
      // unmodified, in line with SetData, which does not take those from a preset.
      const bool value = from == kModePane || from == kScale || from == kToDelay || from == kIncrease ||
                         from == kDecrease;
      if (value && m_presets) m_presets->SetModified(TRUE);
      return TRUE;
    }
    case WM_COMMAND:
      // If the typed fields cannot be committed, OK is swallowed here and the dialog stays open.
      if (LOWORD(wParam) == IDOK && !CommitTypedFields(window)) return TRUE;
      if (EndRememberedDialog(window, wParam, m_record, [this] {
            ReadRecord();
            // m_record follows the controls while the dialog is open; m_result is set only here,
            // so Result keeps its defaults if this callback does not run.
            m_result = m_record;
          })) {
        return TRUE;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
