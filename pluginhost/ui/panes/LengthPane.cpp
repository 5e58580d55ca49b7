/*
 * Holds one length as whole nanometres in m_length and shows it in the chosen unit. The field's
 * number is nanometres in the physical units and a count in pixels, so only pixels go through
 * m_resolution. A field edit updates m_length and then notifies the parent; a unit change keeps
 * the length, sets the field up again and sends a different code. Create fills the unit rows
 * before making the window, and physicalOnly must be set by then.
 */
#include "pluginhost/ui/panes/LengthPane.h"

#include <algorithm>
#include <cmath>

#include "pluginhost/ui/panes/SaturatingMath.h"

namespace {

constexpr double kNmPerInch = static_cast<double>(LengthNm::kNmPerInch);
constexpr double kNmPerMm = static_cast<double>(LengthNm::kNmPerMm);
constexpr double kNmPerCm = static_cast<double>(LengthNm::kNmPerCm);
constexpr double kHundredthInch = kNmPerInch / 100;

constexpr MenuButtonChoice kPixelRow{5128, 5132, LengthPane::kPixels};
constexpr MenuButtonChoice kPhysicalRows[] = {
    {5129, 5133, LengthPane::kMillimetres}, {5130, 5134, LengthPane::kCentimetres}, {5131, 5135, LengthPane::kInches}};

constexpr FieldUnitLayout kLayout{LengthPane::kFieldId, LengthPane::kUnitId, 0x50020082, 0x50030000};

}  // namespace

LengthPane::LengthPane(uint32_t fieldFlags) : FieldUnitPane(kLayout, 1, 9600, 1, 0, 0, 1, 10, fieldFlags) {}

Status LengthPane::Create(HWND parent, UINT placeholderId, DWORD styleAndOptions) {
  SetUnitOnly((styleAndOptions & kUnitOnly) != 0);
  int count = 0;
  if (!physicalOnly) m_offered[count++] = kPixelRow;
  for (const MenuButtonChoice& row : kPhysicalRows) m_offered[count++] = row;
  SetUnits(m_offered, count);
  return CreateInPlace(kTemplateId, parent, placeholderId, (styleAndOptions & ~kUnitOnly) | WS_GROUP);
}

void LengthPane::OnInitPane() {
  SelectUnitCode(physicalOnly ? kInches : kPixels);
  UpdateUnit();
}

// Drops the fraction of a nanometre: at 72 dpi one pixel is 25,400,000 / 72, stored as 352,777.
// Rounding to nearest on the way back still gives 1 pixel.
double LengthPane::PixelsToNm(double count) const { return std::trunc(count / m_resolution * kNmPerInch); }

void LengthPane::SelectUnit(int32_t formatCode) {
  if (SelectUnitCode(formatCode)) UpdateUnit();
}

void LengthPane::UpdateUnit() {
  const int32_t unit = UnitCode();
  m_field.SetFormat(static_cast<uint32_t>(unit), FALSE);
  if (unit == kPixels) {
    m_field.SetRange(m_smallest, m_largest, 0);
    m_field.SetSmallStep(1);
    m_field.SetLargeStep(100);
    ShowValue(static_cast<double>(GetLengthInPixels()));
    return;
  }
  double least = kNmPerMm;
  double small = kNmPerMm;
  double large = 10 * kNmPerMm;
  int decimals = 0;
  if (unit == kCentimetres) {
    least = small = kNmPerCm;
    large = 10 * kNmPerCm;
  } else if (unit == kInches) {
    least = small = kHundredthInch * 10;
    large = kNmPerInch;
    decimals = 2;
  }
  // Pixel limits carry over to the physical units, but a lower limit is raised to the unit's
  // least: 1 pixel at 72 dpi is 352,777 nm, so millimetres start at 1,000,000. A lower limit of 0
  // stays 0.
  const double smallest = m_smallest == 0 ? 0 : std::max(least, PixelsToNm(m_smallest));
  m_field.SetRange(smallest, PixelsToNm(m_largest), decimals);
  m_field.SetSmallStep(small);
  m_field.SetLargeStep(large);
  ShowValue(std::max(static_cast<double>(m_length.nanometres), least));
}

void LengthPane::SetLength(const LengthNm& length, BOOL noClamp) {
  if (UnitCode() == kPixels) {
    // Adding 0.5 before the truncation rounds to the nearest pixel: 1,000,000 nm at 72 dpi is
    // 2.83, giving 3.
    const int64_t count = SaturatedInt64(static_cast<double>(length.nanometres) / kNmPerInch * m_resolution + 0.5);
    ShowValue(static_cast<double>(count), noClamp);
    // Reading the field back keeps m_length in line with what the field accepted, as a whole
    // number of pixels; 3 pixels at 72 dpi are stored as 1,058,333 nm.
    m_length = LengthNm::FromInt64(SaturatedInt64(PixelsToNm(std::trunc(m_field.GetValue()))));
  } else {
    ShowValue(static_cast<double>(length.nanometres), noClamp);
    m_length = LengthNm::FromInt64(SaturatedInt64(m_field.GetValue()));
  }
}

int64_t LengthPane::GetLengthInPixels() const {
  return SaturatedInt64(static_cast<double>(m_length.nanometres) / kNmPerInch * m_resolution + 0.5);
}

void LengthPane::SetLengthInPixels(int64_t count) {
  m_length = LengthNm::FromInt64(SaturatedInt64(PixelsToNm(static_cast<double>(count))));
  ShowValue(static_cast<double>(GetLengthInPixels()));
}

void LengthPane::GetValueInUnit(double* value, int32_t* formatCode) const {
  *formatCode = UnitCode();
  GetValueAs(value, *formatCode);
}

void LengthPane::GetValueAs(double* value, int32_t formatCode) const {
  *value = formatCode == kPixels ? static_cast<double>(GetLengthInPixels()) : static_cast<double>(m_length.nanometres);
}

void LengthPane::ConvertValue(double* value, double resolution, int32_t fromCode, int32_t toCode) {
  if (!IsUsablePositive(resolution)) return;
  // Millimetres, centimetres and inches share nanometres, so a change among them leaves the value
  // alone. At 72 dpi 36 pixels become 12,700,000 nm.
  if (fromCode == kPixels && toCode != kPixels) {
    *value = std::trunc(std::trunc(*value) / resolution * kNmPerInch);
  } else if (fromCode != kPixels && toCode == kPixels) {
    *value = std::trunc(*value / kNmPerInch * resolution + 0.5);
  }
}

void LengthPane::SetValueAs(double value, int32_t formatCode) {
  const int32_t unit = UnitCode();
  ConvertValue(&value, m_resolution, formatCode, unit);
  if (unit == kPixels) {
    SetLengthInPixels(SaturatedInt64(value));
  } else {
    SetLength(LengthNm::FromInt64(SaturatedInt64(value)), FALSE);
  }
}

void LengthPane::SetPixelLimits(uint32_t smallest, uint32_t largest) {
  m_smallest = smallest;
  m_largest = largest;
  UpdateUnit();
}

void LengthPane::SetResolution(double dotsPerInch) {
  if (!IsUsablePositive(dotsPerInch)) return;
  if (UnitCode() == kPixels) {
    // In pixels the count is held and the physical size changes: 72 pixels shrink from one inch to
    // half an inch when 72 dpi becomes 144. The count must be read before m_resolution is
    // replaced.
    const int64_t count = GetLengthInPixels();
    m_resolution = dotsPerInch;
    SetLengthInPixels(count);
  } else {
    m_resolution = dotsPerInch;
  }
  UpdateUnit();
}

void LengthPane::OnFieldEdited() {
  const double number = m_field.GetValue();
  m_length = LengthNm::FromInt64(
      SaturatedInt64(UnitCode() == kPixels ? PixelsToNm(std::trunc(number)) : number));
  NotifyChange();
}

void LengthPane::OnUnitChosen() {
  UpdateUnit();
  NotifyChange(kPaneUnitChanged);
}
