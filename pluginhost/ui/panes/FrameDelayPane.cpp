/*
 * Holds a frame delay in nanoseconds and shows it either as a time or as a rate. ApplyUnit sets up
 * the field for the chosen unit and shows the delay in it; ReadBack then derives the delay from
 * the field again, so the two agree after a unit change or an edit.
 */
#include "pluginhost/ui/panes/FrameDelayPane.h"

#include <cstdint>
#include <limits>

#include "framework/controls/format/NumberFormatCode.h"
#include "platform/window.h"

namespace {

constexpr double kNsPerSecond = 1e9;
constexpr double kNsPerMs = 1e6;
constexpr double kLongestNs = static_cast<double>(std::numeric_limits<int64_t>::max());

constexpr MenuButtonChoice kDelayUnits[] = {
    {29520, 29521, FrameDelayPane::kMilliseconds}, {29522, 29523, FrameDelayPane::kSeconds},
    {29524, 29525, FrameDelayPane::kCustomFps},    {29524, 29526, FrameDelayPane::kFilm},
    {29524, 29527, FrameDelayPane::kEbu},          {29524, 29528, FrameDelayPane::kDrop},
    {29524, 29529, FrameDelayPane::kNonDrop},
};

// Returns 0 for units that have no rate of their own.
double FixedRate(int32_t kind) {
  switch (kind) {
    case FrameDelayPane::kFilm:
      return 24;
    case FrameDelayPane::kEbu:
      return 25;
    case FrameDelayPane::kDrop:
      return 29.97;
    case FrameDelayPane::kNonDrop:
      return 30;
    default:
      return 0;
  }
}

constexpr FieldUnitLayout kLayout{FrameDelayPane::kFieldId, FrameDelayPane::kUnitId, 0x50020082, 0x50030000};

}  // namespace

FrameDelayPane::FrameDelayPane(uint32_t fieldFlags) : FieldUnitPane(kLayout, 0, 100, 50, 0, 0, 1, 10, fieldFlags) {
  SetUnits(kDelayUnits, static_cast<int>(std::size(kDelayUnits)));
}

// The starting delay of 100 ms is set before the window is made, because OnInitPane already shows
// it.
Status FrameDelayPane::Create(HWND parent, UINT placeholderId, DWORD extraStyle) {
  m_delay = TimeSpan(int64_t{100000000});
  const Status status = CreateInPlace(kTemplateId, parent, placeholderId, extraStyle | WS_GROUP);
  if (status == 0) SelectUnit(kMilliseconds);
  return status;
}

void FrameDelayPane::OnInitPane() {
  SelectUnitCode(kMilliseconds);
  ApplyUnit();
}

void FrameDelayPane::SelectUnit(int32_t kind) {
  if (SelectUnitCode(kind)) ApplyUnit();
}

// For time units the field is given nanoseconds. A fixed rate ignores the passed value and derives
// its own delay: 25 frames per second gives 40,000,000 ns.
void FrameDelayPane::SetDelay(const TimeSpan& delay) {
  if (delay.nanoseconds <= 0) return;
  const int32_t kind = UnitCode();
  if (kind == kSeconds || kind == kMilliseconds) {
    m_delay = delay;
    ShowValue(static_cast<double>(delay.nanoseconds));
  } else if (kind == kCustomFps) {
    m_delay = delay;
    ShowValue(kNsPerSecond / static_cast<double>(delay.nanoseconds));
  } else {
    ShowValue(FixedRate(kind));
    ReadBack();
  }
}

// Codes up to kCustomFps can be typed in; the fixed rates after it lock the field.
bool FrameDelayPane::FieldEnabledWith(BOOL paneEnabled) const {
  return paneEnabled && UnitCode() <= kCustomFps;
}

// Format and range are set before the value, since times and rates use different scales. A delay
// of 100 ms turns into 10 when custom frames per second is chosen. Choosing a fixed rate replaces
// the delay with that rate's own.
void FrameDelayPane::ApplyUnit() {
  const int32_t kind = UnitCode();
  const double ns = static_cast<double>(m_delay.nanoseconds);
  switch (kind) {
    case kSeconds:
    case kMilliseconds:
      m_field.SetFormat(kind == kSeconds ? (NF_INPUT_TIME | NF_SECONDS) : (NF_INPUT_TIME | NF_MILLISECONDS), FALSE);
      m_field.SetRange(kNsPerMs, kLongestNs, kind == kSeconds ? 3 : 0);
      m_field.SetSmallStep(kNsPerMs);
      m_field.SetLargeStep(kind == kSeconds ? kNsPerSecond : 10 * kNsPerMs);
      ShowValue(ns);
      break;
    default:
      m_field.SetFormat(NF_INPUT_DECIMAL | NF_FIXED, FALSE);
      m_field.SetRange(0.1, 1000, 2);
      m_field.SetSmallStep(0.1);
      m_field.SetLargeStep(1);
      ShowValue(kind == kCustomFps ? kNsPerSecond / ns : FixedRate(kind));
      break;
  }
  EnableField(FieldEnabledWith(IsWindowEnabled(GetHandle())));
  ReadBack();
}

void FrameDelayPane::ReadBack() {
  const int32_t kind = UnitCode();
  const double value = m_field.GetValue();
  if (kind == kSeconds || kind == kMilliseconds) {
    m_delay = TimeSpan(value);
  } else if (value > 0) {
    m_delay = TimeSpan(kNsPerSecond / value);
  }
}

void FrameDelayPane::OnFieldEdited() {
  ReadBack();
  NotifyChange();
}

void FrameDelayPane::OnUnitChosen() {
  ApplyUnit();
  NotifyChange();
}
