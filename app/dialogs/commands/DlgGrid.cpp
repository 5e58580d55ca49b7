/*
 * Edits the grid's spacing, offsets, colour and opacity and its two switches. ShowRecord puts
 * m_record into the controls and ReadRecord takes it back. In between, LimitOffsets holds the
 * offsets to the spacing and the image, and UpdateOpacity carries the slider's value into the
 * swatch and the text. A control's notification runs those two and then ReadRecord, in that order,
 * so the record holds the values after limiting. m_updating keeps the changes made by these steps
 * from starting another round.
 */
#include "app/dialogs/commands/DlgGrid.h"

#include <algorithm>
#include <cstring>

#include "app/dialogs/commands/CommandValues.h"
#include "app/dialogs/common/PresetPlacement.h"
#include "app/dialogs/common/RememberedRecord.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "platform/dialogs.h"
#include "platform/notify.h"
#include "platform/window.h"

namespace {

constexpr uint32_t kOpacityFormat = 0x2000000;
// The same order is used for m_lengths, the record's units and the local arrays below: index n is
// a spacing, and n + 2 is the offset on the same axis.
constexpr int kLengthIds[4] = {DlgGrid::kSpacingX, DlgGrid::kSpacingY, DlgGrid::kOffsetX, DlgGrid::kOffsetY};

}  // namespace

DlgGrid::DlgGrid(const GridSource& source) : m_source(source), m_opacity(100, 0, 100, 10, 1, 1) {
  // With at least 1 pixel each way, width - 1 and height - 1 cannot go negative before they are
  // cast to unsigned as offset limits.
  m_source.width = std::max(m_source.width, 1);
  m_source.height = std::max(m_source.height, 1);
}

DlgGrid::~DlgGrid() = default;

void DlgGrid::OnInitDialog(HWND window) {
  for (int n = 0; n < 4; ++n) {
    m_lengths[n].SetResolution(m_source.resolution);
    m_lengths[n].Create(window, static_cast<UINT>(kLengthIds[n]), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  }
  // The smallest spacing is 2 pixels, so a 1-pixel image still gets an upper limit of 2 rather
  // than one below the lower limit.
  m_lengths[0].SetPixelLimits(2, static_cast<uint32_t>(std::max(m_source.width, 2)));
  m_lengths[1].SetPixelLimits(2, static_cast<uint32_t>(std::max(m_source.height, 2)));
  m_opacity.CreateInPlace(window, kOpacity, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_swatch.CreateInPlace(window, kSwatch, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CtlSwatch::kStyleFocusable, 0);
  m_presets = CreatePresetPane(window, kPresets, kPresetGroup, this);
  m_record = LoadRememberedRecord<GridRecord>(GridRecord::kKey);
  ShowRecord();
}

void DlgGrid::ShowRecord() {
  m_updating = true;
  const int64_t lengths[4] = {m_record.spacingX, m_record.spacingY, m_record.offsetX, m_record.offsetY};
  // The offsets start within the image; LimitOffsets holds them within a spacing.
  m_lengths[2].SetPixelLimits(0, static_cast<uint32_t>(m_source.width - 1));
  m_lengths[3].SetPixelLimits(0, static_cast<uint32_t>(m_source.height - 1));
  // The image-wide offset limits have to be set by now. An earlier spacing of 4 pixels would have
  // left a limit of 3, too narrow for a new record with an offset of 10.
  for (int n = 0; n < 4; ++n) {
    m_lengths[n].SelectUnit(static_cast<int32_t>(m_record.units[static_cast<size_t>(n)]));
    m_lengths[n].SetLength(LengthNm::FromInt64(lengths[n]), FALSE);
  }
  CheckDlgButton(GetHandle(), kShowGrid, m_record.showGrid != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(GetHandle(), kSnapToGrid, m_record.snapToGrid != 0 ? BST_CHECKED : BST_UNCHECKED);
  uint32_t channels = 0;
  std::memcpy(&channels, m_record.color.data(), sizeof channels);
  m_swatch.SetColor(ColorValue::From32(channels, ColorType::Rgba8), FALSE);
  // Alpha 0 to 255 becomes a percentage by integer division: 255 gives 100 and 128 gives 50.
  m_opacity.SetValue(m_record.color[3] * 100 / 255, TRUE, FALSE);
  // Needs the spacings set above, and UpdateOpacity needs the slider and the swatch, so both come
  // last.
  LimitOffsets();
  UpdateOpacity();
  m_updating = false;
}

void DlgGrid::LimitOffsets() {
  const int32_t spacingX = static_cast<int32_t>(m_lengths[0].GetLengthInPixels());
  const int32_t spacingY = static_cast<int32_t>(m_lengths[1].GetLengthInPixels());
  const int32_t limits[2] = {LargestGridOffset(spacingX, m_source.width), LargestGridOffset(spacingY, m_source.height)};
  for (int n = 0; n < 2; ++n) {
    LengthPane& offset = m_lengths[2 + n];
    // The offset is read before its limits change and written back after. With a spacing of 10 in
    // a wide image the limit is 9, so an offset of 15 becomes 9.
    const int64_t pixels = std::min<int64_t>(offset.GetLengthInPixels(), limits[n]);
    offset.SetPixelLimits(0, static_cast<uint32_t>(limits[n]));
    offset.SetLengthInPixels(pixels);
  }
}

void DlgGrid::UpdateOpacity() {
  String text;
  FormatNumber(text, m_opacity.GetValue(), kOpacityFormat, 0);
  SetDlgItemTextA(GetHandle(), kOpacityText, text);
  ColorValue shown = m_swatch.GetColor();
  ColorValue eight;
  shown.To32(eight, ColorType::Rgba8);
  eight.type = ColorType::Rgba8;
  // Replaces the alpha alone and keeps the swatch's other channels; 100 percent gives 255 and 50
  // gives 127.
  eight.data[3] = static_cast<uint8_t>(m_opacity.GetValue() * 255 / 100);
  m_swatch.SetColor(eight, FALSE);
}

void DlgGrid::ReadRecord() {
  // Pointers into m_record in pane order, so that one loop can fill the length, unit and pixel
  // count of all four.
  int64_t* lengths[4] = {&m_record.spacingX, &m_record.spacingY, &m_record.offsetX, &m_record.offsetY};
  int32_t* pixels[4] = {&m_record.spacingXPx, &m_record.spacingYPx, &m_record.offsetXPx, &m_record.offsetYPx};
  for (int n = 0; n < 4; ++n) {
    LengthNm length;
    m_lengths[n].GetLength(length);
    *lengths[n] = length.nanometres;
    m_record.units[static_cast<size_t>(n)] = static_cast<uint32_t>(m_lengths[n].GetUnit());
    *pixels[n] = static_cast<int32_t>(m_lengths[n].GetLengthInPixels());
  }
  m_record.showGrid = IsDlgButtonChecked(GetHandle(), kShowGrid) == BST_CHECKED ? 1 : 0;
  m_record.snapToGrid = IsDlgButtonChecked(GetHandle(), kSnapToGrid) == BST_CHECKED ? 1 : 0;
  ColorValue eight;
  m_swatch.GetColor().To32(eight, ColorType::Rgba8);
  // Copies the three colour bytes only; the alpha comes from the slider, which is the source of
  // the opacity.
  std::memcpy(m_record.color.data(), eight.data, 3);
  m_record.color[3] = static_cast<uint8_t>(m_opacity.GetValue() * 255 / 100);
}

Status DlgGrid::GetData(void** block, uint32_t* size) {
  ReadRecord();
  return CopyRecordForPreset(m_record, block, size);
}

Status DlgGrid::SetData(const void* block, uint32_t size) {
  // Unlike in DlgFrameDelay, the preset replaces the whole record, units and switches included.
  if (RecordFromPreset(block, size, m_record) != kStatusOk) return kStatusFailed;
  ShowRecord();
  return kStatusOk;
}

INT_PTR DlgGrid::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      // The first field takes the focus, so Enter confirms rather than pressing Edit.
      auto* first = static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(m_lengths[0].GetHandle(), LengthPane::kFieldId)));
      // Without the field, TRUE leaves the choice of focus to Windows.
      if (first == nullptr) return TRUE;
      SetFocus(first->GetEditWindow());
      return FALSE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const auto from = static_cast<int>(header->idFrom);
      if (m_updating || from == kPresets) return TRUE;
      // The calls below set panes, slider and swatch, and their notifications must not come back
      // in here.
      m_updating = true;
      // A newly picked colour starts fully opaque; UpdateOpacity then writes that alpha into the
      // swatch.
      if (from == kSwatch && header->code == kSwatchColorChanged) m_opacity.SetValue(100, TRUE, FALSE);
      LimitOffsets();
      UpdateOpacity();
      ReadRecord();
      m_updating = false;
      if (m_presets) m_presets->SetModified(TRUE);
      return TRUE;
    }
    case MsgSliderValue:
      // Moving the slider refreshes the text and the swatch but not m_record, which catches up at
      // the next ReadRecord.
      if (!m_updating) UpdateOpacity();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kEditColor:
          m_swatch.EditColor();
          return TRUE;
        default:
          if (EndRememberedDialog(window, wParam, m_record, [this] {
                // Limits the offsets once more before reading, so the stored ones fit the final
                // spacing.
                LimitOffsets();
                ReadRecord();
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
