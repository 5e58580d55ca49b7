/*
 * Keeps a size in bytes as the stored quantity and shows it as seconds at the selected rate. Edits
 * of the seconds are multiplied back into a size, so RateOf is used in both directions.
 */
#include "pluginhost/ui/panes/DownloadTimePane.h"

#include <iterator>

#include "framework/controls/format/NumberFormatCode.h"
#include "platform/window.h"

namespace {

constexpr MenuButtonChoice kRates[] = {
    {29530, 29534, 0}, {29531, 29535, 1}, {29532, 29536, 2}, {29533, 29537, 3}};
// Line speeds in bits per second over 8.8 bits a byte.
constexpr double kBytesPerSecond[] = {14400 / 8.8, 28800 / 8.8, 56000 / 8.8, 128000 / 8.8};

constexpr FieldUnitLayout kLayout{DownloadTimePane::kFieldId, DownloadTimePane::kRateId, 0x50020082, 0x50030000};

// Codes outside 0 to 3, such as the -1 of a missing selection, use the second rate, so ShowSeconds
// has a nonzero divisor.
double RateOf(int32_t kind) { return kind >= 0 && kind < 4 ? kBytesPerSecond[kind] : kBytesPerSecond[1]; }

}  // namespace

DownloadTimePane::DownloadTimePane()
    : FieldUnitPane(kLayout, 0, 10000000, 50, NF_INPUT_DECIMAL | NF_FIXED, 1, 1, 10, 0) {
  SetUnits(kRates, static_cast<int>(std::size(kRates)));
}

// Resets the size to 1000, so SetSize has to follow Create.
Status DownloadTimePane::Create(HWND parent, UINT placeholderId, DWORD extraStyle) {
  m_extraStyle = extraStyle;
  m_size = 1000;
  return CreateInPlace(kTemplateId, parent, placeholderId);
}

void DownloadTimePane::OnInitPane() {
  SelectUnitCode(1);
  ShowSeconds();
}

void DownloadTimePane::SetSize(int64_t bytes) {
  m_size = static_cast<double>(bytes);
  ShowSeconds();
}

void DownloadTimePane::SelectUnit(int32_t kind) {
  if (SelectUnitCode(kind)) ShowSeconds();
}

void DownloadTimePane::SetReadOnly(BOOL readOnly, BOOL hideUnit) {
  m_field.SetReadOnly(readOnly, FALSE);
  m_units.SetReadOnly(readOnly, TRUE);
  if (hideUnit && m_units.GetHandle()) ShowWindow(m_units.GetHandle(), readOnly ? SW_HIDE : SW_SHOW);
}

// 1000 bytes at code 1 are 1000 / 3272.7, about 0.3 seconds.
void DownloadTimePane::ShowSeconds() { ShowValue(m_size / RateOf(UnitCode())); }

void DownloadTimePane::OnFieldEdited() {
  m_size = m_field.GetValue() * RateOf(UnitCode());
  NotifyChange();
}

// The size is taken again from the field, so it matches the seconds the field holds if its range
// limited them.
void DownloadTimePane::OnUnitChosen() {
  ShowSeconds();
  m_size = m_field.GetValue() * RateOf(UnitCode());
  NotifyChange();
}
