/*
 * Runs one page of resize settings, with an anchor pane for kind 0 and a method list otherwise.
 * ShowValues puts a ResizePageRecord into the controls and ReadValues takes it back out, which
 * also serves the presets through GetData and SetData. Values gives the fields in pixels and
 * percent for the size arithmetic, and ShowFollowed displays the dimension that was adjusted. User
 * edits reach Changed, which marks the preset modified and notifies the parent; m_updating
 * silences it while the page itself writes to the controls.
 */
#include "app/dialogs/document/ResizePage.h"

#include <cstring>

#include "app/dialogs/common/ChildPage.h"
#include "app/dialogs/common/PresetPlacement.h"
#include "app/dialogs/common/RememberedRecord.h"
#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "platform/listcontrols.h"
#include "platform/notify.h"
#include "platform/window.h"

namespace {

constexpr uint32_t kPercentFormat = 0x20001;
constexpr UINT kPixelText = 5248;
constexpr UINT kBlendText = 5249;
// Ordered as width and height pairs, one pair per mode. kFields and the arrays in ApplyLimits and
// Values use the same order, so they must change together.
constexpr int kLengthIds[6] = {ResizePage::kToWidth,       ResizePage::kToHeight,      ResizePage::kIncreaseWidth,
                               ResizePage::kIncreaseHeight, ResizePage::kDecreaseWidth, ResizePage::kDecreaseHeight};
constexpr int kWidthIds[] = {ResizePage::kToWidth, ResizePage::kIncreaseWidth, ResizePage::kDecreaseWidth,
                             ResizePage::kScaleWidth};

// Member pointers let one loop move the six lengths and their units between record and panes.
struct LengthField {
  int64_t ResizePageRecord::*value;
  uint32_t ResizePageRecord::*unit;
};
constexpr LengthField kFields[6] = {
    {&ResizePageRecord::toWidth, &ResizePageRecord::toWidthUnit},
    {&ResizePageRecord::toHeight, &ResizePageRecord::toHeightUnit},
    {&ResizePageRecord::increaseWidth, &ResizePageRecord::increaseWidthUnit},
    {&ResizePageRecord::increaseHeight, &ResizePageRecord::increaseHeightUnit},
    {&ResizePageRecord::decreaseWidth, &ResizePageRecord::decreaseWidthUnit},
    {&ResizePageRecord::decreaseHeight, &ResizePageRecord::decreaseHeightUnit},
};

// Used to tell which dimension leads after an edit; an id not found here is treated as a height.
bool IsWidthField(int id) {
  for (int width : kWidthIds) {
    if (id == width) return true;
  }
  return false;
}

String Loaded(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

}  // namespace

ResizePage::ResizePage(uint32_t kind, const ResizeSource& source)
    : m_kind(kind),
      m_source(source),
      m_values(DefaultResizePage(kind)),
      m_scaleWidth(1, 400000, 200, kPercentFormat, 2, 1, 10, 0),
      m_scaleHeight(1, 400000, 200, kPercentFormat, 2, 1, 10, 0) {}

ResizePage::~ResizePage() = default;

LengthPane& ResizePage::Length(int id) {
  for (int n = 0; n < 6; ++n) {
    if (kLengthIds[n] == id) return m_lengths[n];
  }
  // An id outside the table falls back to the change-to width.
  return m_lengths[0];
}

Status ResizePage::Create(HWND parent, UINT placeholderId) {
  // The kind is also the index of the dialog template, so it must lie within kTemplates.
  return CreatePageOverPlaceholder(*this, kTemplates[m_kind], parent, placeholderId);
}

void ResizePage::OnInitDialog(HWND window) {
  for (int n = 0; n < 6; ++n) {
    m_lengths[n].SetResolution(m_source.resolution);
    // Created without WS_VISIBLE, as ShowModeFields later reveals the pair that fits the mode.
    m_lengths[n].Create(window, static_cast<UINT>(kLengthIds[n]), WS_CHILD | WS_TABSTOP);
  }
  m_scaleWidth.CreateInPlace(kScaleWidth, window, WS_CHILD | WS_TABSTOP | WS_BORDER);
  m_scaleHeight.CreateInPlace(kScaleHeight, window, WS_CHILD | WS_TABSTOP | WS_BORDER);
  m_presets = CreatePresetPane(window, kPresets, kPresetGroup, this);
  m_mode.Create(window, kModePane);
  if (m_kind == 0) {
    m_anchor.Create(window, kAnchorPane);
  } else {
    // The record stores the index in this list, so the order of adding matters.
    const HWND list = GetDlgItem(window, kMethodList);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Loaded(kPixelText).c_str()));
    // Blending needs more than 8 bits a pixel.
    if (m_source.bitsPerPixel > 8) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Loaded(kBlendText).c_str()));
  }
  ShowValues(m_values);
}

bool ResizePage::KeepsAspect() const {
  // False while there is no window.
  return GetHandle() && IsDlgButtonChecked(GetHandle(), kKeepAspect) == BST_CHECKED;
}

void ResizePage::SetResolution(double dotsPerInch) {
  for (LengthPane& pane : m_lengths) pane.SetResolution(dotsPerInch);
}

void ResizePage::ApplyLimits() {
  const ResizeLimits limits = ComputeResizeLimits(m_source.width, m_source.height, KeepsAspect());
  const int64_t* ranges[6] = {limits.toWidth,       limits.toHeight,      limits.increaseWidth,
                              limits.increaseHeight, limits.decreaseWidth, limits.decreaseHeight};
  for (int n = 0; n < 6; ++n) {
    // The limits are zero or more, so the unsigned casts keep their values.
    m_lengths[n].SetPixelLimits(static_cast<uint32_t>(ranges[n][0]), static_cast<uint32_t>(ranges[n][1]));
  }
  m_scaleWidth.SetRange(limits.scaleWidth[0], limits.scaleWidth[1], 2);
  m_scaleHeight.SetRange(limits.scaleHeight[0], limits.scaleHeight[1], 2);
}

void ResizePage::ShowModeFields() {
  const uint32_t mode = static_cast<uint32_t>(m_mode.GetSelection());
  // Dividing the index by 2 gives the mode that a field belongs to: fields 2 and 3 belong to mode
  // 1. Mode 3 matches none of the six and shows the percentage fields instead.
  for (int n = 0; n < 6; ++n) ShowWindow(m_lengths[n].GetHandle(), static_cast<uint32_t>(n / 2) == mode ? SW_SHOW : SW_HIDE);
  const int scale = mode == 3 ? SW_SHOW : SW_HIDE;
  for (HWND window : {m_scaleWidth.GetHandle(), m_scaleHeight.GetHandle(), GetDlgItem(GetHandle(), kWidthPercentLabel),
                      GetDlgItem(GetHandle(), kHeightPercentLabel)}) {
    ShowWindow(window, scale);
  }
}

void ResizePage::ShowValues(const ResizePageRecord& record) {
  m_values = record;
  // Without a window the record is just kept, and OnInitDialog shows it once the controls exist.
  if (!GetHandle()) return;
  m_updating = true;
  // The box is set before ApplyLimits, which reads it through KeepsAspect, and the limits are in
  // place before the values go in.
  CheckDlgButton(GetHandle(), kKeepAspect, record.keepAspect != 0 ? BST_CHECKED : BST_UNCHECKED);
  ApplyLimits();
  for (int n = 0; n < 6; ++n) {
    m_lengths[n].SelectUnit(static_cast<int32_t>(record.*kFields[n].unit));
    // The change-to fields show the image's own size as it is.
    m_lengths[n].SetLength(LengthNm::FromInt64(record.*kFields[n].value), n < 2 ? TRUE : FALSE);
  }
  // The record holds a fraction and the field a percentage: 0.5 is shown as 50, and ReadValues
  // multiplies by 0.01 on the way back.
  m_scaleWidth.SetValue(record.scaleWidth * 100, FALSE);
  m_scaleHeight.SetValue(record.scaleHeight * 100, FALSE);
  // An unknown mode falls back to 0, change to.
  m_mode.SetSelection(record.mode <= 3 ? static_cast<int32_t>(record.mode) : 0);
  if (m_kind == 0) {
    m_anchor.SetValue(record.choice);
  } else {
    const HWND list = GetDlgItem(GetHandle(), kMethodList);
    const auto last = SendMessageA(list, CB_GETCOUNT, 0, 0) - 1;
    // A choice beyond the list becomes its last entry. A stored 1 becomes 0 when the list has one
    // entry, as with images of 8 bits or fewer; an empty list gives -1, which the next line raises
    // to 0.
    const auto chosen = static_cast<LRESULT>(record.choice) > last ? last : static_cast<LRESULT>(record.choice);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(chosen < 0 ? 0 : chosen), 0);
  }
  // Comes after the mode is set, because it reads the selection back from the mode pane.
  ShowModeFields();
  m_updating = false;
}

ResizePageRecord ResizePage::ReadValues() {
  if (!GetHandle()) return m_values;
  // Starts from the stored record, so a field not read below keeps its value.
  ResizePageRecord record = m_values;
  for (int n = 0; n < 6; ++n) {
    LengthNm length;
    m_lengths[n].GetLength(length);
    record.*kFields[n].value = length.nanometres;
    record.*kFields[n].unit = static_cast<uint32_t>(m_lengths[n].GetUnit());
  }
  record.scaleWidth = m_scaleWidth.GetValue() * 0.01;
  record.scaleHeight = m_scaleHeight.GetValue() * 0.01;
  record.mode = static_cast<uint32_t>(m_mode.GetSelection());
  record.keepAspect = KeepsAspect() ? 1 : 0;
  if (m_kind == 0) {
    record.choice = m_anchor.GetValue();
  } else {
    const auto selected = SendMessageA(GetDlgItem(GetHandle(), kMethodList), CB_GETCURSEL, 0, 0);
    // No selection is stored as 0, the first entry.
    record.choice = selected < 0 ? 0 : static_cast<uint32_t>(selected);
  }
  // Keeps m_values in step with the controls, so a later call without a window returns the last
  // values read.
  m_values = record;
  return record;
}

// Unlike the record, this gives lengths in pixels and scales as percentages, so 50 means half.
ResizeValues ResizePage::Values() const {
  ResizeValues values;
  values.mode = static_cast<uint32_t>(m_mode.GetSelection());
  double* pixels[6] = {&values.toWidth,       &values.toHeight,      &values.increaseWidth,
                       &values.increaseHeight, &values.decreaseWidth, &values.decreaseHeight};
  for (int n = 0; n < 6; ++n) *pixels[n] = static_cast<double>(m_lengths[n].GetLengthInPixels());
  values.scaleWidth = m_scaleWidth.GetValue();
  values.scaleHeight = m_scaleHeight.GetValue();
  return values;
}

void ResizePage::ShowFollowed(const ResizeValues& values, uint32_t changed) {
  // Zero means that neither dimension led, so there is nothing to write back.
  if (changed == 0) return;
  // Writing the adjusted field must not count as a user edit, or it would notify the parent again.
  m_updating = true;
  // The field to write is the opposite of the one that led: a changed width updates the height.
  const bool height = changed == 1;
  switch (values.mode) {
    case 0:
      Length(height ? kToHeight : kToWidth).SetLengthInPixels(static_cast<int64_t>(height ? values.toHeight : values.toWidth));
      break;
    case 1:
      Length(height ? kIncreaseHeight : kIncreaseWidth)
          .SetLengthInPixels(static_cast<int64_t>(height ? values.increaseHeight : values.increaseWidth));
      break;
    case 2:
      Length(height ? kDecreaseHeight : kDecreaseWidth)
          .SetLengthInPixels(static_cast<int64_t>(height ? values.decreaseHeight : values.decreaseWidth));
      break;
    default:
      (height ? m_scaleHeight : m_scaleWidth).SetValue(height ? values.scaleHeight : values.scaleWidth, TRUE);
      break;
  }
  m_updating = false;
}

// The code tells the parent which dimension led, or is 0 when the edit affects neither.
void ResizePage::Changed(UINT code) {
  if (m_updating) return;
  if (m_presets) m_presets->SetModified(TRUE);
  NMHDR header{GetHandle(), static_cast<UINT_PTR>(GetDlgCtrlID(GetHandle())), code};
  SendMessageA(GetParent(GetHandle()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

Status ResizePage::GetData(void** block, uint32_t* size) { return CopyRecordForPreset(ReadValues(), block, size); }

Status ResizePage::SetData(const void* block, uint32_t size) {
  // Read into a local record first, so a block that fails to convert leaves the page as it was.
  // ShowValues silences Changed, which keeps the loading itself from marking the preset modified.
  ResizePageRecord record;
  if (RecordFromPreset(block, size, record) != kStatusOk) return kStatusFailed;
  ShowValues(record);
  return kStatusOk;
}

INT_PTR ResizePage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const int from = static_cast<int>(header->idFrom);
      if (from == kModePane) {
        ShowModeFields();
        // A new mode brings in another pair of fields, and the change is reported with the width
        // leading.
        Changed(kWidthChanged);
      } else if (from == kAnchorPane && m_kind == 0) {
        Changed(0);
      } else if (from != kPresets) {
        Changed(IsWidthField(from) ? kWidthChanged : kHeightChanged);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kKeepAspect && HIWORD(wParam) == BN_CLICKED) {
        // The ranges depend on the box, so they are renewed before the parent hears of the change.
        ApplyLimits();
        Changed(kWidthChanged);
        return TRUE;
      }
      if (LOWORD(wParam) == kMethodList && HIWORD(wParam) == CBN_SELCHANGE) {
        Changed(0);
        return TRUE;
      }
      if (ForwardCancelToParent(window, wParam)) return TRUE;
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
