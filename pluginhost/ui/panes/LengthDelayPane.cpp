/*
 * Ties a length field's frame rate to a delay field: a delay set by the owner or edited by the
 * user becomes a rate of 1e9 / nanoseconds, so 50 ms gives 20 frames per second.
 */
#include "pluginhost/ui/panes/LengthDelayPane.h"

#include "platform/notify.h"

namespace {

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;
constexpr double kNsPerSecond = 1e9;

}  // namespace

void LengthDelayPane::SetDelay(const TimeSpan& delay) {
  if (delay.nanoseconds <= 0) return;
  m_length.SetFrameRate(kNsPerSecond / static_cast<double>(delay.nanoseconds));
  m_delay.SetDelay(delay);
}

void LengthDelayPane::FollowDelay() {
  const int64_t delay = m_delay.GetDelay().nanoseconds;
  if (delay > 0) m_length.SetFrameRate(kNsPerSecond / static_cast<double>(delay));
}

BOOL LengthDelayPane::OnPaneMessage(HWND window, UINT message, WPARAM, LPARAM lParam, INT_PTR* result) {
  if (message == WM_INITDIALOG) {
    m_length.Create(window, kLengthId, kChildStyle);
    m_delay.Create(window, kDelayId, 0);
    m_updating = 0;
    *result = TRUE;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // m_updating stays 1 until both fields exist, which mutes notices sent while they are made.
    if (header->code != kPaneChanged || m_updating) return TRUE;
    // The rate follows first, so a parent answering the notice reads a length that fits the new
    // delay.
    if (header->idFrom == kDelayId) FollowDelay();
    if (header->idFrom == kLengthId || header->idFrom == kDelayId) NotifyChange();
    return TRUE;
  }
  return FALSE;
}
