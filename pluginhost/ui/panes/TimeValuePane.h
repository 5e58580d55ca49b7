// One time span in a unit the user picks: milliseconds, frames (through a
// frame rate the owner gives), seconds or clock time.
#pragma once

#include <cstdint>

#include "framework/core/base/TimeSpan.h"
#include "pluginhost/ui/panes/FieldUnitPane.h"

class TimeValuePane : public FieldUnitPane {
 public:
  static constexpr UINT kTemplateId = 148;
  static constexpr int kFieldId = 1140;
  static constexpr int kUnitId = 1142;
  // Format codes of the units.
  static constexpr int32_t kMilliseconds = 0x30008;
  static constexpr int32_t kFrames = 11;
  static constexpr int32_t kSeconds = 0x30007;
  static constexpr int32_t kTimeWithMs = 0x3000a;
  static constexpr int32_t kTime = 0x30009;
  // Options of Create.
  static constexpr uint32_t kOfferTime = 0x1;
  static constexpr uint32_t kAllowZero = 0x2;
  static constexpr uint32_t kNoFrames = 0x4;

  explicit TimeValuePane(uint32_t fieldFlags = 0);

  // The style's low bits are the options; the rest goes to the pane window.
  Status Create(HWND parent, UINT placeholderId, DWORD styleAndOptions);
  void SelectUnit(int32_t formatCode);
  int32_t GetUnit() const { return UnitCode(); }
  void SetValue(const TimeSpan& value);
  void GetValue(TimeSpan& value) const { value = m_value; }
  int64_t GetFrames() const;
  void SetFrames(int64_t count);
  // A rate of 0 or less, or not finite, is ignored.
  void SetFrameRate(double framesPerSecond);

 protected:
  void OnInitPane() override;
  void OnFieldEdited() override;
  void OnUnitChosen() override { UpdateUnit(); }

 private:
  void UpdateUnit();
  double Shown() const;

  double m_rate = 2.4e-8;
  TimeSpan m_value;
  uint32_t m_options = 0;
  MenuButtonChoice m_offered[5] = {};
};
