/*
 * Holds one time span in nanoseconds and shows it in the chosen unit. The field's number is
 * nanoseconds in the time units and a count in frames, where m_rate, in frames per nanosecond,
 * converts both ways. UpdateUnit must run after a unit change, because the field's format, range
 * and steps depend on the unit. Edits are stored in m_value before the parent is notified.
 */
#include "pluginhost/ui/panes/TimeValuePane.h"

#include <cmath>

#include "pluginhost/ui/panes/SaturatingMath.h"

namespace {

constexpr double kNsPerMs = 1e6;
constexpr double kNsPerSecond = 1e9;
constexpr double kLongestNs = 9223372036854775807.0;
constexpr double kMostFrames = 2147483647.0;
constexpr uint32_t kOptionBits = 0x7;

constexpr MenuButtonChoice kMsRow{5099, 5103, TimeValuePane::kMilliseconds};
constexpr MenuButtonChoice kFramesRow{5100, 5104, TimeValuePane::kFrames};
constexpr MenuButtonChoice kSecondsRow{5101, 5105, TimeValuePane::kSeconds};
constexpr MenuButtonChoice kTimeMsRow{5108, 5109, TimeValuePane::kTimeWithMs};
constexpr MenuButtonChoice kTimeRow{5102, 5106, TimeValuePane::kTime};

constexpr FieldUnitLayout kLayout{TimeValuePane::kFieldId, TimeValuePane::kUnitId, 0x50020082, 0x50030000};

}  // namespace

TimeValuePane::TimeValuePane(uint32_t fieldFlags) : FieldUnitPane(kLayout, 0, 100, 50, 0, 0, 1, 10, fieldFlags) {}

Status TimeValuePane::Create(HWND parent, UINT placeholderId, DWORD styleAndOptions) {
  // The three option bits travel in the style value; they are kept here and masked out before the
  // rest styles the window.
  m_options = styleAndOptions & kOptionBits;
  int count = 0;
  m_offered[count++] = kMsRow;
  if (!(m_options & kNoFrames)) m_offered[count++] = kFramesRow;
  m_offered[count++] = kSecondsRow;
  m_offered[count++] = kTimeMsRow;
  if (m_options & kOfferTime) m_offered[count++] = kTimeRow;
  SetUnits(m_offered, count);
  return CreateInPlace(kTemplateId, parent, placeholderId, (styleAndOptions & ~kOptionBits) | WS_GROUP);
}

void TimeValuePane::OnInitPane() {
  SelectUnitCode((m_options & kNoFrames) ? kMilliseconds : kFrames);
  UpdateUnit();
}

void TimeValuePane::SelectUnit(int32_t formatCode) {
  if (SelectUnitCode(formatCode)) UpdateUnit();
}

double TimeValuePane::Shown() const {
  const double ns = static_cast<double>(m_value.nanoseconds);
  // Rounds to nearest for display only: 100 ms at 24 frames per second is 2.4, shown as 2, while
  // m_value keeps 100 ms for the other units.
  return UnitCode() == kFrames ? std::floor(ns * m_rate + 0.5) : ns;
}

void TimeValuePane::UpdateUnit() {
  const int32_t unit = UnitCode();
  const bool zero = (m_options & kAllowZero) != 0;
  m_field.SetFormat(static_cast<uint32_t>(unit), FALSE);
  switch (unit) {
    case kFrames:
      m_field.SetRange(zero ? 0 : 1, kMostFrames, 0);
      m_field.SetSmallStep(1);
      m_field.SetLargeStep(10);
      break;
    case kSeconds:
    case kMilliseconds:
      m_field.SetRange(zero ? 0 : kNsPerMs, kLongestNs, 3);
      m_field.SetSmallStep(kNsPerMs);
      m_field.SetLargeStep(unit == kSeconds ? kNsPerSecond : 10 * kNsPerMs);
      break;
    case kTime:
      m_field.SetRange(zero ? 0 : kNsPerMs, kLongestNs, 0);
      m_field.SetSmallStep(kNsPerSecond);
      m_field.SetLargeStep(60 * kNsPerSecond);
      break;
    default:
      m_field.SetRange(zero ? 0 : kNsPerMs, kLongestNs, 0);
      m_field.SetSmallStep(kNsPerMs);
      m_field.SetLargeStep(kNsPerSecond);
      break;
  }
  ShowValue(Shown());
}

void TimeValuePane::SetValue(const TimeSpan& value) {
  m_value = value;
  ShowValue(Shown());
}

int64_t TimeValuePane::GetFrames() const {
  return SaturatedInt64(static_cast<double>(m_value.nanoseconds) * m_rate + 0.5);
}

void TimeValuePane::SetFrames(int64_t count) {
  // At 24 frames per second 48 frames give two seconds. GetFrames rounds to nearest, so at
  // ordinary rates the truncation here does not lose a frame on the way back.
  m_value = TimeSpan(SaturatedInt64(static_cast<double>(count) / m_rate));
  UpdateUnit();
}

void TimeValuePane::SetFrameRate(double framesPerSecond) {
  // Tested after scaling, so a rate too small to survive the scaling is ignored like 0.
  if ((m_options & kNoFrames) || !IsUsablePositive(framesPerSecond * 1e-9)) return;
  if (UnitCode() == kFrames) {
    // With frames shown the count is held, not the time: 24 frames last 1 s at 24 per second and 2
    // s at 12. The count must be taken at the old rate.
    const int64_t frames = GetFrames();
    m_rate = framesPerSecond * 1e-9;
    SetFrames(frames);
  } else {
    m_rate = framesPerSecond * 1e-9;
  }
}

void TimeValuePane::OnFieldEdited() {
  const double number = m_field.GetValue();
  m_value = TimeSpan(UnitCode() == kFrames ? SaturatedInt64(std::trunc(number) / m_rate) : SaturatedInt64(number));
  NotifyChange();
}
