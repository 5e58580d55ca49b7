/*
 * Asks for a place to go to, either a frame number or a time. ChooseGotoTarget runs the dialog and
 * copies its result. The remembered record fills both fields on opening, the radio buttons decide
 * which one is enabled, and the controls are read back once, in the callback given to
 * EndRememberedDialog.
 */
#include "app/dialogs/commands/DlgGoto.h"

#include "app/dialogs/common/RememberedRecord.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "imaging/base/Status.h"
#include "platform/dialogs.h"
#include "platform/window.h"

Status ChooseGotoTarget(HWND owner, uint32_t frameCount, GotoRecord& result) {
  DlgGoto dialog(frameCount);
  // When the dialog ends with anything but 1, result keeps what the caller had in it.
  if (dialog.Run(owner) != 1) return kStatusFailed;
  result = dialog.Result();
  return kStatusOk;
}

// A count of 0 is taken as 1, so the frame field's range does not turn upside down. m_frameCount
// is declared before m_frame and is therefore ready when the range is built from it.
DlgGoto::DlgGoto(uint32_t frameCount)
    : m_frameCount(frameCount < 1 ? 1 : frameCount),
      m_time(TimeValuePane::kAllowZero),
      m_frame(1, m_frameCount, 1, NF_PLAIN, 0, 1, 10, 0) {}

void DlgGoto::OnInitDialog(HWND window) {
  m_time.Create(window, kTimePane, WS_CHILD | WS_VISIBLE | WS_TABSTOP | TimeValuePane::kNoFrames |
                                       TimeValuePane::kAllowZero);
  m_frame.CreateInPlace(kFrameField, window, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
  m_record = LoadRememberedRecord<GotoRecord>(GotoRecord::kKey);
  m_time.SelectUnit(static_cast<int32_t>(m_record.timeUnit));
  m_time.SetValue(TimeSpan(m_record.time < 0 ? 0 : m_record.time));
  // Held to the document's frames, as the field's range is.
  m_frame.SetValue(m_record.frame < 1 ? 1 : m_record.frame > m_frameCount ? m_frameCount : m_record.frame, FALSE);
  // Works on the id range kByFrame to kByTime, so the two ids must stay adjacent and in this
  // order.
  CheckRadioButton(window, kByFrame, kByTime, m_record.byTime != 0 ? kByTime : kByFrame);
  // Checking a radio button from code sends no click, so the fields have to be enabled by hand
  // this first time.
  EnableByMode();
}

void DlgGoto::EnableByMode() {
  const bool byTime = IsDlgButtonChecked(GetHandle(), kByTime) == BST_CHECKED;
  EnableWindow(m_time.GetHandle(), byTime ? TRUE : FALSE);
  EnableWindow(m_frame.GetHandle(), byTime ? FALSE : TRUE);
}

INT_PTR DlgGoto::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kByFrame:
        case kByTime:
          EnableByMode();
          return TRUE;
        default:
          // Both targets are stored, also the one whose field is disabled, so the unused value is
          // there the next time; byTime says which one applies. The frame stays 1-based here and
          // GotoFrameIndex makes the index from it.
          if (EndRememberedDialog(window, wParam, m_record, [this, window] {
                TimeSpan time;
                m_time.GetValue(time);
                m_record.time = time.nanoseconds;
                m_record.timeUnit = static_cast<uint32_t>(m_time.GetUnit());
                m_record.frame = static_cast<uint32_t>(m_frame.GetValue());
                m_record.byTime = IsDlgButtonChecked(window, kByTime) == BST_CHECKED ? 1 : 0;
                m_result = m_record;
              })) {
            return TRUE;
          }
          break;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
