// A frame delay edited in milliseconds, seconds or frames per second.
// Delays of 0 or less never reach the pane: a rate is 1e9 / delay.
#pragma once

#include <cstdint>

#include "framework/core/base/TimeSpan.h"
#include "pluginhost/ui/panes/FieldUnitPane.h"

class FrameDelayPane : public FieldUnitPane {
 public:
  static constexpr UINT kTemplateId = 149;
  static constexpr int kFieldId = 1144;
  static constexpr int kUnitId = 1146;
  enum Unit : int32_t { kSeconds = 0, kMilliseconds = 1, kCustomFps = 2, kFilm = 3, kEbu = 4, kDrop = 5, kNonDrop = 6 };

  explicit FrameDelayPane(uint32_t fieldFlags = 0);

  Status Create(HWND parent, UINT placeholderId, DWORD extraStyle);
  void SelectUnit(int32_t kind);
  // A delay of 0 or less is ignored.
  void SetDelay(const TimeSpan& delay);
  const TimeSpan& GetDelay() const { return m_delay; }
  int32_t GetUnitKind() const { return UnitCode(); }

 protected:
  void OnInitPane() override;
  void OnFieldEdited() override;
  void OnUnitChosen() override;
  bool FieldEnabledWith(BOOL paneEnabled) const override;

 private:
  void ApplyUnit();
  void ReadBack();

  TimeSpan m_delay;
};
