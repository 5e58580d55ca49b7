/*
 * Keeps a resolution in dots per inch, whichever unit is shown. Choosing a unit or editing the
 * field goes through ReadValue, which turns the field's number into m_resolution before the parent
 * is notified, so GetDpi already gives the new one. SetDpi stores directly and sends no notice
 * itself.
 */
#include "pluginhost/ui/panes/ResolutionPane.h"

#include <iterator>

#include "framework/controls/format/NumberFormatCode.h"
#include "pluginhost/ui/panes/SaturatingMath.h"

namespace {

constexpr double kCmPerInch = 2.54;
constexpr MenuButtonChoice kUnits[] = {
    {29540, 29542, ResolutionPane::kCustomDpi}, {29541, 29543, ResolutionPane::kCustomDpcm},
    {29540, 29544, ResolutionPane::kDpi72},     {29540, 29545, ResolutionPane::kDpi75},
    {29540, 29546, ResolutionPane::kDpi150},    {29540, 29547, ResolutionPane::kDpi300},
};
// Indexed by unit code. The two zeros hold the places of the custom units, which ApplyUnit never
// looks up here.
constexpr double kFixed[] = {0, 0, 72, 75, 150, 300};
// Counts the leading rows of kUnits, so the custom rows must stay first.
constexpr int kCustomUnits = 2;

constexpr FieldUnitLayout kLayout{ResolutionPane::kFieldId, ResolutionPane::kUnitId, 0x50020082, 0x50030000};

}  // namespace

ResolutionPane::ResolutionPane() : FieldUnitPane(kLayout, 0, 100, 50, 0, 0, 1, 10, 0) {}

Status ResolutionPane::Create(HWND parent, UINT placeholderId, DWORD styleBits) {
  m_resolution = 72;
  SetUnitOnly((styleBits & kUnitOnly) != 0);
  SetUnits(kUnits, (styleBits & kCustomOnly) ? kCustomUnits : static_cast<int>(std::size(kUnits)));
  return CreateInPlace(kTemplateId, parent, placeholderId, (styleBits & ~(kCustomOnly | kUnitOnly)) | WS_GROUP);
}

void ResolutionPane::OnInitPane() {
  SelectUnitCode(kCustomDpi);
  ApplyUnit();
}

void ResolutionPane::SetDpi(double resolution) {
  if (!IsUsablePositive(resolution)) return;
  m_resolution = resolution;
  const int32_t kind = UnitCode();
  if (kind == kCustomDpi) ShowValue(resolution);
  if (kind == kCustomDpcm) ShowValue(resolution / kCmPerInch);
}

int ResolutionPane::GetDpi(double* resolution) const {
  *resolution = m_resolution;
  return 0;
}

void ResolutionPane::SelectUnit(int32_t kind) {
  if (SelectUnitCode(kind)) ApplyUnit();
}

bool ResolutionPane::FieldEnabledWith(BOOL paneEnabled) const {
  // Relies on the custom units having the lowest codes, 0 and 1; a fixed unit turns the field off
  // even in an enabled pane.
  return paneEnabled && UnitCode() <= kCustomDpcm;
}

void ResolutionPane::ApplyUnit() {
  const int32_t kind = UnitCode();
  if (kind == kCustomDpi || kind == kCustomDpcm) {
    m_field.SetFormat(NF_INPUT_DECIMAL | NF_FIXED, FALSE);
    // Dots per centimetre need decimals: 72 dpi is about 28.35.
    m_field.SetRange(1, 9600, kind == kCustomDpi ? 0 : 2);
    m_field.SetSmallStep(1);
    m_field.SetLargeStep(10);
    ShowValue(kind == kCustomDpi ? m_resolution : m_resolution / kCmPerInch);
  } else if (kind >= kDpi72 && kind <= kDpi300) {
    ShowValue(kFixed[kind], TRUE);
  }
  EnableField(FieldEnabledWith(IsWindowEnabled(GetHandle())));
  // Takes over a fixed unit's number, so choosing 150 dpi and then custom dpi starts from 150.
  ReadValue();
}

void ResolutionPane::ReadValue() {
  const double value = m_field.GetValue();
  const double resolution = UnitCode() == kCustomDpcm ? value * kCmPerInch : value;
  if (IsUsablePositive(resolution)) m_resolution = resolution;
}

void ResolutionPane::OnFieldEdited() {
  ReadValue();
  NotifyChange();
}

void ResolutionPane::OnUnitChosen() {
  ApplyUnit();
  NotifyChange();
}
