// An animation's length beside its frame delay; the length counts frames at
// one frame per delay.
#pragma once

#include <cstdint>

#include "pluginhost/ui/panes/FrameDelayPane.h"
#include "pluginhost/ui/panes/TimeValuePane.h"

// Holds no value of its own: the length lives in m_length and the delay in m_delay, and the
// getters and setters pass through to them. What links the two is the frame rate that SetDelay and
// the user's delay edits push into m_length.
class LengthDelayPane : public ValuePane {
 public:
  static constexpr UINT kCompactTemplate = 150;
  static constexpr UINT kFullTemplate = 151;
  static constexpr int kLengthId = 1148;
  static constexpr int kDelayId = 1150;
  static constexpr uint32_t kCompact = 0x1;

  explicit LengthDelayPane(uint32_t flags) : m_flags(flags) {}

  // The flag picks the template alone; the same two child panes are made in either case.
  Status Create(HWND parent, UINT placeholderId) {
    return CreateInPlace((m_flags & kCompact) ? kCompactTemplate : kFullTemplate, parent, placeholderId);
  }
  void GetLength(TimeSpan& length) const { m_length.GetValue(length); }
  void SetLength(const TimeSpan& length) { m_length.SetValue(length); }
  int64_t GetLengthInFrames() const { return m_length.GetFrames(); }
  // The count becomes a time span at the rate in force when this is called: 10 frames with a 50 ms
  // delay are stored as 500 ms.
  void SetLengthInFrames(int64_t count) { m_length.SetFrames(count); }
  void SelectLengthUnit(int32_t formatCode) { m_length.SelectUnit(formatCode); }
  int32_t GetLengthUnit() const { return m_length.GetUnit(); }
  const TimeSpan& GetDelay() const { return m_delay.GetDelay(); }
  void SelectDelayUnit(int32_t kind) { m_delay.SelectUnit(kind); }
  int32_t GetDelayUnitKind() const { return m_delay.GetUnitKind(); }
  // A delay of 0 or less is ignored.
  void SetDelay(const TimeSpan& delay);

 protected:
  BOOL OnPaneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

 private:
  void FollowDelay();

  TimeValuePane m_length;
  FrameDelayPane m_delay;
  uint32_t m_flags;
};
