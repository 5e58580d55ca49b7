// One physical length in pixels (through the owner's resolution),
// millimetres, centimetres or inches.
#pragma once

#include <cstdint>

#include "framework/core/base/LengthNm.h"
#include "pluginhost/ui/panes/FieldUnitPane.h"

class LengthPane : public FieldUnitPane {
 public:
  static constexpr UINT kTemplateId = 154;
  static constexpr int kFieldId = 1079;
  static constexpr int kUnitId = 1081;
  static constexpr int32_t kPixels = 12;
  static constexpr int32_t kMillimetres = 0x4000d;
  static constexpr int32_t kCentimetres = 0x4000e;
  static constexpr int32_t kInches = 0x4000f;
  // Style bit: the pane is only a unit chooser.
  static constexpr DWORD kUnitOnly = 0x200;

  explicit LengthPane(uint32_t fieldFlags = 0);

  Status Create(HWND parent, UINT placeholderId, DWORD styleAndOptions);
  void SelectUnit(int32_t formatCode);
  int32_t GetUnit() const { return UnitCode(); }
  void SetLength(const LengthNm& length, BOOL noClamp);
  void GetLength(LengthNm& length) const { length = m_length; }
  int64_t GetLengthInPixels() const;
  void SetLengthInPixels(int64_t count);
  void GetValueInUnit(double* value, int32_t* formatCode) const;
  void GetValueAs(double* value, int32_t formatCode) const;
  void SetValueAs(double value, int32_t formatCode);
  static void ConvertValue(double* value, double resolution, int32_t fromCode, int32_t toCode);
  void SetPixelLimits(uint32_t smallest, uint32_t largest);
  // A resolution of 0 or less, or not finite, is ignored.
  void SetResolution(double dotsPerInch);

  // Set before Create: no pixels, and the pane starts in inches.
  uint32_t physicalOnly = 0;

 protected:
  void OnInitPane() override;
  void OnFieldEdited() override;
  void OnUnitChosen() override;

 private:
  void UpdateUnit();
  double PixelsToNm(double count) const;

  double m_resolution = 72.0;
  LengthNm m_length;
  uint32_t m_smallest = 1;
  uint32_t m_largest = 4000;
  MenuButtonChoice m_offered[4] = {};
};
